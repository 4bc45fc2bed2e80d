// SPDX-License-Identifier: GPL-3.0-or-later
// What a conversion lost: the source characters that gave nothing, and the letters of another
// script than the target's that were copied into it. The converters themselves never look for
// losses; a caller that wants them asks here.
#pragma once

#include "engine/convert.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumaret::engine {

enum class LossKind : unsigned char {
    Dropped,         ///< the character gave nothing, and no rule drops it on purpose
    LeftUnconverted, ///< a letter of another script than the target's, copied into it
};

/// One place where something was lost.
struct LossPlace {
    std::size_t line = 0;   ///< from 0, by the line breaks of ConvertWholeText
    std::size_t column = 0; ///< from 0, in characters (code points) of the source line
    char32_t character = 0;
    LossKind kind = LossKind::Dropped;
    friend bool operator==(const LossPlace &, const LossPlace &) = default;
};

/// The losses of converting one line (no CR or LF in it), in the order of the line, with
/// `line` set to lineNumber. Drops that a rule makes on purpose are not losses: ⴻ into
/// Arabic, the neutral e that Latin to Tifinagh leaves out, a space that collapses into the one
/// before it, a shadda or "*" that becomes a doubled letter, the vowel marks that vowel runs
/// consume, and tatweel; nor is an address that the extended set copies on purpose.
void AppendLineLosses(std::u16string_view line, ScriptKind source, ScriptKind target,
                      LetterSet letters, std::size_t lineNumber, std::vector<LossPlace> &out);

/// Whether a code unit can take part in a loss of the pair: AppendLineLosses finds nothing in a
/// line without such a unit. For a quick look at text before it is decoded.
[[nodiscard]] bool MayTakePartInLoss(char16_t unit, ScriptKind source, ScriptKind target,
                                     LetterSet letters);

/// AppendLineLosses, giving each loss to `take` as it is found: memory stays bounded however
/// many there are.
void ForEachLineLoss(std::u16string_view line, ScriptKind source, ScriptKind target,
                     LetterSet letters, std::size_t lineNumber,
                     const std::function<void(const LossPlace &)> &take);

/// The losses of converting a whole text, line by line as ConvertWholeText reads it.
[[nodiscard]] std::vector<LossPlace> FindLosses(std::u16string_view text, ScriptKind source,
                                                ScriptKind target, LetterSet letters);

struct ConversionWithLosses {
    std::u16string text;
    std::vector<LossPlace> losses;
};
/// ConvertWholeText and FindLosses in one.
[[nodiscard]] ConversionWithLosses ConvertWholeTextWithLosses(std::u16string_view text,
                                                              ScriptKind source, ScriptKind target,
                                                              LetterSet letters);

/// The Unicode name of a character, for messages ("ARABIC LETTER NG"); empty when it has none.
[[nodiscard]] std::string CharacterName(char32_t c);

} // namespace lumaret::engine
