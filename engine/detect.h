// SPDX-License-Identifier: GPL-3.0-or-later
// Recognises the script a text is written in from its letters.
#pragma once

#include "engine/convert.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lumaret::engine {

/// The letters of a text by script, as GuessScript counts them.
struct LetterCount {
    std::size_t arabic = 0, latin = 0, tifinagh = 0;
    std::size_t diacritic = 0;     ///< of the Latin ones: ḍ ḥ ɛ ɣ ṣ ṭ ẓ in either case
    std::size_t kavroCapitals = 0; ///< of the Latin ones: D S T Z R after a small letter
    void Add(std::u16string_view text);
};

struct ScriptGuess {
    std::optional<ScriptKind> script; ///< none when the letters do not tell
    std::string reason;               ///< why not, in a phrase for messages
};

/// The script of the letters: the script whose letters outnumber all others at least
/// two to one. Latin is Kavro when it has capital Kavro letters inside words and none of the
/// seven diacritic letters; having both, it is refused.
[[nodiscard]] ScriptGuess GuessScript(const LetterCount &count);
[[nodiscard]] ScriptGuess GuessScript(std::u16string_view text);

} // namespace lumaret::engine
