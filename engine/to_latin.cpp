// SPDX-License-Identifier: GPL-3.0-or-later
// To Latin and Kavro: the Latin normalisation, Latin and Kavro into each other, and Tifinagh
// letter for letter, in both letter sets.
#include "engine/careful_p.h"
#include "engine/converters_p.h"

#include <algorithm>

namespace lumaret::engine {
using namespace detail;
namespace {

// The extended set's one-for-one maps; Normalised: the text has been through the careful way.
template <CarefulMap ExtendedIndexes::*Map, LetterSet Letters, bool Normalised>
std::u16string MapUnitsExtended(std::u16string_view text) {
    const ExtendedIndexes &x = Ext(Letters);
    const CarefulMap &map = x.*Map;
    if (Normalised)
        return MapUnits(text, map.full);
    std::u16string out = Sized(text.size());
    char16_t *o = out.data();
    CareScan scan;
    for (char16_t c : text) {
        const std::uint32_t e = map.flagged[c];
        scan.Add(e);
        *o++ = static_cast<char16_t>(e);
    }
    if (scan.Needed(text, x))
        return Careful(text, MapUnitsExtended<Map, Letters, true>);
    return out;
}

// Most lines hold no variant with a two-unit standard form: they map unit for unit, in a loop
// without branches that compilers unroll. False when the line holds one (or U+0000, which
// the map gives as 0 too), and so must take NormaliseSplitting.
bool NormaliseUnitForUnit(std::u16string_view text, const UnitMap &map, char16_t *__restrict o) {
    bool split = false;
    for (char16_t c : text) {
        const char16_t v = map[c];
        *o++ = v;
        split |= v == 0;
    }
    return !split;
}

// At most two units for each one.
char16_t *NormaliseSplitting(std::u16string_view text, const UnitMap &map, char16_t *__restrict o) {
    const RowIndex &variantRow = Idx().variantRow;
    for (char16_t c : text) {
        if (const char16_t v = map[c]; v != 0 || c == 0) {
            *o++ = v;
        } else {
            for (char16_t s : LatinVariantPairs()[variantRow[c] - 1].Standard)
                *o++ = s;
        }
    }
    return o;
}

std::u16string NormaliseLatin(std::u16string_view text, const UnitMap &map) {
    std::u16string out = Sized(text.size());
    if (NormaliseUnitForUnit(text, map, out.data()))
        return out;
    out.resize(2 * text.size());
    out.resize(static_cast<std::size_t>(NormaliseSplitting(text, map, out.data()) - out.data()));
    return out;
}

char16_t *NormaliseLatinTo(std::u16string_view text, const UnitMap &map, char16_t *o) {
    if (NormaliseUnitForUnit(text, map, o))
        return o + text.size();
    return NormaliseSplitting(text, map, o);
}

template <CarefulMap ExtendedIndexes::*Map, LetterSet Letters, bool Normalised>
std::u16string NormaliseLatinExtended(std::u16string_view text) {
    const ExtendedIndexes &x = Ext(Letters);
    const CarefulMap &map = x.*Map;
    CareScan scan;
    if constexpr (!Normalised) {
        // Unit for unit, without a branch, as long as no variant stands for two units; the
        // lines with one (ž, Ž) take the loop below.
        std::u16string out = Sized(text.size());
        char16_t *o = out.data();
        for (char16_t c : text) {
            const std::uint32_t e = map.flagged[c];
            scan.Add(e);
            *o++ = static_cast<char16_t>(e);
        }
        if (scan.Needed(text, x))
            return Careful(text, NormaliseLatinExtended<Map, Letters, true>);
        if (!scan.Holds(kTwoUnits))
            return out;
    }
    std::u16string out = Sized(2 * text.size());
    char16_t *o = out.data();
    for (char16_t c : text) {
        if (const char16_t v = map.full[c]; v != 0 || c == 0) {
            *o++ = v;
        } else {
            for (char16_t s : ExtendedLatinVariantPairs()[x.variantRow[c] - 1].Standard)
                *o++ = s;
        }
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

// The extended and Kabyle forms of the converters of this file.
template <CarefulMap ExtendedIndexes::*Map>
std::u16string NormaliseIn(std::u16string_view text, LetterSet letters) {
    return letters == LetterSet::Kabyle
               ? NormaliseLatinExtended<Map, LetterSet::Kabyle, false>(text)
               : NormaliseLatinExtended<Map, LetterSet::Extended, false>(text);
}
template <CarefulMap ExtendedIndexes::*Map>
std::u16string MapIn(std::u16string_view text, LetterSet letters) {
    return letters == LetterSet::Kabyle ? MapUnitsExtended<Map, LetterSet::Kabyle, false>(text)
                                        : MapUnitsExtended<Map, LetterSet::Extended, false>(text);
}

} // namespace

std::u16string LatinToLatin(std::u16string_view text, LetterSet letters) {
    return letters != LetterSet::Classic ? NormaliseIn<&ExtendedIndexes::latinLatin>(text, letters)
                                         : NormaliseLatin(text, Idx().latinLatin);
}
std::u16string LatinToKavro(std::u16string_view text, LetterSet letters) {
    return letters != LetterSet::Classic ? NormaliseIn<&ExtendedIndexes::latinKavro>(text, letters)
                                         : NormaliseLatin(text, Idx().latinKavro);
}
std::u16string KavroToLatin(std::u16string_view text, LetterSet letters) {
    return letters != LetterSet::Classic ? NormaliseIn<&ExtendedIndexes::kavroLatin>(text, letters)
                                         : NormaliseLatin(text, Idx().kavroLatin);
}
std::u16string KavroToKavro(std::u16string_view text, LetterSet) {
    return std::u16string(text);
}
std::u16string TifinaghToLatin(std::u16string_view text, LetterSet letters) {
    return letters != LetterSet::Classic ? MapIn<&ExtendedIndexes::tifinaghLatin>(text, letters)
                                         : MapUnits(text, Idx().tifinaghLatin);
}
std::u16string TifinaghToKavro(std::u16string_view text, LetterSet letters) {
    return letters != LetterSet::Classic ? MapIn<&ExtendedIndexes::tifinaghKavro>(text, letters)
                                         : MapUnits(text, Idx().tifinaghKavro);
}

char16_t *detail::WriteLatinToLatin(std::u16string_view text, char16_t *out) {
    return NormaliseLatinTo(text, Idx().latinLatin, out);
}
char16_t *detail::WriteLatinToKavro(std::u16string_view text, char16_t *out) {
    return NormaliseLatinTo(text, Idx().latinKavro, out);
}
char16_t *detail::WriteKavroToLatin(std::u16string_view text, char16_t *out) {
    return NormaliseLatinTo(text, Idx().kavroLatin, out);
}
char16_t *detail::WriteTifinaghToLatin(std::u16string_view text, char16_t *out) {
    return MapUnitsTo(text, Idx().tifinaghLatin, out);
}
char16_t *detail::WriteTifinaghToKavro(std::u16string_view text, char16_t *out) {
    return MapUnitsTo(text, Idx().tifinaghKavro, out);
}
char16_t *detail::WriteCopy(std::u16string_view text, char16_t *out) {
    return std::copy(text.begin(), text.end(), out);
}

} // namespace lumaret::engine
