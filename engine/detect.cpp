// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/detect.h"
#include "engine/addresses_p.h"
#include "engine/unicode_p.h"
#include "engine/utf16.h"

#include <algorithm>

namespace lumaret::engine {
namespace {

// Guesses the script of a text by counting its letters. LetterCount::Add sorts the UTF-16 units by
// script and keeps two further tallies of Latin letters. GuessScript first looks for a dominant
// script, then uses those tallies to tell Latin from Kavro. Counts add up over several Add calls,
// so a long text can be counted in pieces.
constexpr bool IsDiacriticLetter(char16_t c) {
    switch (c) {
    case u'ḍ':
    case u'Ḍ':
    case u'ḥ':
    case u'Ḥ':
    case u'ɛ':
    case u'Ɛ':
    case u'ɣ':
    case u'Ɣ':
    case u'ṣ':
    case u'Ṣ':
    case u'ṭ':
    case u'Ṭ':
    case u'ẓ':
    case u'Ẓ':
        return true;
    default:
        return false;
    }
}
constexpr bool IsKavroCapital(char16_t c) {
    return c == u'D' || c == u'S' || c == u'T' || c == u'Z' || c == u'R';
}
constexpr bool IsArabicDigitOrTatweel(char16_t c) {
    return (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9) || c == 0x0640;
}

enum class Letter { None, Latin, Arabic, Tifinagh };

Letter LetterOf(char16_t c) {
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
        return Letter::Latin;
    if (c < 0x80 || IsSurrogate(c))
        return Letter::None;
    switch (unicode::ScriptOf(c)) {
    case unicode::Script::Latin:
        return Letter::Latin;
    case unicode::Script::Arabic:
        return IsArabicDigitOrTatweel(c) ? Letter::None : Letter::Arabic;
    case unicode::Script::Tifinagh:
        return Letter::Tifinagh;
    default:
        return Letter::None;
    }
}

// A Latin letter is a capital when its small letter differs from it.
bool IsCapital(char16_t c) {
    return LowerChar(c) != c;
}

void EndWord(LetterCount &count) {
    LetterCount::Word &w = count.word;
    if (w.letters > 0) {
        ++count.latinWords;
        count.diacriticWords += w.diacritic ? 1 : 0;
        count.kavroWords += w.startsSmall && w.capitalsInside && !w.otherCapitals ? 1 : 0;
    }
    w = {};
}

void AddLatin(LetterCount::Word &w, char16_t c) {
    const bool capital = IsCapital(c);
    if (w.letters == 0) {
        w.startsSmall = !capital;
    } else if (capital) {
        w.capitalsInside = true;
        w.otherCapitals |= !IsKavroCapital(c);
    }
    w.diacritic |= IsDiacriticLetter(c);
    ++w.letters;
}

} // namespace

void LetterCount::Add(std::u16string_view text) {
    const std::vector<detail::Span> addresses = detail::FindAddresses(text);
    std::size_t a = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (a < addresses.size() && i == addresses[a].begin) {
            EndWord(*this);
            i = addresses[a++].end - 1;
            continue;
        }
        switch (LetterOf(text[i])) {
        case Letter::Latin:
            ++latin;
            AddLatin(word, text[i]);
            continue;
        case Letter::Arabic:
            ++arabic;
            break;
        case Letter::Tifinagh:
            ++tifinagh;
            break;
        case Letter::None:
            break;
        }
        EndWord(*this);
    }
}

ScriptGuess GuessScript(const LetterCount &counted) {
    LetterCount count = counted;
    EndWord(count);
    const std::size_t total = count.arabic + count.latin + count.tifinagh;
    if (total == 0)
        return {std::nullopt, "it has no Arabic, Latin or Tifinagh letters"};
    const std::size_t most = std::max({count.arabic, count.latin, count.tifinagh});
    if (most * 100 < total * kScriptMajorityPercent)
        return {std::nullopt, "its letters are mixed (" + std::to_string(count.arabic) +
                                  " Arabic, " + std::to_string(count.latin) + " Latin, " +
                                  std::to_string(count.tifinagh) + " Tifinagh)"};
    if (most == count.arabic)
        return {ScriptKind::skArabic, {}};
    if (most == count.tifinagh)
        return {ScriptKind::skTifinagh, {}};
    // Latin letters are Latin unless Kavro words clearly say otherwise: a word such as iTunes
    // in a text with diacritic letters is no Kavro.
    const std::size_t kavro = count.kavroWords;
    if (kavro > 0 && kavro >= 2 * count.diacriticWords)
        return {ScriptKind::skKavro, {}};
    return {ScriptKind::skLatin, {}};
}

ScriptGuess GuessScript(std::u16string_view text) {
    LetterCount count;
    count.Add(text);
    return GuessScript(count);
}

} // namespace lumaret::engine
