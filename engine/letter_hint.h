// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the extended letter set would serve a text that is converted with the classic one:
// for the hints of the loss report and of the window.
#pragma once

#include "engine/convert.h"

#include <string_view>

namespace lumaret::engine {

/// Whether the classic set loses c (drops it or leaves it unconverted) from source to target
/// and the extended set converts it: ṛ and ⵕ, ڭ, o into Tifinagh. Judged on c alone.
[[nodiscard]] bool ConvertsWithExtendedLetters(char32_t c, ScriptKind source, ScriptKind target);

/// Why the extended set would serve a text better than the classic one.
enum class ExtendedLettersHint : unsigned char {
    None,
    /// It holds characters that the classic set loses and the extended set converts.
    Letters,
    /// Latin to Tifinagh: a sentence begins with a capital T, which the classic set reads as
    /// the emphatic ṭ (Takant gives ⵟⴰⴽⴰⵏⵜ).
    SentenceCapitals,
};

/// The hint for converting text with the classic set from source to target; Letters when both
/// would hold.
[[nodiscard]] ExtendedLettersHint ExtendedLettersWouldServe(std::u16string_view text,
                                                            ScriptKind source, ScriptKind target);

} // namespace lumaret::engine
