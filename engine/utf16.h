// SPDX-License-Identifier: GPL-3.0-or-later
// The UTF-16 surrogate tests, for every part that walks code units.
#pragma once

namespace lumaret::engine {

/// The first unit of a surrogate pair (U+D800 to U+DBFF).
[[nodiscard]] constexpr bool IsHighSurrogate(char32_t c) noexcept {
    return c >= 0xD800 && c <= 0xDBFF;
}
/// The second unit of a surrogate pair (U+DC00 to U+DFFF).
[[nodiscard]] constexpr bool IsLowSurrogate(char32_t c) noexcept {
    return c >= 0xDC00 && c <= 0xDFFF;
}
/// Either half of a pair: a value that is no code point of its own.
[[nodiscard]] constexpr bool IsSurrogate(char32_t c) noexcept {
    return c >= 0xD800 && c <= 0xDFFF;
}
/// The high surrogate of a code point beyond the BMP.
[[nodiscard]] constexpr char16_t HighSurrogateOf(char32_t c) noexcept {
    return static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
}
/// The low surrogate of a code point beyond the BMP.
[[nodiscard]] constexpr char16_t LowSurrogateOf(char32_t c) noexcept {
    return static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
}
/// The code point that a high and a low surrogate stand for.
[[nodiscard]] constexpr char32_t CodePointOfPair(char16_t high, char16_t low) noexcept {
    return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (low - 0xDC00u);
}

} // namespace lumaret::engine
