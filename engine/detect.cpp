// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/detect.h"
#include "engine/unicode_p.h"
#include "engine/utf16.h"

#include <algorithm>

namespace lumaret::engine {
namespace {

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

} // namespace

void LetterCount::Add(std::u16string_view text) {
    char16_t prev = 0;
    for (char16_t c : text) {
        if (c >= u'a' && c <= u'z') {
            ++latin;
        } else if (c >= u'A' && c <= u'Z') {
            ++latin;
            if (IsKavroCapital(c) && prev >= u'a' && prev <= u'z')
                ++kavroCapitals;
        } else if (c >= 0x80 && !IsSurrogate(c)) {
            switch (unicode::ScriptOf(c)) {
            case unicode::Script::Latin:
                ++latin;
                diacritic += IsDiacriticLetter(c) ? 1 : 0;
                break;
            case unicode::Script::Arabic:
                arabic += IsArabicDigitOrTatweel(c) ? 0 : 1;
                break;
            case unicode::Script::Tifinagh:
                ++tifinagh;
                break;
            default:
                break;
            }
        }
        prev = c;
    }
}

ScriptGuess GuessScript(const LetterCount &count) {
    const std::size_t total = count.arabic + count.latin + count.tifinagh;
    if (total == 0)
        return {std::nullopt, "it has no Arabic, Latin or Tifinagh letters"};
    const std::size_t most = std::max({count.arabic, count.latin, count.tifinagh});
    if (most <= 2 * (total - most))
        return {std::nullopt, "its letters are mixed (" + std::to_string(count.arabic) +
                                  " Arabic, " + std::to_string(count.latin) + " Latin, " +
                                  std::to_string(count.tifinagh) + " Tifinagh)"};
    if (most == count.arabic)
        return {ScriptKind::skArabic, {}};
    if (most == count.tifinagh)
        return {ScriptKind::skTifinagh, {}};
    if (count.diacritic > 0 && count.kavroCapitals > 0)
        return {std::nullopt, "its Latin letters have both the diacritic letters of Latin and the "
                              "capital letters of Kavro"};
    return {count.kavroCapitals > 0 ? ScriptKind::skKavro : ScriptKind::skLatin, {}};
}

ScriptGuess GuessScript(std::u16string_view text) {
    LetterCount count;
    count.Add(text);
    return GuessScript(count);
}

} // namespace lumaret::engine
