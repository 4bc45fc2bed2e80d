// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers: readable UTF-8 for UTF-16 strings in failure messages.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace lumaret::testing {

/// UTF-8 for display; a lone surrogate shows as \uXXXX, controls as \xNN.
inline std::string Show(std::u16string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // A high unit joins the low one after it, and ++i consumes that low unit: D83D DE00 gives
        // 0x10000 + 0xF400 + 0x200 = U+1F600. A half without its partner keeps its own value and
        // is escaped below.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        char buf[16];
        if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF)) {
            // Only controls and lone surrogates get here, so c < 0x100 is enough to pick the
            // escape.
            std::snprintf(buf, sizeof buf, c < 0x100 ? "\\x%02X" : "\\u%04X",
                          static_cast<unsigned>(c));
            out += buf;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // U+2D30 becomes E2 B4 B0: the top 4 bits, then 6, then 6.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

/// UTF-16 for well-formed UTF-8 (test data).
inline std::u16string FromUtf8(const std::string &utf8) {
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const int extra = byte < 0x80 ? 0 : byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
        // continuation bytes.
        char32_t c = extra == 0 ? byte : byte & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += extra + 1;
        if (c >= 0x10000) {
            // The inverse of the joining in Show: U+1F600 leaves 0xF600, which splits into D83D
            // and DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

} // namespace lumaret::testing

// Comparing the Show texts makes a failure print readable letters. The stream is left open, so a
// caller can append more with <<.
#define EXPECT_U16_EQ(actual, expected, what)                                                      \
    EXPECT_EQ(::lumaret::testing::Show(actual), ::lumaret::testing::Show(expected)) << (what)
