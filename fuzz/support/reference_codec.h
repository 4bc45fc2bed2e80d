// SPDX-License-Identifier: GPL-3.0-or-later
// A plain UTF-8 and UTF-16 codec, byte by byte from the well-formedness table of the Unicode
// standard, as the reference of the input-decoding fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumaret::fuzz::reference {

enum class Encoding { Utf8, Utf16LE, Utf16BE };

struct Mark {
    Encoding encoding;
    std::size_t length;
};

/// The encoding a whole input announces by its first bytes; UTF-8 without a mark.
inline Mark DetectMark(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return {Encoding::Utf8, 3};
    if (bytes.starts_with("\xFF\xFE"))
        return {Encoding::Utf16LE, 2};
    if (bytes.starts_with("\xFE\xFF"))
        return {Encoding::Utf16BE, 2};
    return {Encoding::Utf8, 0};
}

inline std::string_view MarkBytes(Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8:
        return "\xEF\xBB\xBF";
    case Encoding::Utf16LE:
        return "\xFF\xFE";
    case Encoding::Utf16BE:
        return "\xFE\xFF";
    }
    return {};
}

struct Sequence {
    std::size_t length;  ///< bytes of a well-formed sequence, 0 when ill-formed
    std::size_t subpart; ///< for an ill-formed one: its maximal ill-formed subpart, at least 1
    char32_t codePoint;
};

/// The sequence at the start of s (not empty), by the table of well-formed byte sequences.
inline Sequence ReadUtf8(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = b(0);
    struct Row {
        unsigned char first, last; // range of the first byte
        std::size_t length;
        unsigned char secondLow, secondHigh;
    };
    static constexpr Row kRows[] = {
        {0x00, 0x7F, 1, 0, 0},       {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF},
        {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF},
        {0xF0, 0xF0, 4, 0x90, 0xBF}, {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
    };
    for (const Row &row : kRows) {
        if (b0 < row.first || b0 > row.last)
            continue;
        char32_t cp = row.length == 1   ? b0
                      : row.length == 2 ? b0 & 0x1F
                      : row.length == 3 ? b0 & 0x0F
                                        : b0 & 0x07;
        for (std::size_t k = 1; k < row.length; ++k) {
            const unsigned char low = k == 1 ? row.secondLow : 0x80,
                                high = k == 1 ? row.secondHigh : 0xBF;
            if (k >= s.size() || b(k) < low || b(k) > high)
                return {0, k, 0};
            cp = cp << 6 | (b(k) & 0x3F);
        }
        return {row.length, 0, cp};
    }
    return {0, 1, 0};
}

inline void AppendCodePoint(std::u16string &out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
}

/// What decoding a whole body (the input after its mark) gives.
struct Decoded {
    std::u16string strict; ///< the units before the first error (all of them when valid)
    std::u16string lossy;  ///< every error replaced by U+FFFD
    std::optional<std::size_t> errorOffset; ///< byte offset of the first error in the body
    std::string errorWhat;                  ///< the converter's words for it
    std::size_t badLineOffset = 0;          ///< byte offset where the line with the error begins
};

inline std::string Hex(unsigned value, int digits) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out = "0x";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += kDigits[value >> shift & 0xF];
    return out;
}

inline Decoded Decode(std::string_view body, Encoding encoding) {
    Decoded d;
    std::size_t lineStart = 0;
    auto fail = [&](std::size_t offset, std::string what) {
        if (d.errorOffset)
            return;
        d.errorOffset = offset;
        d.errorWhat = std::move(what);
        d.badLineOffset = lineStart;
    };
    auto unit = [&](char16_t u, std::size_t end) {
        if (!d.errorOffset)
            d.strict += u;
        d.lossy += u;
        if (u == u'\n' && !d.errorOffset)
            lineStart = end;
    };
    if (encoding == Encoding::Utf8) {
        std::size_t i = 0;
        while (i < body.size()) {
            const Sequence seq = ReadUtf8(body.substr(i));
            if (seq.length == 0) {
                fail(i, "invalid UTF-8 byte " + Hex(static_cast<unsigned char>(body[i]), 2));
                d.lossy += u'\uFFFD';
                i += seq.subpart;
                continue;
            }
            std::u16string units;
            AppendCodePoint(units, seq.codePoint);
            for (char16_t u : units)
                unit(u, i + seq.length);
            i += seq.length;
        }
        return d;
    }
    const bool big = encoding == Encoding::Utf16BE;
    const std::size_t count = body.size() / 2;
    auto at = [&](std::size_t k) {
        const auto b0 = static_cast<unsigned char>(body[2 * k]),
                   b1 = static_cast<unsigned char>(body[2 * k + 1]);
        return static_cast<char16_t>(big ? (b0 << 8 | b1) : (b1 << 8 | b0));
    };
    for (std::size_t k = 0; k < count; ++k) {
        const char16_t u = at(k);
        const bool high = u >= 0xD800 && u <= 0xDBFF, low = u >= 0xDC00 && u <= 0xDFFF;
        if (high && k + 1 < count && at(k + 1) >= 0xDC00 && at(k + 1) <= 0xDFFF) {
            unit(u, 2 * k + 2);
            unit(at(k + 1), 2 * k + 4);
            ++k;
        } else if (high || low) {
            fail(2 * k, "unpaired UTF-16 surrogate " + Hex(u, 4));
            d.lossy += u'\uFFFD';
        } else {
            unit(u, 2 * k + 2);
        }
    }
    if (body.size() % 2 == 1) {
        fail(body.size() - 1, "incomplete UTF-16 code unit at the end of the input");
        d.lossy += u'\uFFFD';
    }
    return d;
}

/// Well-formed units (pairs where there are surrogates) to bytes.
inline std::string Encode(std::u16string_view units, Encoding encoding) {
    std::string out;
    if (encoding != Encoding::Utf8) {
        const bool big = encoding == Encoding::Utf16BE;
        for (char16_t u : units) {
            const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
            out += big ? high : low;
            out += big ? low : high;
        }
        return out;
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size())
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | cp >> 6);
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | cp >> 12);
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | cp >> 18);
            out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

/// Line (from 1) and column (in code points, from 1) of a unit offset in decoded text.
inline std::pair<std::size_t, std::size_t> Position(std::u16string_view units) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] == u'\n') {
            ++line;
            column = 1;
        } else if (!(units[i] >= 0xDC00 && units[i] <= 0xDFFF && i > 0 && units[i - 1] >= 0xD800 &&
                     units[i - 1] <= 0xDBFF)) {
            ++column;
        }
    }
    return {line, column};
}

} // namespace lumaret::fuzz::reference
