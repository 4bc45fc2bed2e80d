// SPDX-License-Identifier: GPL-3.0-or-later
// Latin, Kavro and Tifinagh to Arabic, in both letter sets.
#include "engine/careful_p.h"
#include "engine/converters_p.h"

namespace lumaret::engine {
using namespace detail;
namespace {

// At most a letter pair, or a letter and sukun, for each unit; nullptr when the extended set's
// line needs the careful way.
template <bool Kavro, bool Extended = false, bool Normalised = false>
[[gnu::always_inline]] inline char16_t *LatinToArabicTo(std::u16string_view text,
                                                        char16_t *__restrict const begin) {
    const Indexes &ix = Idx();
    const ExtendedIndexes *x = Extended ? &Ext() : nullptr;
    const UnitMap &map = !Extended ? ix.latinArabic : x->latinArabic.full;
    const std::array<char16_t, 128> *kavroArabic = !Kavro     ? nullptr
                                                   : Extended ? &x->kavroArabic
                                                              : &ix.kavroArabic.Get();
    const std::array<unsigned char, kUnits> &latinClass = ix.latinClass;
    const UnitMap *fold = !Extended ? nullptr : Kavro ? &x->kavroFold : &x->latinFold;
    auto same = [fold](char16_t a, char16_t b) {
        return Extended ? (*fold)[a] == (*fold)[b] : a == b;
    };
    const std::size_t n = text.size();
    CareScan scan;
    char16_t *__restrict o = begin;
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        const char16_t prev = i > 0 ? text[i - 1] : u'\0';
        char16_t v;
        if constexpr (Extended && !Normalised) {
            const std::uint32_t e = x->latinArabic.flagged[c];
            scan.Add(e);
            v = static_cast<char16_t>(e);
        } else {
            v = map[c];
        }
        if (v == kRuleTc || v == kRuleDz) {
            if (same(prev, c)) {
                *o++ = kShadda;
            } else {
                *o++ = v == kRuleTc ? u'\u062A' : u'\u062F';
                *o++ = v == kRuleTc ? u'\u0634' : u'\u0632';
            }
            continue;
        }
        if constexpr (Kavro) {
            if (c < 128 && (*kavroArabic)[c]) {
                *o++ = (*kavroArabic)[c];
                continue;
            }
        }
        if (v == 0) {
            *o++ = c;
            continue;
        }
        if (same(c, prev)) {
            if (IsDigit(c)) {
                *o++ = v; // a number keeps every digit
            } else if (c != u' ') {
                const bool afterShadda = o != begin && o[-1] == kShadda;
                *o++ = afterShadda ? v : kShadda;
            }
        } else {
            *o++ = v;
        }
        if ((latinClass[c] & kLatinSemivowel) && !(latinClass[prev] & kLatinVowel) &&
            !(latinClass[i + 1 < n ? text[i + 1] : u'\0'] & kLatinVowel))
            *o++ = kSukun;
    }
    if (Extended && !Normalised && scan.Needed(text))
        return nullptr;
    if (n > 0) { // the first unit always writes one at least
        switch (ix.upper[text[0]]) {
        case u'A':
            *begin = kAlefHamzaAbove;
            break;
        case u'I':
            *begin = kYehHamzaAbove;
            break;
        case u'U':
            *begin = kWawHamzaAbove;
            break;
        case u'O': // the extended set reads Latin o as u
            if (Extended && !Kavro)
                *begin = kWawHamzaAbove;
            break;
        default:
            break;
        }
    }
    return o;
}

template <bool Kavro, bool Extended = false, bool Normalised = false>
[[gnu::always_inline]] inline std::u16string LatinToArabicImpl(std::u16string_view text) {
    std::u16string out = Sized(2 * text.size());
    char16_t *const end = LatinToArabicTo<Kavro, Extended, Normalised>(text, out.data());
    if constexpr (Extended && !Normalised)
        if (!end)
            return Careful(text, LatinToArabicImpl<Kavro, true, true>);
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

// One unit for each, two for the extended set's yach; nullptr when the extended set's line
// needs the careful way.
template <bool Extended = false, bool Normalised = false>
[[gnu::always_inline]] inline char16_t *TifinaghToArabicTo(std::u16string_view text, char16_t *o) {
    const Indexes &ix = Idx();
    const ExtendedIndexes *x = Extended ? &Ext() : nullptr;
    const UnitMap &map = !Extended ? ix.tifinaghArabic : x->tifinaghArabic.full;
    const std::uint64_t letters = Extended ? x->tifinaghLetters : ix.tifinaghLetters.Get();
    auto isLetter = [letters](char16_t c) {
        const unsigned k = static_cast<unsigned>(c) - 0x2D30u;
        return k < 64 && (letters >> k & 1);
    };
    CareScan scan;
    auto put = [&o](char16_t v) {
        if (Extended && v == kRuleTc) {
            *o++ = u'\u062A';
            *o++ = u'\u0634';
        } else {
            *o++ = v;
        }
    };
    char16_t lastArabic = 0;
    char16_t prev = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const char16_t before = prev;
        prev = c;
        char16_t v;
        if constexpr (Extended && !Normalised) {
            const std::uint32_t e = x->tifinaghArabic.flagged[c];
            scan.Add(e);
            v = static_cast<char16_t>(e);
        } else {
            v = map[c];
        }
        if (c == kYey) {
            lastArabic = 0;
            continue;
        }
        if (v == 0) {
            *o++ = c;
            lastArabic = 0; // the letters on either side of a stranger are not a pair
            continue;
        }
        if (v == lastArabic) {
            if (IsArabicLongVowel(lastArabic)) {
                *o++ = v;
            } else if (lastArabic == u' ') {
                // a space that repeats a space disappears
            } else if (isLetter(c)) {
                *o++ = kShadda;
                lastArabic = 0;
            } else {
                *o++ = c;
            }
            continue;
        }
        if (IsTifinaghFullVowel(c) && !isLetter(before))
            *o++ = c == kYa ? kAlefHamzaAbove : c == kYi ? kYehHamzaAbove : kWawHamzaAbove;
        else
            put(v);
        lastArabic = v;
    }
    if (Extended && !Normalised && scan.Needed(text))
        return nullptr;
    return o;
}

template <bool Extended = false, bool Normalised = false>
[[gnu::always_inline]] inline std::u16string TifinaghToArabicImpl(std::u16string_view text) {
    std::u16string out = Sized(Extended ? 2 * text.size() : text.size()); // yach gives two letters
    char16_t *const end = TifinaghToArabicTo<Extended, Normalised>(text, out.data());
    if constexpr (Extended && !Normalised)
        if (!end)
            return Careful(text, TifinaghToArabicImpl<true, true>);
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

} // namespace

std::u16string LatinToArabic(std::u16string_view text, LetterSet letters) {
    return letters == LetterSet::Extended ? LatinToArabicImpl<false, true>(text)
                                          : LatinToArabicImpl<false>(text);
}
std::u16string KavroToArabic(std::u16string_view text, LetterSet letters) {
    return letters == LetterSet::Extended ? LatinToArabicImpl<true, true>(text)
                                          : LatinToArabicImpl<true>(text);
}
std::u16string TifinaghToArabic(std::u16string_view text, LetterSet letters) {
    return letters == LetterSet::Extended ? TifinaghToArabicImpl<true>(text)
                                          : TifinaghToArabicImpl(text);
}

char16_t *detail::WriteLatinToArabic(std::u16string_view text, char16_t *out) {
    return LatinToArabicTo<false>(text, out);
}
char16_t *detail::WriteKavroToArabic(std::u16string_view text, char16_t *out) {
    return LatinToArabicTo<true>(text, out);
}
char16_t *detail::WriteTifinaghToArabic(std::u16string_view text, char16_t *out) {
    return TifinaghToArabicTo(text, out);
}

} // namespace lumaret::engine
