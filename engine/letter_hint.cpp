// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/letter_hint.h"
#include "engine/losses.h"
#include "engine/utf16.h"

#include <algorithm>
#include <string>
#include <vector>

namespace lumaret::engine {
namespace {

std::u16string UnitsOf(char32_t c) {
    if (c < 0x10000)
        return std::u16string(1, static_cast<char16_t>(c));
    return {HighSurrogateOf(c), LowSurrogateOf(c)};
}

bool Loses(std::u16string_view units, ScriptKind source, ScriptKind target, LetterSet letters) {
    std::vector<LossPlace> places;
    AppendLineLosses(units, source, target, letters, 0, places);
    return !places.empty();
}

// A capital T that begins the text or a sentence in it: the first letter after . ! ? or a line
// break, past spaces and opening quotes or brackets.
bool SentenceBeginsWithT(std::u16string_view text) {
    bool sentenceStart = true;
    for (char16_t c : text) {
        if (c == u'.' || c == u'!' || c == u'?' || c == u'\u2026' || c == u'\n' || c == u'\r') {
            sentenceStart = true;
        } else if (c == u' ' || c == u'\t' || c == u'"' || c == u'\'' || c == u'(' ||
                   c == u'\u00AB' || c == u'\u201C' || c == u'-' || c == u'\u2014') {
            // the sentence has not begun yet
        } else {
            if (sentenceStart && c == u'T')
                return true;
            sentenceStart = false;
        }
    }
    return false;
}

} // namespace

bool ConvertsWithExtendedLetters(char32_t c, ScriptKind source, ScriptKind target) {
    const std::u16string units = UnitsOf(c);
    return Loses(units, source, target, LetterSet::Classic) &&
           !Loses(units, source, target, LetterSet::Extended);
}

ExtendedLettersHint ExtendedLettersWouldServe(std::u16string_view text, ScriptKind source,
                                              ScriptKind target) {
    std::vector<char32_t> judged; // each lost character is looked at once
    for (const LossPlace &place : FindLosses(text, source, target, LetterSet::Classic)) {
        if (std::find(judged.begin(), judged.end(), place.character) != judged.end())
            continue;
        if (ConvertsWithExtendedLetters(place.character, source, target))
            return ExtendedLettersHint::Letters;
        judged.push_back(place.character);
    }
    if (source == ScriptKind::skLatin && target == ScriptKind::skTifinagh &&
        SentenceBeginsWithT(text))
        return ExtendedLettersHint::SentenceCapitals;
    return ExtendedLettersHint::None;
}

} // namespace lumaret::engine
