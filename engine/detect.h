// SPDX-License-Identifier: GPL-3.0-or-later
// Recognises the script a text is written in from its letters.
#pragma once

#include "engine/convert.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lumaret::engine {

/// The letters of a text by script, as GuessScript counts them. Letters inside web and mail
/// addresses do not count. Add may be given a text in pieces; a word cut between two pieces
/// counts as one.
struct LetterCount {
    std::size_t arabic = 0, latin = 0, tifinagh = 0;
    std::size_t latinWords = 0;
    /// Latin words that hold one of ḍ ḥ ɛ ɣ ṣ ṭ ẓ, in either case.
    std::size_t diacriticWords = 0;
    /// Latin words that begin with a small letter and hold capitals after it, all of them
    /// Kavro letters (D S T Z R): aDrar, uSemmiD. JavaScript, iPhone and HTML are none.
    std::size_t kavroWords = 0;
    void Add(std::u16string_view text);

    /// The Latin word that the last piece ended in, counted when the next one ends it.
    struct Word {
        std::size_t letters = 0;
        bool startsSmall = false, capitalsInside = false, otherCapitals = false;
        bool diacritic = false;
    } word;
};

struct ScriptGuess {
    std::optional<ScriptKind> script; ///< none when the letters do not tell
    std::string reason;               ///< why not, in a phrase for messages
};

/// The share of the letters, in percent, that a script must hold to be the text's script.
inline constexpr std::size_t kScriptMajorityPercent = 60;

/// The script of the letters: the one that holds at least kScriptMajorityPercent of them, or
/// none. Latin is Kavro when it has Kavro words, at least twice as many as words with
/// diacritic letters.
[[nodiscard]] ScriptGuess GuessScript(const LetterCount &count);
[[nodiscard]] ScriptGuess GuessScript(std::u16string_view text);

} // namespace lumaret::engine
