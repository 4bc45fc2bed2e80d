// SPDX-License-Identifier: GPL-3.0-or-later
// Internal: what the loss report needs to know of the Arabic-script rules, from the converters'
// own indexes and run readings, so that the report cannot drift from the conversion.
#pragma once

#include "engine/convert.h"

#include <string_view>

namespace lumaret::engine::detail {

/// What the Arabic-script converters make of c inside a word (the extended set reads Farsi yeh
/// as yeh): a Tifinagh letter, c itself when it has no row, or 0 when the row drops it.
[[nodiscard]] char16_t ArabicCharOf(char16_t c, LetterSet letters) noexcept;

/// The last unit that a run of alef, waw and yeh writes.
[[nodiscard]] char16_t LastOfLongVowelRun(std::u16string_view run, bool atWordStart);

} // namespace lumaret::engine::detail
