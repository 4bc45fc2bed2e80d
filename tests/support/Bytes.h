// SPDX-License-Identifier: GPL-3.0-or-later
// Byte comparisons whose failure shows where the two sides part: the offset, line and column
// of the first difference and a stretch of each side around it. EXPECT_EQ would print both
// values whole, megabytes for the converter's large runs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace lumaret::testing {

/// Bytes as text: valid UTF-8 as it is, line breaks, controls and stray bytes as escapes.
inline std::string ShowBytes(std::string_view bytes) {
    std::string out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::size_t length = b >= 0xC2 && b < 0xE0   ? 2
                             : b >= 0xE0 && b < 0xF0 ? 3
                             : b >= 0xF0 && b < 0xF5 ? 4
                                                     : 1;
        for (std::size_t k = 1; k < length; ++k)
            if (i + k >= bytes.size() || (static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
                length = 0;
        if (b == '\n')
            out += "\\n";
        else if (b == '\r')
            out += "\\r";
        else if (b == '\\')
            out += "\\\\";
        else if (length == 0 || b < 0x20 || b == 0x7F || (length == 1 && b >= 0x80)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", b);
            out += escape;
            length = 1;
        } else
            out.append(bytes.substr(i, length));
        i += length == 0 ? 1 : length;
    }
    return out;
}

/// For EXPECT_PRED_FORMAT2: the two byte strings are equal.
inline ::testing::AssertionResult SameBytes(const char *actualExpression,
                                            const char *expectedExpression, std::string_view actual,
                                            std::string_view expected) {
    if (actual == expected)
        return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    const std::string_view before = actual.substr(0, at);
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const std::size_t lastBreak = before.rfind('\n');
    const std::size_t column = at - (lastBreak == std::string_view::npos ? 0 : lastBreak + 1) + 1;
    constexpr std::size_t kBefore = 40, kAfter = 60;
    const auto continuation = [](std::string_view s, std::size_t i) {
        return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
    };
    // The stretch shown starts and ends on whole UTF-8 sequences where there are any.
    std::size_t from = at > kBefore ? at - kBefore : 0;
    while (from < at && continuation(actual, from))
        ++from;
    const auto around = [&](std::string_view s) {
        std::size_t end = std::min(s.size(), at + kAfter);
        while (continuation(s, end))
            ++end;
        return (from > 0 ? "…" : "") + ShowBytes(s.substr(from, end - from)) +
               (end < s.size() ? "…" : "");
    };
    return ::testing::AssertionFailure()
           << actualExpression << " (" << actual.size() << " bytes) and " << expectedExpression
           << " (" << expected.size() << " bytes) differ from byte " << at << " on, line " << line
           << " byte " << column << ":\n  actual:   " << around(actual)
           << "\n  expected: " << around(expected);
}

} // namespace lumaret::testing

/// Compares bytes and shows the first difference in context.
#define EXPECT_BYTES_EQ(actual, expected)                                                          \
    EXPECT_PRED_FORMAT2(::lumaret::testing::SameBytes, actual, expected)
