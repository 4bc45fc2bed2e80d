// SPDX-License-Identifier: GPL-3.0-or-later
// Latin and Kavro to Tifinagh, in both letter sets.
#include "engine/careful_p.h"
#include "engine/converters_p.h"

namespace lumaret::engine {
using namespace detail;
namespace {

// Extended: the extended set's letters, with capitals compared as their small letters.
// Normalised: the text has been through the careful way. Writes at most two units for each
// one; nullptr when the extended set's line needs the careful way.
template <bool Kavro, LetterSet Letters = LetterSet::Classic, bool Normalised = false>
[[gnu::always_inline]] inline char16_t *LatinToTifinaghTo(std::u16string_view text,
                                                          char16_t *__restrict o) {
    constexpr bool Extended = Letters != LetterSet::Classic;
    const Indexes &ix = Idx();
    const ExtendedIndexes *x = Extended ? &Ext(Letters) : nullptr;
    const CarefulMap *careful = !Extended ? nullptr : Kavro ? &x->kavroTifinagh : &x->latinTifinagh;
    const UnitMap &map = !Extended ? (Kavro ? ix.kavroTifinagh : ix.latinTifinagh) : careful->full;
    const UnitMap *fold = !Extended ? nullptr : Kavro ? &x->kavroFold : &x->latinFold;
    auto same = [fold](char16_t a, char16_t b) {
        return Extended ? (*fold)[a] == (*fold)[b] : a == b;
    };
    const std::size_t n = text.size();
    CareScan scan;
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        char16_t v;
        if constexpr (Extended && !Normalised) {
            const std::uint32_t e = careful->flagged[c];
            scan.Add(e);
            v = static_cast<char16_t>(e);
        } else {
            v = map[c];
        }
        if (v > kRuleDz) [[likely]] { // a letter without a rule of its own
            *o++ = v;
            continue;
        }
        const char16_t prev = i > 0 ? text[i - 1] : u'\0';
        switch (v) {
        case kRuleE:
            if (same(prev, i + 1 < n ? text[i + 1] : u'\0'))
                *o++ = kYey;
            break;
        case kRuleTc:
            if (prev != c)
                *o++ = u'\u2D5C';
            *o++ = u'\u2D5B';
            break;
        case kRuleDz:
            if (!same(prev, c))
                *o++ = u'\u2D37';
            *o++ = u'\u2D63';
            break;
        default:
            *o++ = c;
            break;
        }
    }
    if (Extended && !Normalised && scan.Needed(text, *x))
        return nullptr;
    return o;
}

template <bool Kavro, LetterSet Letters = LetterSet::Classic, bool Normalised = false>
[[gnu::noinline]] std::u16string LatinToTifinaghImpl(std::u16string_view text) {
    std::u16string out = Sized(2 * text.size());
    char16_t *const end = LatinToTifinaghTo<Kavro, Letters, Normalised>(text, out.data());
    if constexpr (Letters != LetterSet::Classic && !Normalised)
        if (!end)
            return Careful(text, LatinToTifinaghImpl<Kavro, Letters, true>);
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

} // namespace

std::u16string LatinToTifinagh(std::u16string_view text, LetterSet letters) {
    switch (letters) {
    case LetterSet::Extended:
        return LatinToTifinaghImpl<false, LetterSet::Extended>(text);
    case LetterSet::Kabyle:
        return LatinToTifinaghImpl<false, LetterSet::Kabyle>(text);
    default:
        return LatinToTifinaghImpl<false>(text);
    }
}
std::u16string KavroToTifinagh(std::u16string_view text, LetterSet letters) {
    switch (letters) {
    case LetterSet::Extended:
        return LatinToTifinaghImpl<true, LetterSet::Extended>(text);
    case LetterSet::Kabyle:
        return LatinToTifinaghImpl<true, LetterSet::Kabyle>(text);
    default:
        return LatinToTifinaghImpl<true>(text);
    }
}

char16_t *detail::WriteLatinToTifinagh(std::u16string_view text, char16_t *out) {
    return LatinToTifinaghTo<false>(text, out);
}
char16_t *detail::WriteKavroToTifinagh(std::u16string_view text, char16_t *out) {
    return LatinToTifinaghTo<true>(text, out);
}
char16_t *detail::WriteLatinToTifinaghExtended(std::u16string_view text, char16_t *out) {
    return LatinToTifinaghTo<false, LetterSet::Extended>(text, out);
}
char16_t *detail::WriteLatinToTifinaghKabyle(std::u16string_view text, char16_t *out) {
    return LatinToTifinaghTo<false, LetterSet::Kabyle>(text, out);
}
char16_t *detail::WriteKavroToTifinaghExtended(std::u16string_view text, char16_t *out) {
    return LatinToTifinaghTo<true, LetterSet::Extended>(text, out);
}
char16_t *detail::WriteKavroToTifinaghKabyle(std::u16string_view text, char16_t *out) {
    return LatinToTifinaghTo<true, LetterSet::Kabyle>(text, out);
}

} // namespace lumaret::engine
