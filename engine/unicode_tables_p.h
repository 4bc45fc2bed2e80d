// SPDX-License-Identifier: GPL-3.0-or-later
// Internal: reading the case tables that lumaret_unicode_tablegen writes.
#pragma once

#include <cstdint>

namespace lumaret::engine::unicode::tables {

/// The unit that a two-level delta table maps c to.
[[nodiscard]] constexpr char16_t MapCase(const std::uint8_t *index, const std::uint16_t *deltas,
                                         char16_t c) noexcept {
    return static_cast<char16_t>(c + deltas[index[c >> 8] * 256u + (c & 0xFFu)]);
}

} // namespace lumaret::engine::unicode::tables
