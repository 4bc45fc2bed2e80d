// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/displayname.h"
#include "engine/utf16.h"

#include <cstdio>

namespace lumaret::cliio {

namespace {

/// Length of the well-formed UTF-8 sequence at s[i] and its code point; 0 when ill-formed.
std::size_t Utf8Sequence(std::string_view s, std::size_t i, char32_t &cp) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t length;
    char32_t min;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > s.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        cp = cp << 6 | (byte(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || lumaret::engine::IsSurrogate(cp))
        return 0;
    return length;
}

/// Characters a terminal acts on or that reorder the text around them.
bool NeedsEscape(char32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || cp == 0x061C || cp == 0x200E ||
           cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

} // namespace

std::string DisplayName(std::string_view path) {
    bool plain = true;
    for (std::size_t i = 0; i < path.size() && plain;) {
        char32_t cp = 0;
        const std::size_t length = Utf8Sequence(path, i, cp);
        plain = length > 0 && !NeedsEscape(cp);
        i += length;
    }
    if (plain)
        return std::string(path);

    std::string out = "$'";
    char hex[16];
    for (std::size_t i = 0; i < path.size();) {
        char32_t cp = 0;
        const std::size_t length = Utf8Sequence(path, i, cp);
        if (length == 0) {
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(path[i]));
            out += hex;
            ++i;
            continue;
        }
        switch (cp) {
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\'':
            out += "\\'";
            break;
        default:
            if (!NeedsEscape(cp)) {
                out.append(path.substr(i, length));
            } else if (cp < 0x80) {
                std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(cp));
                out += hex;
            } else {
                std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(cp));
                out += hex;
            }
        }
        i += length;
    }
    return out + "'";
}

} // namespace lumaret::cliio
