// SPDX-License-Identifier: GPL-3.0-or-later
// What the fuzz targets share: reading the fuzzer's bytes as UTF-16 and stopping with a
// readable report when a property fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace lumaret::fuzz {

/// The bytes read as little-endian UTF-16 code units; an odd last byte is dropped.
inline std::u16string UnitsOf(const std::uint8_t *data, std::size_t size) {
    std::u16string text(size / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    return text;
}

/// Code units as U+XXXX, so that any unit, a lone surrogate included, shows as it is.
inline std::string Show(std::u16string_view s) {
    std::string out;
    char buf[8];
    for (char16_t c : s) {
        std::snprintf(buf, sizeof buf, "%04X ", static_cast<unsigned>(c));
        out += buf;
    }
    return out.empty() ? "(empty)" : out;
}

/// Reports a broken property and aborts, which libFuzzer records as a crash with its input.
[[noreturn]] inline void Fail(const char *what, const std::string &details) {
    std::fprintf(stderr, "\n==== property failed: %s\n%s\n", what, details.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace lumaret::fuzz

#define LUMARET_FUZZ_CHECK(condition, details)                                                     \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::lumaret::fuzz::Fail(#condition, (details));                                          \
    } while (0)
