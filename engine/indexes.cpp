// SPDX-License-Identifier: GPL-3.0-or-later
// The lookup indexes of both letter sets, built from the tables, and the lookups that read them.
#include "engine/indexes_p.h"
#include "engine/lookup_p.h"
#include "engine/unicode_p.h"

#include <bitset>
#include <cstdlib>
#include <new>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace lumaret::engine {
namespace detail {
namespace {

std::uint16_t RowNumber(std::size_t r) {
    return static_cast<std::uint16_t>(r + 1);
}

char16_t Output(std::span<const LetterPair> table, std::uint16_t row) {
    return row ? table[row - 1].OutputChar : u'\0';
}

void IndexExact(std::span<const LetterPair> table, RowIndex &index) {
    index.fill(0);
    for (std::size_t r = table.size(); r-- > 0;)
        index[table[r].KeyChar] = RowNumber(r);
}

// The first row whose upper-cased key equals the unit's upper case.
void IndexCaseless(std::span<const LetterPair> table, RowIndex &index) {
    const UnitMap &upper = Idx().upper;
    auto byUpper = std::make_unique<RowIndex>();
    byUpper->fill(0);
    for (std::size_t r = table.size(); r-- > 0;)
        (*byUpper)[upper[table[r].KeyChar]] = RowNumber(r);
    for (std::size_t c = 0; c < kUnits; ++c)
        index[c] = (*byUpper)[upper[c]];
}

} // namespace

void Indexes::BuildUpper(UnitMap &m) {
    unicode::AllSimpleUpper(m);
}
void Indexes::BuildLower(UnitMap &m) {
    unicode::AllSimpleLower(m);
}
void Indexes::BuildTifinaghLatinRow(RowIndex &i) {
    IndexExact(TifinaghLatinMap(), i);
}
void Indexes::BuildLatinTifinaghRow(RowIndex &i) {
    IndexCaseless(LatinTifinaghMap(), i);
}
void Indexes::BuildLatinArabicRow(RowIndex &i) {
    IndexCaseless(LatinArabicMap(), i);
}
void Indexes::BuildTifinaghArabicRow(RowIndex &i) {
    IndexCaseless(TifinaghArabicMap(), i);
}
void Indexes::BuildVariantRow(RowIndex &index) {
    index.fill(0);
    const auto variants = LatinVariantPairs();
    for (std::size_t r = variants.size(); r-- > 0;)
        index[variants[r].Variant[0]] = RowNumber(r);
}
void Indexes::BuildArabicRow(RowIndex &index) {
    index.fill(0);
    const auto rows = ArabicTifinaghMap();
    for (std::size_t r = 0; r < rows.size(); ++r) // the last match wins
        index[static_cast<char16_t>(rows[r].ArabicChar)] = RowNumber(r);
}

void Indexes::BuildLatinTifinagh(UnitMap &m) {
    const Indexes &ix = Idx();
    const RowIndex &rows = ix.latinTifinaghRow;
    const UnitMap &upper = ix.upper;
    for (std::size_t c = 0; c < kUnits; ++c) {
        m[c] = Output(LatinTifinaghMap(), rows[c]);
        switch (upper[c]) {
        case u'E':
            m[c] = kRuleE;
            break;
        case u'\u010C':
            m[c] = kRuleTc;
            break;
        case u'\u017D':
            m[c] = kRuleDz;
            break;
        default:
            break;
        }
    }
    m[u'T'] = u'\u2D5F'; // capital T is the emphatic ṭ
}

void Indexes::BuildKavroTifinagh(UnitMap &m) {
    m = Idx().latinTifinagh;
    for (const auto &k : KavroLetters(LetterSet::Classic))
        m[k.Kavro] = k.Tifinagh;
}

void Indexes::BuildLatinArabic(UnitMap &m) {
    const Indexes &ix = Idx();
    const RowIndex &rows = ix.latinArabicRow;
    const UnitMap &upper = ix.upper;
    for (std::size_t c = 0; c < kUnits; ++c) {
        m[c] = Output(LatinArabicMap(), rows[c]);
        switch (upper[c]) {
        case u'\u010C':
            m[c] = kRuleTc;
            break;
        case u'\u017D':
            m[c] = kRuleDz;
            break;
        default:
            break;
        }
    }
}

void Indexes::BuildTifinaghArabic(UnitMap &m) {
    const RowIndex &rows = Idx().tifinaghArabicRow;
    for (std::size_t c = 0; c < kUnits; ++c)
        m[c] = Output(TifinaghArabicMap(), rows[c]);
}

void Indexes::BuildTifinaghLatin(UnitMap &m) {
    const RowIndex &rows = Idx().tifinaghLatinRow;
    for (std::size_t c = 0; c < kUnits; ++c)
        m[c] = rows[c] ? Output(TifinaghLatinMap(), rows[c]) : static_cast<char16_t>(c);
}

void Indexes::BuildTifinaghKavro(UnitMap &m) {
    m = Idx().tifinaghLatin;
    for (const auto &k : KavroLetters(LetterSet::Classic))
        m[k.Tifinagh] = k.Kavro;
}

void Indexes::BuildArabicChar(UnitMap &m) {
    const RowIndex &rows = Idx().arabicRow;
    for (std::size_t c = 0; c < kUnits; ++c) {
        const char16_t unit = static_cast<char16_t>(c);
        if (const std::uint16_t row = rows[c])
            m[c] = static_cast<char16_t>(ArabicTifinaghMap()[row - 1].MainForm & 0xFFFF);
        else
            m[c] = unit;
    }
    for (std::size_t c = 0; c <= 0x20; ++c)
        m[c] = static_cast<char16_t>(c);
    // Extended Arabic-Indic digits, as Persian and Urdu keyboards type them.
    for (char16_t d = 0; d < 10; ++d)
        m[0x06F0 + d] = static_cast<char16_t>(u'0' + d);
    m[u'\u060C'] = u',';
    m[u'\u061B'] = u';';
    m[u'\u061F'] = u'?';
}

void Indexes::BuildLatinLatin(UnitMap &m) {
    const RowIndex &rows = Idx().variantRow;
    for (std::size_t c = 0; c < kUnits; ++c) {
        const std::uint16_t row = rows[c];
        const std::u16string_view standard =
            row ? LatinVariantPairs()[row - 1].Standard : std::u16string_view();
        m[c] = !row ? static_cast<char16_t>(c) : standard.size() == 1 ? standard[0] : u'\0';
    }
}

void Indexes::BuildLatinKavro(UnitMap &m) {
    m = Idx().latinLatin;
    for (const auto &k : KavroLetters(LetterSet::Classic))
        m[k.Latin] = k.Kavro;
}

void Indexes::BuildKavroLatin(UnitMap &m) {
    m = Idx().latinLatin;
    for (const auto &k : KavroLetters(LetterSet::Classic))
        m[k.Kavro] = k.Latin;
}

void Indexes::BuildLatinClass(std::array<unsigned char, kUnits> &m) {
    const UnitMap &upper = Idx().upper;
    for (std::size_t c = 0; c < kUnits; ++c) {
        switch (upper[c]) {
        case u'Y':
        case u'W':
            m[c] = kLatinVowel | kLatinSemivowel;
            break;
        case u'I':
        case u'E':
        case u'O':
        case u'U':
        case u'A':
            m[c] = kLatinVowel;
            break;
        default:
            m[c] = 0;
            break;
        }
    }
}

void Indexes::BuildKavroArabic(std::array<char16_t, 128> &m) {
    m.fill(0);
    for (const auto &k : KavroLetters(LetterSet::Classic))
        m[k.Kavro] = k.Arabic;
}
void Indexes::BuildCare(std::array<unsigned char, kUnits> &care) {
    auto forms = std::make_unique<std::array<unicode::NormalForm, kUnits>>();
    unicode::AllNormalForms(*forms);
    for (std::size_t c = 0; c < kUnits; ++c) {
        const auto unit = static_cast<char16_t>(c);
        const unicode::NormalForm form = (*forms)[c];
        care[c] = form == unicode::NormalForm::StableAlone                 ? kCareMark
                  : form == unicode::NormalForm::MayChange || unit == u'@' ? kCareAlways
                                                                           : 0;
    }
}
void Indexes::BuildTifinaghLetters(std::uint64_t &bits) {
    bits = 0;
    const auto rows = TifinaghArabicMap();
    for (std::size_t r = 1; r <= 31; ++r)
        bits |= std::uint64_t{1} << (rows[r].KeyChar - 0x2D30);
}

namespace {

// The high half of a flagged entry: the unit's Care, and whether it is h or w (either
// case), which a web address needs ("ht" of http, "ww" of www).
std::uint32_t Flags(char16_t unit, unsigned char care) {
    std::uint32_t f = std::uint32_t{care} << 16;
    if (unit == u':')
        f |= kHasColon;
    if (unit == u'w' || unit == u'W')
        f |= kHasW;
    if (unit == u'.')
        f |= kHasDot;
    return f;
}

// A Latin letter of the extended or the Kabyle set: its own rules first, then its rows, then
// the classic table's; 0 when none has it.
char16_t LatinValue(char16_t c, std::span<const LetterPair> rows, const UnitMap &classic,
                    bool toArabic, bool kabyle) {
    const UnitMap &upper = Idx().upper;
    switch (upper[c]) {
    case u'E': // Kabyle writes every neutral vowel; Arabic writes none
        return toArabic ? kRuleDrop : kabyle ? kYey : kRuleE;
    case u'\u010C':
        if (toArabic)
            return kRuleTc;
        break;
    case u'\u017D':
        return kRuleDz;
    default:
        break;
    }
    for (const auto &row : rows)
        if (upper[row.KeyChar] == upper[c])
            return row.OutputChar;
    return classic[c];
}

char16_t Exact(std::span<const LetterPair> rows, char16_t c, char16_t otherwise) {
    for (const auto &row : rows)
        if (row.KeyChar == c)
            return row.OutputChar;
    return otherwise;
}

char16_t KavroLetterOf(char16_t c, char16_t KavroLetter::*field) {
    for (const auto &k : KavroLetters(LetterSet::Extended))
        if (k.Kavro == c)
            return k.*field;
    return 0;
}

} // namespace

ExtendedIndexes::ExtendedIndexes(LetterSet letters, bool everyUnitByTheRules) {
    const bool kabyle = letters == LetterSet::Kabyle;
    auto keptByKabyle = [kabyle](char16_t c) {
        return kabyle && KabyleKeptLetters().find(c) != std::u16string_view::npos;
    };
    // The classic maps that the extended ones start from, each built here if not yet.
    const Indexes &ix = Idx();
    const UnitMap &upper = ix.upper, &lower = ix.lower;
    const UnitMap &classicTifinaghLatin = ix.tifinaghLatin;
    const UnitMap &classicTifinaghArabic = ix.tifinaghArabic;
    const UnitMap &classicArabicChar = ix.arabicChar;
    const UnitMap &classicLatinTifinagh = ix.latinTifinagh, &classicLatinArabic = ix.latinArabic;
    const auto &classicLatinClass = ix.latinClass.Get();
    care = ix.care;
    for (std::size_t c = 0; c < kUnits; ++c)
        flags[c] = Flags(static_cast<char16_t>(c), care[c]);
    latinFold = lower;
    kavroFold = lower;
    for (const auto &k : KavroLetters(LetterSet::Extended))
        if (k.Kavro >= u'A' && k.Kavro <= u'Z') // Kavro keeps its capital letters
            kavroFold[k.Kavro] = k.Kavro;
    const auto variants = ExtendedLatinVariantPairs();
    for (std::size_t r = variants.size(); r-- > 0;)
        if (!keptByKabyle(variants[r].Variant[0]))
            variantRow[variants[r].Variant[0]] = static_cast<std::uint16_t>(r + 1);
    for (const auto &row : ExtendedTifinaghLatinRows())
        tifinaghLetters |= std::uint64_t{1} << (row.KeyChar - 0x2D30);
    tifinaghLetters |= ix.tifinaghLetters;

    // Every unit's entries by the rules: its own rules first, then the extended rows, then the
    // classic maps.
    auto byTheRules = [&](std::size_t c) {
        const auto unit = static_cast<char16_t>(c);
        const char16_t latin = latinFold[c], kavro = kavroFold[c];
        latinTifinagh.full[c] =
            LatinValue(latin, ExtendedLatinTifinaghRows(), classicLatinTifinagh, false, kabyle);
        // No Kavro letter has a rule of its own, so they can come first.
        kavroTifinagh.full[c] = KavroLetterOf(kavro, &KavroLetter::Tifinagh);
        if (!kavroTifinagh.full[c])
            kavroTifinagh.full[c] =
                LatinValue(kavro, ExtendedLatinTifinaghRows(), classicLatinTifinagh, false, kabyle);
        latinArabic.full[c] =
            LatinValue(latin, ExtendedLatinArabicRows(), classicLatinArabic, true, kabyle);
        if (c < 128)
            kavroArabic[c] = KavroLetterOf(kavro, &KavroLetter::Arabic);

        tifinaghLatin.full[c] = Exact(ExtendedTifinaghLatinRows(), unit, classicTifinaghLatin[c]);
        tifinaghKavro.full[c] = tifinaghLatin.full[c];
        tifinaghArabic.full[c] =
            unit == kYach ? kRuleTc // two letters
                          : Exact(ExtendedTifinaghArabicRows(), unit, classicTifinaghArabic[c]);
        arabicChar[c] = Exact(ExtendedArabicTifinaghRows(), unit, classicArabicChar[c]);

        const std::uint16_t row = variantRow[c];
        const std::u16string_view standard =
            row ? variants[row - 1].Standard : std::u16string_view();
        latinLatin.full[c] = !row ? unit : standard.size() == 1 ? standard[0] : u'\0';
        if (keptByKabyle(unit)) // copied, so that the loss report names them
            latinTifinagh.full[c] = kavroTifinagh.full[c] = latinArabic.full[c] = 0;

        latinHamza[c] = kavroHamza[c] = 0;
        switch (upper[latinFold[c]]) {
        case u'A':
            latinHamza[c] = kavroHamza[c] = kAlefHamzaAbove;
            break;
        case u'I':
            latinHamza[c] = kavroHamza[c] = kYehHamzaAbove;
            break;
        case u'U':
            latinHamza[c] = kavroHamza[c] = kWawHamzaAbove;
            break;
        case u'O': // the extended sets read Latin o as u; Kavro o is ɛ
            latinHamza[c] = kWawHamzaAbove;
            break;
        default:
            break;
        }
        latinClass[c] = upper[c] == u'E' ? 0 : classicLatinClass[c];
        kavroClass[c] = upper[c] == u'O' ? 0 : latinClass[c];
    };

    // What the rules give for most units, at a glance: a unit whose case partners are neither
    // ASCII nor a letter with a rule or a row of its own, and that no row names, takes the
    // classic maps' entries as they stand (and no hamza, no variant, no Kavro letter). The
    // others are read by the rules.
    std::bitset<kUnits> special, named;
    for (char16_t u : {u'A', u'E', u'I', u'O', u'U', u'\u010C', u'\u017D'})
        special.set(u);
    for (auto rows : {ExtendedLatinTifinaghRows(), ExtendedLatinArabicRows()})
        for (const auto &row : rows)
            special.set(upper[row.KeyChar]);
    for (auto rows :
         {ExtendedTifinaghLatinRows(), ExtendedTifinaghArabicRows(), ExtendedArabicTifinaghRows()})
        for (const auto &row : rows)
            named.set(row.KeyChar);
    named.set(kYach);
    for (char16_t u : KabyleKeptLetters())
        named.set(u);
    for (std::size_t c = 0; c < kUnits; ++c) {
        const char16_t l = lower[c], k = kavroFold[c];
        const bool rare = everyUnitByTheRules || c < 128 || l < 128 || k < 128 || named[c] ||
                          variantRow[c] != 0 || special[upper[c]] || special[upper[l]] ||
                          special[upper[k]];
        if (rare) {
            byTheRules(c);
            continue;
        }
        const auto unit = static_cast<char16_t>(c);
        latinTifinagh.full[c] = classicLatinTifinagh[l];
        kavroTifinagh.full[c] = classicLatinTifinagh[k];
        latinArabic.full[c] = classicLatinArabic[l];
        tifinaghLatin.full[c] = tifinaghKavro.full[c] = classicTifinaghLatin[c];
        tifinaghArabic.full[c] = classicTifinaghArabic[c];
        arabicChar[c] = classicArabicChar[c];
        latinLatin.full[c] = unit;
        latinHamza[c] = kavroHamza[c] = 0;
        latinClass[c] = kavroClass[c] = classicLatinClass[c];
    }
    latinKavro.full = latinLatin.full;
    kavroLatin.full = latinLatin.full;
    for (const auto &k : KavroLetters(LetterSet::Extended)) {
        tifinaghKavro.full[k.Tifinagh] = k.Kavro;
        latinKavro.full[k.Latin] = k.Kavro;
        kavroLatin.full[k.Kavro] = k.Latin;
        if (upper[k.Kavro] != k.Kavro) { // p o v: their capitals are those of ḥ ɛ ɣ
            latinKavro.full[upper[k.Latin]] = upper[k.Kavro];
            kavroLatin.full[upper[k.Kavro]] = upper[k.Latin];
        } else { // Ḍ Ṣ Ṭ Ẓ Ṛ have only the one Kavro letter
            latinKavro.full[upper[k.Latin]] = k.Kavro;
        }
    }
    for (CarefulMap *m : {&latinTifinagh, &kavroTifinagh, &latinArabic, &tifinaghArabic,
                          &tifinaghLatin, &tifinaghKavro, &latinLatin, &latinKavro, &kavroLatin}) {
        for (std::size_t c = 0; c < kUnits; ++c) {
            const bool changes = m->full[c] != static_cast<char16_t>(c);
            const bool twoUnits = m->full[c] == 0 && c != 0 && variantRow[c];
            m->flagged[c] =
                m->full[c] | flags[c] | (changes ? kChanges : 0) | (twoUnits ? kTwoUnits : 0);
        }
    }
}

const ExtendedIndexes *BuildExtended(LetterSet letters) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(MADV_HUGEPAGE)
    // Some megabytes, every page of which the constructor writes: in huge pages where the
    // system has them, a handful of page faults instead of a thousand.
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    const std::size_t size = (sizeof(ExtendedIndexes) + kHuge - 1) / kHuge * kHuge;
    if (void *p = std::aligned_alloc(kHuge, size)) {
        madvise(p, size, MADV_HUGEPAGE);
        return new (p) ExtendedIndexes(letters);
    }
#endif
    return new ExtendedIndexes(letters);
}

int IndexedRow(Table table, char16_t c) noexcept {
    const Indexes &ix = Idx();
    const Lazy<RowIndex> *index = nullptr;
    switch (table) {
    case Table::TifinaghLatin:
        index = &ix.tifinaghLatinRow;
        break;
    case Table::LatinTifinagh:
        index = &ix.latinTifinaghRow;
        break;
    case Table::LatinArabic:
        index = &ix.latinArabicRow;
        break;
    case Table::TifinaghArabic:
        index = &ix.tifinaghArabicRow;
        break;
    case Table::LatinVariant:
        index = &ix.variantRow;
        break;
    case Table::ArabicTifinagh:
        index = &ix.arabicRow;
        break;
    }
    return static_cast<int>((*index)[c]) - 1;
}

} // namespace detail

std::optional<ArabicTifinaghRow> LookupArabicRow(char16_t c) noexcept {
    if (const std::uint16_t row = detail::Idx().arabicRow[c])
        return ArabicTifinaghMap()[row - 1];
    return std::nullopt;
}

} // namespace lumaret::engine
