// SPDX-License-Identifier: GPL-3.0-or-later
// Latin, Kavro and Tifinagh to Arabic, in every letter set.
#include "engine/careful_p.h"
#include "engine/converters_p.h"

namespace lumaret::engine {
using namespace detail;
namespace {

// At most a letter pair, or a letter and sukun, for each unit; nullptr when the extended set's
// line needs the careful way. The classic set gives only the line's first vowel its hamza
// form; the extended sets give it to every vowel that begins a word, as Tifinagh to Arabic
// does: "imalass" is ئمالاسّ wherever it stands.
template <bool Kavro, LetterSet Letters = LetterSet::Classic, bool Normalised = false>
[[gnu::always_inline]] inline char16_t *LatinToArabicTo(std::u16string_view text,
                                                        char16_t *__restrict const begin) {
    constexpr bool Extended = Letters != LetterSet::Classic;
    const Indexes &ix = Idx();
    const ExtendedIndexes *x = Extended ? &Ext(Letters) : nullptr;
    const UnitMap &map = !Extended ? ix.latinArabic : x->latinArabic.full;
    const std::array<char16_t, 128> *kavroArabic = !Kavro     ? nullptr
                                                   : Extended ? &x->kavroArabic
                                                              : &ix.kavroArabic.Get();
    const std::array<unsigned char, kUnits> &latinClass = !Extended ? ix.latinClass.Get()
                                                          : Kavro   ? x->kavroClass
                                                                    : x->latinClass;
    const UnitMap *fold = !Extended ? nullptr : Kavro ? &x->kavroFold : &x->latinFold;
    const UnitMap *hamzaOf = !Extended ? nullptr : Kavro ? &x->kavroHamza : &x->latinHamza;
    auto same = [fold](char16_t a, char16_t b) {
        return Extended ? (*fold)[a] == (*fold)[b] : a == b;
    };
    // Whether a unit writes an Arabic letter: a vowel after one is not word-initial.
    auto isLetter = [&map, kavroArabic](char16_t c) {
        if (Kavro && c < 128 && (*kavroArabic)[c])
            return true;
        const char16_t v = map[c];
        return v != 0 && v != kRuleDrop && v != u' ' && !IsDigit(v);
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
        if (Extended && v == kRuleDrop)
            continue;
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
        } else if (const char16_t hamza = Extended ? (*hamzaOf)[c] : u'\0';
                   hamza && !isLetter(prev)) {
            *o++ = hamza;
        } else {
            *o++ = v;
        }
        if ((latinClass[c] & kLatinSemivowel) && !(latinClass[prev] & kLatinVowel) &&
            !(latinClass[i + 1 < n ? text[i + 1] : u'\0'] & kLatinVowel))
            *o++ = kSukun;
    }
    if (Extended && !Normalised && scan.Needed(text, *x))
        return nullptr;
    if (!Extended && n > 0) { // the first unit always writes one at least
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
        default:
            break;
        }
    }
    return o;
}

template <bool Kavro, LetterSet Letters = LetterSet::Classic, bool Normalised = false>
[[gnu::noinline]] std::u16string LatinToArabicImpl(std::u16string_view text) {
    std::u16string out = Sized(2 * text.size());
    char16_t *const end = LatinToArabicTo<Kavro, Letters, Normalised>(text, out.data());
    if constexpr (Letters != LetterSet::Classic && !Normalised)
        if (!end)
            return Careful(text, LatinToArabicImpl<Kavro, Letters, true>);
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

// The Tifinagh letters that the sukun rule of the extended sets counts as vowels beside a
// semivowel, as Latin to Arabic counts a i o u w y (e, not written in Arabic, is none).
constexpr bool IsVowelBesideSemivowel(char16_t c) {
    return c == kYa || c == kYi || c == kYu || c == kYaw || c == kYay;
}

// One unit for each, two for the extended sets' yach, and one more for a sukun; nullptr when
// the extended set's line needs the careful way. The extended sets write ⵢⵢ and ⵡⵡ with the
// gemination mark and a semivowel between two non-vowels with sukun, as Latin to Arabic writes
// yy and tyt.
template <LetterSet Letters = LetterSet::Classic, bool Normalised = false>
[[gnu::always_inline]] inline char16_t *TifinaghToArabicTo(std::u16string_view text, char16_t *o) {
    constexpr bool Extended = Letters != LetterSet::Classic;
    const Indexes &ix = Idx();
    const ExtendedIndexes *x = Extended ? &Ext(Letters) : nullptr;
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
    const std::size_t n = text.size();
    // After a semivowel's letter or gemination mark, in the extended sets.
    auto sukun = [&](std::size_t i, char16_t c, char16_t before) {
        if (Extended && (c == kYay || c == kYaw) && !IsVowelBesideSemivowel(before) &&
            !IsVowelBesideSemivowel(i + 1 < n ? text[i + 1] : u'\0'))
            *o++ = kSukun;
    };
    char16_t lastArabic = 0;
    char16_t prev = 0;
    for (std::size_t i = 0; i < n; ++i) {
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
            if (Extended && before == c && (c == kYay || c == kYaw)) {
                *o++ = kShadda;
                lastArabic = 0;
            } else if (fast::IsArabicLongVowel(lastArabic)) {
                *o++ = v;
            } else if (lastArabic == u' ') {
                // a space that repeats a space disappears
            } else if (isLetter(c)) {
                *o++ = kShadda;
                lastArabic = 0;
            } else {
                *o++ = c;
            }
            sukun(i, c, before);
            continue;
        }
        if (fast::IsTifinaghFullVowel(c) && !isLetter(before))
            *o++ = c == kYa ? kAlefHamzaAbove : c == kYi ? kYehHamzaAbove : kWawHamzaAbove;
        else
            put(v);
        sukun(i, c, before);
        lastArabic = v;
    }
    if (Extended && !Normalised && scan.Needed(text, *x))
        return nullptr;
    return o;
}

template <LetterSet Letters = LetterSet::Classic, bool Normalised = false>
[[gnu::noinline]] std::u16string TifinaghToArabicImpl(std::u16string_view text) {
    constexpr bool Extended = Letters != LetterSet::Classic;
    // Yach gives two letters, and a semivowel its letter and sukun.
    std::u16string out = Sized(Extended ? 2 * text.size() : text.size());
    char16_t *const end = TifinaghToArabicTo<Letters, Normalised>(text, out.data());
    if constexpr (Extended && !Normalised)
        if (!end)
            return Careful(text, TifinaghToArabicImpl<Letters, true>);
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

} // namespace

std::u16string LatinToArabic(std::u16string_view text, LetterSet letters) {
    switch (letters) {
    case LetterSet::Extended:
        return LatinToArabicImpl<false, LetterSet::Extended>(text);
    case LetterSet::Kabyle:
        return LatinToArabicImpl<false, LetterSet::Kabyle>(text);
    default:
        return LatinToArabicImpl<false>(text);
    }
}
std::u16string KavroToArabic(std::u16string_view text, LetterSet letters) {
    switch (letters) {
    case LetterSet::Extended:
        return LatinToArabicImpl<true, LetterSet::Extended>(text);
    case LetterSet::Kabyle:
        return LatinToArabicImpl<true, LetterSet::Kabyle>(text);
    default:
        return LatinToArabicImpl<true>(text);
    }
}
std::u16string TifinaghToArabic(std::u16string_view text, LetterSet letters) {
    switch (letters) {
    case LetterSet::Extended:
        return TifinaghToArabicImpl<LetterSet::Extended>(text);
    case LetterSet::Kabyle:
        return TifinaghToArabicImpl<LetterSet::Kabyle>(text);
    default:
        return TifinaghToArabicImpl(text);
    }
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
