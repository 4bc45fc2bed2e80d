// SPDX-License-Identifier: GPL-3.0-or-later
// Internal: reading the tables that lumaret_unicode_tablegen writes.
#pragma once

#include <cstdint>

namespace lumaret::engine::unicode::tables {

/// The value of c in a two-level table.
template <typename Value>
[[nodiscard]] constexpr Value Lookup(const std::uint8_t *index, const Value *values,
                                     char16_t c) noexcept {
    return values[index[c >> 8] * 256u + (c & 0xFFu)];
}

/// The unit that a case table of deltas maps c to.
[[nodiscard]] constexpr char16_t MapCase(const std::uint8_t *index, const std::uint16_t *deltas,
                                         char16_t c) noexcept {
    return static_cast<char16_t>(c + Lookup(index, deltas, c));
}

} // namespace lumaret::engine::unicode::tables
