// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/uTifinagh.h"
#include "engine/addresses_p.h"
#include "engine/lookup_p.h"
#include "engine/rules_p.h"
#include "engine/unicode_p.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace lumaret::engine {
namespace {

constexpr std::size_t kUnits = 0x10000;
using UnitMap = std::array<char16_t, kUnits>;
using RowIndex = std::array<std::uint16_t, kUnits>; // row + 1, 0 for none

constexpr char16_t kShadda = u'\u0651';
constexpr char16_t kSukun = u'\u0652';
constexpr char16_t kAlef = u'\u0627';
constexpr char16_t kWaw = u'\u0648';
constexpr char16_t kYeh = u'\u064A';
constexpr char16_t kAlefHamzaAbove = u'\u0623';
constexpr char16_t kMarker = u'*'; // stands for a shadda inside ArabicToTifinagh
constexpr char16_t kYa = u'\u2D30';
constexpr char16_t kYey = u'\u2D3B';
constexpr char16_t kYi = u'\u2D49';
constexpr char16_t kYu = u'\u2D53';
constexpr char16_t kYaw = u'\u2D61';
constexpr char16_t kYay = u'\u2D62';

// Values below U+0020 that no table ever outputs mark the Latin letters with rules of their own.
constexpr char16_t kRuleE = 1;  // e, E: the neutral vowel
constexpr char16_t kRuleTc = 2; // č, Č
constexpr char16_t kRuleDz = 3; // ž, Ž

constexpr bool IsTifinaghBlock(char16_t c) {
    return c >= 0x2D30 && c <= 0x2D7F;
}
constexpr bool IsDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
}

enum LatinClass : unsigned char { kLatinVowel = 1, kLatinSemivowel = 2 };

// One index, built on its first use (by whichever thread comes first) and kept for the run, so
// that a conversion pays only for the tables it reads. Reads as the table itself.
template <typename T> class Lazy {
  public:
    using Builder = void (*)(T &);
    explicit Lazy(Builder build) : build_(build) {}
    Lazy(const Lazy &) = delete;
    Lazy &operator=(const Lazy &) = delete;
    ~Lazy() { delete value_.load(std::memory_order_relaxed); }

    const T &Get() const {
        if (const T *value = value_.load(std::memory_order_acquire)) [[likely]]
            return *value;
        return Build();
    }
    operator const T &() const { return Get(); }
    auto operator[](std::size_t i) const { return Get()[i]; }

  private:
    [[gnu::noinline]] const T &Build() const {
        std::lock_guard lock(mutex_);
        if (const T *value = value_.load(std::memory_order_relaxed))
            return *value;
        auto value = std::make_unique<T>();
        build_(*value);
        value_.store(value.get(), std::memory_order_release);
        return *value.release();
    }

    Builder build_;
    mutable std::mutex mutex_;
    mutable std::atomic<const T *> value_{nullptr};
};

// Lookup indexes built from the tables, each on first use. The row indexes give, for every code
// unit, exactly the row that the table's own lookup rule would find (first match, last for the
// Arabic table); the maps derived from them are what the converters read.
struct Indexes {
    Lazy<UnitMap> upper{BuildUpper}, lower{BuildLower};
    Lazy<RowIndex> tifinaghLatinRow{BuildTifinaghLatinRow}, latinTifinaghRow{BuildLatinTifinaghRow},
        latinArabicRow{BuildLatinArabicRow}, tifinaghArabicRow{BuildTifinaghArabicRow};
    Lazy<RowIndex> variantRow{BuildVariantRow}, arabicRow{BuildArabicRow};

    // 0: no row; kRule*: a letter with its own rule
    Lazy<UnitMap> latinTifinagh{BuildLatinTifinagh}, kavroTifinagh{BuildKavroTifinagh};
    Lazy<UnitMap> latinArabic{BuildLatinArabic};
    Lazy<UnitMap> tifinaghArabic{BuildTifinaghArabic};
    // a unit without a row maps to itself
    Lazy<UnitMap> tifinaghLatin{BuildTifinaghLatin}, tifinaghKavro{BuildTifinaghKavro};
    Lazy<UnitMap> arabicChar{BuildArabicChar}; // MapArabicChar; 0 drops the character
    // Latin normalisation; 0 for a unit other than U+0000 marks a variant with a two-unit
    // standard form, found through variantRow.
    Lazy<UnitMap> latinLatin{BuildLatinLatin}, latinKavro{BuildLatinKavro},
        kavroLatin{BuildKavroLatin};
    Lazy<std::array<char16_t, 128>> kavroArabic{BuildKavroArabic}; // the Kavro letters are ASCII
    Lazy<std::array<unsigned char, kUnits>> latinClass{BuildLatinClass};
    Lazy<std::uint64_t> tifinaghLetters{BuildTifinaghLetters}; // bit k: U+2D30 + k is a letter

    static void BuildUpper(UnitMap &m) {
        for (std::size_t c = 0; c < kUnits; ++c)
            m[c] = unicode::SimpleUpper(static_cast<char16_t>(c));
    }
    static void BuildLower(UnitMap &m) {
        for (std::size_t c = 0; c < kUnits; ++c)
            m[c] = unicode::SimpleLower(static_cast<char16_t>(c));
    }
    static void BuildTifinaghLatinRow(RowIndex &i) { IndexExact(TifinaghLatinMap, i); }
    static void BuildLatinTifinaghRow(RowIndex &i) { IndexCaseless(LatinTifinaghMap, i); }
    static void BuildLatinArabicRow(RowIndex &i) { IndexCaseless(LatinArabicMap, i); }
    static void BuildTifinaghArabicRow(RowIndex &i) { IndexCaseless(TifinaghArabicMap, i); }
    static void BuildVariantRow(RowIndex &index) {
        index.fill(0);
        for (std::size_t r = LatinVariantPairs.size(); r-- > 0;)
            index[LatinVariantPairs[r].Variant[0]] = static_cast<std::uint16_t>(r + 1);
    }
    static void BuildArabicRow(RowIndex &index) {
        index.fill(0);
        for (std::size_t r = 0; r < ArabicTifinaghMap.size(); ++r) // the last match wins
            index[static_cast<char16_t>(ArabicTifinaghMap[r].ArabicChar)] =
                static_cast<std::uint16_t>(r + 1);
    }

    // The letters with rules of their own are tested before the table.
    static void BuildLatinTifinagh(UnitMap &m);
    static void BuildKavroTifinagh(UnitMap &m);
    static void BuildLatinArabic(UnitMap &m);
    static void BuildTifinaghArabic(UnitMap &m);
    static void BuildTifinaghLatin(UnitMap &m);
    static void BuildTifinaghKavro(UnitMap &m);
    static void BuildArabicChar(UnitMap &m);
    static void BuildLatinLatin(UnitMap &m);
    static void BuildLatinKavro(UnitMap &m);
    static void BuildKavroLatin(UnitMap &m);
    static void BuildKavroArabic(std::array<char16_t, 128> &m) {
        m.fill(0);
        for (const auto &k : kKavro)
            m[k.kavro] = k.arabic;
    }
    static void BuildLatinClass(std::array<unsigned char, kUnits> &m);
    static void BuildTifinaghLetters(std::uint64_t &bits) {
        bits = 0;
        for (std::size_t r = 1; r <= 31; ++r)
            bits |= std::uint64_t{1} << (TifinaghArabicMap[r].KeyChar - 0x2D30);
    }

    template <std::size_t N>
    static char16_t Output(const std::array<LetterPair, N> &table, std::uint16_t row) {
        return row ? table[row - 1].OutputChar : u'\0';
    }

    template <std::size_t N>
    static void IndexExact(const std::array<LetterPair, N> &table, RowIndex &index) {
        index.fill(0);
        for (std::size_t r = N; r-- > 0;)
            index[table[r].KeyChar] = static_cast<std::uint16_t>(r + 1);
    }

    // The first row whose upper-cased key equals the unit's upper case.
    template <std::size_t N>
    static void IndexCaseless(const std::array<LetterPair, N> &table, RowIndex &index);

    struct KavroLetter {
        char16_t kavro, latin, tifinagh, arabic;
    };
    static constexpr std::array<KavroLetter, 7> kKavro{{
        {u'D', u'\u1E0D', u'\u2D39', u'\u0636'}, // dad, where LatinToArabic writes zah for ḍ
        {u'p', u'\u1E25', u'\u2D43', u'\u062D'},
        {u'o', u'\u025B', u'\u2D44', u'\u0639'},
        {u'v', u'\u0263', u'\u2D56', u'\u063A'},
        {u'S', u'\u1E63', u'\u2D5A', u'\u0635'},
        {u'T', u'\u1E6D', u'\u2D5F', u'\u0637'},
        {u'Z', u'\u1E93', u'\u2D65', u'\u0698'},
    }};
};

const Indexes &Idx() {
    static const Indexes indexes;
    return indexes;
}

template <std::size_t N>
void Indexes::IndexCaseless(const std::array<LetterPair, N> &table, RowIndex &index) {
    const UnitMap &upper = Idx().upper;
    auto byUpper = std::make_unique<RowIndex>();
    byUpper->fill(0);
    for (std::size_t r = N; r-- > 0;)
        (*byUpper)[upper[table[r].KeyChar]] = static_cast<std::uint16_t>(r + 1);
    for (std::size_t c = 0; c < kUnits; ++c)
        index[c] = (*byUpper)[upper[c]];
}

void Indexes::BuildLatinTifinagh(UnitMap &m) {
    const Indexes &ix = Idx();
    const RowIndex &rows = ix.latinTifinaghRow;
    const UnitMap &upper = ix.upper;
    for (std::size_t c = 0; c < kUnits; ++c) {
        m[c] = Output(LatinTifinaghMap, rows[c]);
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
    for (const auto &k : kKavro)
        m[k.kavro] = k.tifinagh;
}

void Indexes::BuildLatinArabic(UnitMap &m) {
    const Indexes &ix = Idx();
    const RowIndex &rows = ix.latinArabicRow;
    const UnitMap &upper = ix.upper;
    for (std::size_t c = 0; c < kUnits; ++c) {
        m[c] = Output(LatinArabicMap, rows[c]);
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
        m[c] = Output(TifinaghArabicMap, rows[c]);
}

void Indexes::BuildTifinaghLatin(UnitMap &m) {
    const RowIndex &rows = Idx().tifinaghLatinRow;
    for (std::size_t c = 0; c < kUnits; ++c)
        m[c] = rows[c] ? Output(TifinaghLatinMap, rows[c]) : static_cast<char16_t>(c);
}

void Indexes::BuildTifinaghKavro(UnitMap &m) {
    m = Idx().tifinaghLatin;
    for (const auto &k : kKavro)
        m[k.tifinagh] = k.kavro;
}

void Indexes::BuildArabicChar(UnitMap &m) {
    const RowIndex &rows = Idx().arabicRow;
    for (std::size_t c = 0; c < kUnits; ++c) {
        const char16_t unit = static_cast<char16_t>(c);
        if (const std::uint16_t row = rows[c])
            m[c] = static_cast<char16_t>(ArabicTifinaghMap[row - 1].MainForm & 0xFFFF);
        else
            m[c] = unit == u'/' ? u'\\' : unit == u'\\' ? u'/' : unit;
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
            row ? LatinVariantPairs[row - 1].Standard : std::u16string_view();
        m[c] = !row ? static_cast<char16_t>(c) : standard.size() == 1 ? standard[0] : u'\0';
    }
}

void Indexes::BuildLatinKavro(UnitMap &m) {
    m = Idx().latinLatin;
    for (const auto &k : kKavro)
        m[k.latin] = k.kavro;
}

void Indexes::BuildKavroLatin(UnitMap &m) {
    m = Idx().latinLatin;
    for (const auto &k : kKavro)
        m[k.kavro] = k.latin;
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

// A string of n units whose contents the caller overwrites.
std::u16string Sized(std::size_t n) {
    return std::u16string(n, u'\0');
}

// ---- The extended letter set ----

// What a converter of the extended set must do about a unit before converting it.
enum Care : unsigned char {
    kCareMark = 2,   // a mark that normalisation leaves alone unless another one is next to it
    kCareAlways = 4, // normalisation may change it, or it may be part of a mail address
};

// Units that every web address holds one of: the colon of "://", or the w and the dot of
// "www.". And, per map, a unit that the map changes.
constexpr std::uint32_t kHasColon = 1u << 24, kHasW = 1u << 25, kHasDot = 1u << 26;
constexpr std::uint32_t kChanges = 1u << 27;
// In the Latin normalisation's maps: a variant written as two units.
constexpr std::uint32_t kTwoUnits = 1u << 28;

// A map of the extended set: full gives every unit's value; in flagged, the low 16 bits of an
// entry are the value and the high bits the unit's Care, so that one lookup gives both.
struct CarefulMap {
    UnitMap full{};
    std::array<std::uint32_t, kUnits> flagged{};
};

// The extended set's indexes, built from its rows and the classic indexes on first use.
struct ExtendedIndexes {
    std::array<unsigned char, kUnits> care{};
    std::array<std::uint32_t, kUnits> flags{}; // the high halves of the flagged maps
    // Capitals read as small letters; Kavro keeps its capital letters.
    UnitMap latinFold{}, kavroFold{};
    CarefulMap latinTifinagh, kavroTifinagh, latinArabic, tifinaghArabic;
    CarefulMap tifinaghLatin, tifinaghKavro, latinLatin, latinKavro, kavroLatin;
    UnitMap arabicChar{};
    RowIndex variantRow{};
    std::array<char16_t, 128> kavroArabic{};
    std::uint64_t tifinaghLetters = 0;

    ExtendedIndexes() {
        // The classic maps that the extended ones start from, each built here if not yet.
        const Indexes &ix = Idx();
        const UnitMap &upper = ix.upper, &lower = ix.lower;
        const UnitMap &classicTifinaghLatin = ix.tifinaghLatin;
        const UnitMap &classicTifinaghArabic = ix.tifinaghArabic;
        const UnitMap &classicArabicChar = ix.arabicChar;
        auto isKavroCapital = [](char16_t c) {
            for (const auto &k : ExtendedKavroLetters)
                if (k.Kavro == c && c >= u'A' && c <= u'Z')
                    return true;
            return false;
        };
        for (std::size_t c = 0; c < kUnits; ++c) {
            const auto unit = static_cast<char16_t>(c);
            const unicode::NormalForm form = unicode::NormalFormOf(unit);
            care[c] = form == unicode::NormalForm::StableAlone                 ? kCareMark
                      : form == unicode::NormalForm::MayChange || unit == u'@' ? kCareAlways
                                                                               : 0;
            flags[c] = Flags(unit, care[c]);
            latinFold[c] = lower[c];
            kavroFold[c] = isKavroCapital(unit) ? unit : lower[c];
        }
        for (std::size_t r = ExtendedLatinVariantPairs.size(); r-- > 0;)
            variantRow[ExtendedLatinVariantPairs[r].Variant[0]] = static_cast<std::uint16_t>(r + 1);
        for (const auto &row : ExtendedTifinaghLatinRows)
            tifinaghLetters |= std::uint64_t{1} << (row.KeyChar - 0x2D30);
        tifinaghLetters |= ix.tifinaghLetters;

        for (std::size_t c = 0; c < kUnits; ++c) {
            const auto unit = static_cast<char16_t>(c);
            const char16_t latin = latinFold[c], kavro = kavroFold[c];
            latinTifinagh.full[c] =
                LatinValue(latin, ExtendedLatinTifinaghRows, ix.latinTifinagh, false);
            // No Kavro letter has a rule of its own, so they can come first.
            kavroTifinagh.full[c] = KavroLetterOf(kavro, &KavroLetter::Tifinagh);
            if (!kavroTifinagh.full[c])
                kavroTifinagh.full[c] =
                    LatinValue(kavro, ExtendedLatinTifinaghRows, ix.latinTifinagh, false);
            latinArabic.full[c] = LatinValue(latin, ExtendedLatinArabicRows, ix.latinArabic, true);
            if (c < 128)
                kavroArabic[c] = KavroLetterOf(kavro, &KavroLetter::Arabic);

            tifinaghLatin.full[c] = Exact(ExtendedTifinaghLatinRows, unit, classicTifinaghLatin[c]);
            tifinaghKavro.full[c] = tifinaghLatin.full[c];
            tifinaghArabic.full[c] = unit == u'\u2D5E' ? kRuleTc // yach: two letters
                                                       : Exact(ExtendedTifinaghArabicRows, unit,
                                                               classicTifinaghArabic[c]);
            arabicChar[c] = Exact(ExtendedArabicTifinaghRows, unit, classicArabicChar[c]);

            const std::uint16_t row = variantRow[c];
            const std::u16string_view standard =
                row ? ExtendedLatinVariantPairs[row - 1].Standard : std::u16string_view();
            latinLatin.full[c] = !row ? unit : standard.size() == 1 ? standard[0] : u'\0';
        }
        latinKavro.full = latinLatin.full;
        kavroLatin.full = latinLatin.full;
        for (const auto &k : ExtendedKavroLetters) {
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
        for (CarefulMap *m :
             {&latinTifinagh, &kavroTifinagh, &latinArabic, &tifinaghArabic, &tifinaghLatin,
              &tifinaghKavro, &latinLatin, &latinKavro, &kavroLatin}) {
            for (std::size_t c = 0; c < kUnits; ++c) {
                const bool changes = m->full[c] != static_cast<char16_t>(c);
                const bool twoUnits = m->full[c] == 0 && c != 0 && variantRow[c];
                m->flagged[c] =
                    m->full[c] | flags[c] | (changes ? kChanges : 0) | (twoUnits ? kTwoUnits : 0);
            }
        }
    }

    // The high half of a flagged entry: the unit's Care, and whether it is h or w (either
    // case), which a web address needs ("ht" of http, "ww" of www).
    static std::uint32_t Flags(char16_t unit, unsigned char care) {
        std::uint32_t f = std::uint32_t{care} << 16;
        if (unit == u':')
            f |= kHasColon;
        if (unit == u'w' || unit == u'W')
            f |= kHasW;
        if (unit == u'.')
            f |= kHasDot;
        return f;
    }

    // A Latin letter of the extended set: its own rules first, then its rows, then the classic
    // table's; 0 when none has it.
    template <std::size_t N>
    static char16_t LatinValue(char16_t c, const std::array<LetterPair, N> &rows,
                               const UnitMap &classic, bool toArabic) {
        const UnitMap &upper = Idx().upper;
        switch (upper[c]) {
        case u'E':
            if (!toArabic)
                return kRuleE;
            break;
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

    template <std::size_t N>
    static char16_t Exact(const std::array<LetterPair, N> &rows, char16_t c, char16_t otherwise) {
        for (const auto &row : rows)
            if (row.KeyChar == c)
                return row.OutputChar;
        return otherwise;
    }

    static char16_t KavroLetterOf(char16_t c, char16_t KavroLetter::*field) {
        for (const auto &k : ExtendedKavroLetters)
            if (k.Kavro == c)
                return k.*field;
        return 0;
    }
};

const ExtendedIndexes *BuildExtended() {
    return new ExtendedIndexes();
}
// Built on first use and kept for the run, as the classic indexes are.
inline const ExtendedIndexes &Ext() {
    static const ExtendedIndexes *const indexes = BuildExtended();
    return *indexes;
}

// Learns whether a line needs the careful way: a unit that normalisation may change, two marks
// side by side (which it may reorder), or a web address. The converters only gather the Care
// bits of every unit (the high half of their map entries); the few lines that hold such a bit
// are looked at closer afterwards.
class CareScan {
  public:
    void Add(std::uint32_t entry) { bits_ |= entry; }
    [[nodiscard]] bool Holds(std::uint32_t flag) const { return (bits_ & flag) != 0; }
    [[nodiscard]] bool Needed(std::u16string_view text) const {
        const unsigned bits = bits_ >> 16;
        if (bits & kCareAlways)
            return true;
        if (bits & kCareMark) {
            const auto &care = Ext().care;
            for (std::size_t i = 1; i < text.size(); ++i)
                if (care[text[i - 1]] & care[text[i]] & kCareMark)
                    return true;
        }
        // A map that changes no unit of the line leaves any address in it as it is.
        const bool colon = bits_ & kHasColon,
                   www = (bits_ & (kHasW | kHasDot)) == (kHasW | kHasDot);
        if ((bits_ & kChanges) && (colon || www) && MayHoldWebAddress(text, colon, www)) {
            for (std::size_t i = 0; i < text.size(); ++i)
                if ((i == 0 || detail::IsAddressSeparator(text[i - 1])) &&
                    detail::StartsWebAddress(text, i))
                    return true;
        }
        return false;
    }

  private:
    // Whether ":/" (of "://") or "w." (of "www.", in either case) stands anywhere; eight
    // pairs at a time, the last eight overlapping the ones before, so that a line of any
    // length takes no unit-by-unit tail.
    static bool MayHoldWebAddress(std::u16string_view text, bool colon, bool www) {
        const std::size_t n = text.size();
        if (n < 9) {
            bool found = false;
            for (std::size_t i = 1; i < n; ++i) {
                const char16_t a = text[i - 1], b = text[i];
                found |=
                    (colon && a == u':' && b == u'/') || (www && (a | 0x20) == u'w' && b == u'.');
            }
            return found;
        }
        using Units = std::uint16_t __attribute__((vector_size(16)));
        using Mask = std::int16_t __attribute__((vector_size(16)));
        auto load = [&text](std::size_t i) {
            Units v;
            std::memcpy(&v, text.data() + i, sizeof v);
            return v;
        };
        Mask found{};
        auto run = [&](auto pairs) {
            for (std::size_t i = 0; i + 9 <= n; i += 8)
                found |= pairs(load(i), load(i + 1));
            found |= pairs(load(n - 9), load(n - 8));
        };
        // Every unit of the line against vectors of one unit each: clang 14 fails on a vector
        // compared with a char16_t.
        const auto all = [](char16_t c) { return Units{} + static_cast<std::uint16_t>(c); };
        const Units colons = all(u':'), slashes = all(u'/'), ws = all(u'w'), dots = all(u'.');
        const Units caseBit = all(0x20);
        auto slash = [&](Units a, Units b) { return Mask((a == colons) & (b == slashes)); };
        auto dot = [&](Units a, Units b) { return Mask(((a | caseBit) == ws) & (b == dots)); };
        if (colon && www)
            run([&](Units a, Units b) { return slash(a, b) | dot(a, b); });
        else if (colon)
            run(slash);
        else
            run(dot);
        std::uint64_t lanes[2];
        std::memcpy(lanes, &found, sizeof lanes);
        return (lanes[0] | lanes[1]) != 0;
    }

    std::uint32_t bits_ = 0;
};

using Converter = std::u16string (*)(std::u16string_view);

// A converter in the form of ConvertLineTo: it writes the line at the place it is given, which
// has room for MaxLength(n) units, and returns the end of what it wrote. The classic set's
// converters, and those of the extended set on text that has been through the careful way,
// never write more.
using ConverterTo = char16_t *(*)(std::u16string_view, char16_t *);
constexpr std::size_t MaxLength(std::size_t n) {
    return 2 * n + 1;
}

// The careful way of the extended set, for a line with an address or with letters that
// normalisation may change: the addresses are copied, and the text between them is normalised
// and converted piece by piece. Every piece but the first begins at a separator, where no rule
// of the converters looks back. Normalisation can lengthen the text many times over, so the
// result has no bound that a caller could reserve beforehand.
std::u16string Careful(std::u16string_view text, Converter convertNormalised) {
    std::u16string out;
    std::size_t pos = 0;
    for (const auto &[begin, end] : detail::FindAddresses(text)) {
        out += convertNormalised(unicode::NormalizeForExtended(text.substr(pos, begin - pos)));
        out.append(text.substr(begin, end - begin));
        pos = end;
    }
    out += convertNormalised(unicode::NormalizeForExtended(text.substr(pos)));
    return out;
}

char16_t *MapUnitsTo(std::u16string_view text, const UnitMap &map, char16_t *__restrict o) {
    for (char16_t c : text)
        *o++ = map[c];
    return o;
}

std::u16string MapUnits(std::u16string_view text, const UnitMap &map) {
    std::u16string out = Sized(text.size());
    MapUnitsTo(text, map, out.data());
    return out;
}

// The extended set's one-for-one maps; Normalised: the text has been through the careful way.
template <CarefulMap ExtendedIndexes::*Map, bool Normalised>
std::u16string MapUnitsExtended(std::u16string_view text) {
    const CarefulMap &map = Ext().*Map;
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
    if (scan.Needed(text))
        return Careful(text, MapUnitsExtended<Map, true>);
    return out;
}

// Extended: the extended set's letters, with capitals compared as their small letters.
// Normalised: the text has been through the careful way. Writes at most two units for each
// one; nullptr when the extended set's line needs the careful way.
template <bool Kavro, bool Extended = false, bool Normalised = false>
[[gnu::always_inline]] inline char16_t *LatinToTifinaghTo(std::u16string_view text,
                                                          char16_t *__restrict o) {
    const Indexes &ix = Idx();
    const ExtendedIndexes *x = Extended ? &Ext() : nullptr;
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
        if (v > kRuleDz) {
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
    if (Extended && !Normalised && scan.Needed(text))
        return nullptr;
    return o;
}

template <bool Kavro, bool Extended = false, bool Normalised = false>
[[gnu::always_inline]] inline std::u16string LatinToTifinaghImpl(std::u16string_view text) {
    std::u16string out = Sized(2 * text.size());
    char16_t *const end = LatinToTifinaghTo<Kavro, Extended, Normalised>(text, out.data());
    if constexpr (Extended && !Normalised)
        if (!end)
            return Careful(text, LatinToTifinaghImpl<Kavro, true, true>);
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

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
            *begin = u'\u0626';
            break;
        case u'U':
            *begin = u'\u0624';
            break;
        case u'O': // the extended set reads Latin o as u
            if (Extended && !Kavro)
                *begin = u'\u0624';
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
            for (char16_t s : LatinVariantPairs[variantRow[c] - 1].Standard)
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

template <CarefulMap ExtendedIndexes::*Map, bool Normalised>
std::u16string NormaliseLatinExtended(std::u16string_view text) {
    const ExtendedIndexes &x = Ext();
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
        if (scan.Needed(text))
            return Careful(text, NormaliseLatinExtended<Map, true>);
        if (!scan.Holds(kTwoUnits))
            return out;
    }
    std::u16string out = Sized(2 * text.size());
    char16_t *o = out.data();
    for (char16_t c : text) {
        if (const char16_t v = map.full[c]; v != 0 || c == 0) {
            *o++ = v;
        } else {
            for (char16_t s : ExtendedLatinVariantPairs[x.variantRow[c] - 1].Standard)
                *o++ = s;
        }
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

// ---- Arabic to Tifinagh ----

char16_t MainOf(char16_t c) {
    return c == kAlef ? kYa : c == kWaw ? kYaw : kYay;
}
char16_t VowelOf(char16_t c) {
    return c == kAlef ? kYa : c == kWaw ? kYu : kYi;
}

// run: alef, waw and yeh only, with at least one alef; atWordStart: the run begins the word.
char16_t *AlefRunToTifinagh(std::u16string_view run, bool atWordStart, char16_t *o) {
    // Whole runs with a fixed reading, wherever they stand.
    static constexpr std::pair<std::u16string_view, std::u16string_view> kFixed[] = {
        {u"\u0627\u064A", u"\u2D30\u2D62"},
        {u"\u0627\u0648", u"\u2D30\u2D61"},
        {u"\u064A\u0627", u"\u2D62\u2D30"},
        {u"\u0648\u064A\u064A\u0627", u"\u2D61\u2D49\u2D62\u2D30"},
    };
    if (run.size() <= 4)
        for (const auto &[fixedRun, piece] : kFixed)
            if (run == fixedRun)
                return std::copy(piece.begin(), piece.end(), o);
    std::size_t from = 0;
    const std::size_t n = run.size();
    if (atWordStart && n >= 2 && run[0] == kAlef) {
        if (run[1] == kWaw) {
            *o++ = MainOf(run[0]);
            *o++ = MainOf(run[1]);
            if (n >= 3)
                *o++ = VowelOf(run[2]);
            from = n >= 3 ? 3 : 2;
        } else if (n == 2) {
            *o++ = MainOf(run[0]);
            *o++ = VowelOf(run[1]);
            from = 2;
        } else if (run[2] == kYeh || run[2] == kWaw) {
            *o++ = MainOf(run[0]);
            *o++ = MainOf(run[1]);
            *o++ = VowelOf(run[2]);
            from = 3;
        }
    }
    if (!atWordStart && run[0] == kYeh) {
        *o++ = kYi;
        from = 1;
    }
    for (std::size_t j = from; j < n; ++j)
        *o++ = MainOf(run[j]);
    return o;
}

// run: waw and yeh only. Each letter after the first reads as a consonant after a vowel and
// as a vowel otherwise; only the run's own output counts.
char16_t *WawYehRunToTifinagh(std::u16string_view run, bool atWordStart, char16_t *o) {
    char16_t *const start = o;
    std::size_t from = 0;
    if (atWordStart) {
        constexpr std::u16string_view kYehWawYeh = u"\u064A\u0648\u064A",
                                      kReading = u"\u2D62\u2D61\u2D49";
        if (run == kYehWawYeh)
            return std::copy(kReading.begin(), kReading.end(), o);
        *o++ = MainOf(run[0]);
        if (run.size() == 1)
            return o;
        *o++ = VowelOf(run[1]);
        from = 2;
    }
    for (std::size_t j = from; j < run.size(); ++j) {
        const bool afterVowel = o != start && IsTifinaghVowel(o[-1]);
        *o++ = afterVowel ? MainOf(run[j]) : VowelOf(run[j]);
    }
    return o;
}

// Resolves the doubled-letter rule while copying [from, to) to o. The rule finds the first pair
// of equal neighbours (looking through one "*"), deletes or inserts, and scans again from the
// start; since a change can only create a pair at or after its own place, an output kept free
// of pairs gives the same result in one pass. Returns the new end of the output.
char16_t *ResolveDoubledLetters(const char16_t *from, const char16_t *to, char16_t *o) {
    char16_t *const base = o;
    char16_t pending[4]; // handed back for another look, last in first out
    int waiting = 0;
    while (from != to || waiting) {
        const char16_t c = waiting ? pending[--waiting] : *from++;
        if (o != base) {
            const char16_t before = o[-1];
            const char16_t prev = (before == kMarker && o - base >= 2) ? o[-2] : before;
            // Only Tifinagh letters pair up: digits, punctuation and Latin words stay as typed.
            if (c == prev && IsTifinaghBlock(c) && c != kYay && c != kYaw) {
                if (c == kYey)
                    continue; // a pair of yey loses its second yey
                if (before == kYa || before == kYi || before == kYu) {
                    --o; // a pair of full vowels loses its first vowel
                    pending[waiting++] = c;
                } else {
                    pending[waiting++] = c;
                    pending[waiting++] = kYey; // goes between the two
                }
                continue;
            }
        }
        *o++ = c;
    }
    return o;
}

// Converts one word (no spaces, CR or LF; not empty) to Tifinagh at o, mapping every other
// character by charMap. The word is changed in place; stage has room for as many units as the
// word. Returns the new end of the output.
char16_t *ArabicWordToTifinagh(char16_t *word, std::size_t n, char16_t *stage, char16_t *o,
                               const UnitMap &charMap) {
    if (char16_t &last = word[n - 1]; last == u'\u0629' || last == u'\u0647' || last == u'\u0649')
        last = kAlef;
    if (word[0] == u'\u0622' || word[0] == u'\u0621')
        word[0] = kAlefHamzaAbove;

    char16_t *s = stage;
    bool shaddaMet = false, markers = false;
    for (std::size_t i = 0; i < n;) {
        const char16_t c = word[i];
        if (IsArabicLongVowel(c)) {
            std::size_t end = i + 1;
            bool hasAlef = c == kAlef;
            while (end < n && IsArabicLongVowel(word[end]))
                hasAlef |= word[end++] == kAlef;
            const std::u16string_view run(word + i, end - i);
            s = hasAlef ? AlefRunToTifinagh(run, i == 0, s) : WawYehRunToTifinagh(run, i == 0, s);
            i = end;
            // A vowel mark after the run makes its final vowel a semivowel, and is consumed.
            if (i < n && IsShortVowelMark(word[i])) {
                if (s[-1] == kYu) {
                    s[-1] = kYaw;
                    ++i;
                } else if (s[-1] == kYi) {
                    s[-1] = kYay;
                    ++i;
                }
            }
            continue;
        }
        char16_t cur;
        if (c == kShadda) {
            cur = i > 0 ? kMarker : kShadda;
            shaddaMet = true;
        } else {
            cur = charMap[c];
        }
        ++i;
        if (cur == 0)
            continue;
        // Before any shadda, a vowel that repeats the last output is dropped.
        if (!shaddaMet && s != stage && s[-1] == cur && IsTifinaghVowel(cur))
            continue;
        markers |= cur == kMarker;
        *s++ = cur;
    }

    char16_t *const begin = o;
    o = ResolveDoubledLetters(stage, s, o);
    // A marker copies the letter before it; one that begins the word stays as the user's "*".
    if (markers) {
        for (char16_t *p = begin + 1; p < o; ++p) {
            if (*p != kMarker)
                continue;
            if (p[-1] == kYu)
                p[-1] = kYaw;
            else if (p[-1] == kYi)
                p[-1] = kYay;
            *p = p[-1];
        }
    }
    return o;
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
            *o++ = c == kYa ? kAlefHamzaAbove : c == kYi ? u'\u0626' : u'\u0624';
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

// Appends the converted word at [from, from + n) of word, mapping the result by after. The
// addresses in it (between tabs) are copied from source, the text as it stood before the
// letters were read, with the tabs next to them; the rest on either side is converted as words
// of their own.
char16_t *ConvertWord(char16_t *word, std::size_t from, std::size_t n, const char16_t *source,
                      std::span<const detail::Span> &addresses, char16_t *stage, char16_t *o,
                      const UnitMap &charMap, const UnitMap *after) {
    auto convert = [&](std::size_t begin, std::size_t end) {
        if (end <= begin)
            return;
        char16_t *const start = o;
        o = ArabicWordToTifinagh(word + begin, end - begin, stage, o, charMap);
        if (after)
            for (char16_t *p = start; p < o; ++p)
                *p = (*after)[*p];
    };
    const std::size_t to = from + n;
    while (!addresses.empty() && addresses.front().end <= from)
        addresses = addresses.subspan(1);
    std::size_t pos = from;
    while (!addresses.empty() && addresses.front().begin < to) {
        const auto [begin, end] = addresses.front();
        addresses = addresses.subspan(1);
        const std::size_t cut = begin > pos ? begin - 1 : begin; // the tab before it
        convert(pos, cut);
        o = std::copy(source + cut, source + end, o);
        pos = end;
        if (pos < to)
            *o++ = source[pos++]; // the tab after it
    }
    convert(pos, to);
    return o;
}

// Working memory of ArabicToTifinaghTo, kept from line to line on each thread; a long line's is
// given back afterwards.
struct ArabicScratch {
    static constexpr std::size_t kKeep = 1 << 16;
    std::unique_ptr<char16_t[]> units;
    std::size_t size = 0;
    char16_t *Reserve(std::size_t n) {
        if (n > size) {
            units.reset(new char16_t[n]); // left unset: every unit is written before it is read
            size = n;
        }
        return units.get();
    }
    void Trim() {
        if (size > kKeep) {
            units.reset();
            size = 0;
        }
    }
};

// Extended: the extended set, on text that needs no careful way or has been through it
// (Normalised), in which case addresses holds its addresses. after maps the converted words
// (Tifinagh to Latin or Kavro). A word's output is at most twice its length (a yey between each
// pair), plus the spaces and the one before the last word: MaxLength units in all.
template <bool Extended = false, bool Normalised = false>
char16_t *ArabicToTifinaghTo(std::u16string_view text, char16_t *const result, const UnitMap *after,
                             std::span<const detail::Span> addresses = {}) {
    if (text.empty())
        return result;
    const UnitMap &charMap = Extended ? Ext().arabicChar : Idx().arabicChar.Get();
    const std::size_t n = text.size();
    thread_local ArabicScratch scratch;
    char16_t *const word = scratch.Reserve(2 * n); // its units stand where they stand in text
    char16_t *const stage = word + n;
    char16_t *o = result;
    std::size_t length = 0, start = 0;
    bool visible = false; // the word holds a unit above U+0020
    auto flush = [&] {
        if (Normalised && !addresses.empty()) {
            o = ConvertWord(word, start, length, text.data(), addresses, stage, o, charMap, after);
        } else {
            char16_t *const begin = o;
            o = ArabicWordToTifinagh(word + start, length, stage, o, charMap);
            if (after)
                for (char16_t *p = begin; p < o; ++p)
                    *p = (*after)[*p];
        }
    };
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c == u' ')
            *o++ = u' ';
        if (IsWordBreak(c)) {
            if (visible)
                flush();
            length = 0;
            visible = false;
        } else {
            if (length == 0)
                start = i;
            // Every rule reads alef with hamza above as alef, and the extended set Farsi yeh as
            // yeh.
            word[i] = c == kAlefHamzaAbove ? kAlef : (Extended && c == u'\u06CC') ? kYeh : c;
            ++length;
            visible |= c > u' ';
        }
    }
    if (length > 0) {
        *o++ = u' ';
        flush();
    }
    scratch.Trim();
    if (text[0] != u' ') {
        const char16_t *first = std::find_if(result, o, [](char16_t c) { return c > u' '; });
        if (first != result) {
            std::copy(first, static_cast<const char16_t *>(o), result);
            o -= first - result;
        }
    }
    return o;
}

template <bool Extended = false, bool Normalised = false>
std::u16string ArabicToTifinaghImpl(std::u16string_view text, const UnitMap *after,
                                    std::span<const detail::Span> addresses = {}) {
    if (text.empty())
        return {};
    if constexpr (Extended && !Normalised) {
        const ExtendedIndexes &x = Ext();
        CareScan scan;
        for (char16_t c : text)
            scan.Add(x.flags[c] | kChanges); // it reads every word
        if (scan.Needed(text)) {
            std::u16string normalised;
            std::vector<detail::Span> spans;
            std::size_t pos = 0;
            for (const auto &[begin, end] : detail::FindAddresses(text)) {
                normalised += unicode::NormalizeForExtended(text.substr(pos, begin - pos));
                spans.push_back({normalised.size(), normalised.size() + (end - begin)});
                normalised.append(text.substr(begin, end - begin));
                pos = end;
            }
            normalised += unicode::NormalizeForExtended(text.substr(pos));
            return ArabicToTifinaghImpl<true, true>(normalised, after, spans);
        }
    }
    std::u16string result = Sized(MaxLength(text.size()));
    result.resize(static_cast<std::size_t>(
        ArabicToTifinaghTo<Extended, Normalised>(text, result.data(), after, addresses) -
        result.data()));
    return result;
}

} // namespace

std::optional<ArabicTifinaghRow> LookupArabicRow(char16_t c) noexcept {
    if (const std::uint16_t row = Idx().arabicRow[c])
        return ArabicTifinaghMap[row - 1];
    return std::nullopt;
}

bool IsShortVowelMark(char16_t c) noexcept {
    return c == u'\u064E' || c == u'\u064F' || c == u'\u0650' || c == kSukun;
}
bool IsArabicLongVowel(char16_t c) noexcept {
    return c == kAlef || c == kWaw || c == kYeh;
}
bool IsTifinaghVowel(char16_t c) noexcept {
    return c == kMarker || c == kYa || c == kYey || c == kYi || c == kYu || c == u'\u2D6F';
}
bool IsTifinaghFullVowel(char16_t c) noexcept {
    return c == kYa || c == kYi || c == kYu;
}
bool IsTifinaghLetter(char16_t c) noexcept {
    const unsigned k = static_cast<unsigned>(c) - 0x2D30u;
    return k < 64 && (Idx().tifinaghLetters >> k & 1);
}
bool IsWordBreak(char16_t c) noexcept {
    return c == u'\n' || c == u'\r' || c == u' ';
}
bool IsLatinVowel(char16_t c) noexcept {
    return Idx().latinClass[c] & kLatinVowel;
}
bool IsLatinSemivowel(char16_t c) noexcept {
    return Idx().latinClass[c] & kLatinSemivowel;
}

char16_t UpperChar(char16_t c) noexcept {
    return Idx().upper[c];
}
char16_t LowerChar(char16_t c) noexcept {
    return Idx().lower[c];
}
std::u16string UpperText(std::u16string_view s) {
    return MapUnits(s, Idx().upper);
}
std::u16string LowerText(std::u16string_view s) {
    return MapUnits(s, Idx().lower);
}

std::u16string LatinToTifinagh(std::u16string_view text) {
    return LatinToTifinaghImpl<false>(text);
}
std::u16string KavroToTifinagh(std::u16string_view text) {
    return LatinToTifinaghImpl<true>(text);
}
std::u16string LatinToArabic(std::u16string_view text) {
    return LatinToArabicImpl<false>(text);
}
std::u16string KavroToArabic(std::u16string_view text) {
    return LatinToArabicImpl<true>(text);
}
std::u16string LatinToLatin(std::u16string_view text) {
    return NormaliseLatin(text, Idx().latinLatin);
}
std::u16string LatinToKavro(std::u16string_view text) {
    return NormaliseLatin(text, Idx().latinKavro);
}
std::u16string KavroToLatin(std::u16string_view text) {
    return NormaliseLatin(text, Idx().kavroLatin);
}
std::u16string TifinaghToLatin(std::u16string_view text) {
    return MapUnits(text, Idx().tifinaghLatin);
}
std::u16string TifinaghToKavro(std::u16string_view text) {
    return MapUnits(text, Idx().tifinaghKavro);
}

std::u16string KavroToKavro(std::u16string_view text) {
    return std::u16string(text);
}

std::u16string TifinaghToArabic(std::u16string_view text) {
    return TifinaghToArabicImpl(text);
}
std::u16string ArabicToTifinagh(std::u16string_view text) {
    return ArabicToTifinaghImpl(text, nullptr);
}

namespace {

// Tifinagh to Latin and to Kavro map unit for unit, so they can run over the result in place.
template <Lazy<UnitMap> Indexes::*Map>
char16_t *ArabicToLatinTo(std::u16string_view text, char16_t *o) {
    char16_t *const begin = o;
    o = ArabicToTifinaghTo(text, o, nullptr);
    const UnitMap &map = Idx().*Map;
    for (char16_t *p = begin; p != o; ++p)
        *p = map[*p];
    return o;
}

template <Lazy<UnitMap> Indexes::*Map> char16_t *MapTo(std::u16string_view text, char16_t *o) {
    return MapUnitsTo(text, Idx().*Map, o);
}
template <Lazy<UnitMap> Indexes::*Map>
char16_t *NormaliseTo(std::u16string_view text, char16_t *o) {
    return NormaliseLatinTo(text, Idx().*Map, o);
}
char16_t *CopyTo(std::u16string_view text, char16_t *o) {
    return std::copy(text.begin(), text.end(), o);
}
char16_t *ArabicToTifinaghClassicTo(std::u16string_view text, char16_t *o) {
    return ArabicToTifinaghTo(text, o, nullptr);
}

// The classic set's converters in the form of ConvertLineTo, by source and target.
constexpr ConverterTo kClassicWriters[4][4] = {
    {CopyTo, ArabicToLatinTo<&Indexes::tifinaghLatin>, ArabicToTifinaghClassicTo,
     ArabicToLatinTo<&Indexes::tifinaghKavro>},
    {LatinToArabicTo<false>, NormaliseTo<&Indexes::latinLatin>, LatinToTifinaghTo<false>,
     NormaliseTo<&Indexes::latinKavro>},
    {TifinaghToArabicTo<>, MapTo<&Indexes::tifinaghLatin>, CopyTo, MapTo<&Indexes::tifinaghKavro>},
    {LatinToArabicTo<true>, NormaliseTo<&Indexes::kavroLatin>, LatinToTifinaghTo<true>, CopyTo},
};

std::u16string Written(std::u16string_view text, ConverterTo convert) {
    std::u16string out = Sized(MaxLength(text.size()));
    out.resize(static_cast<std::size_t>(convert(text, out.data()) - out.data()));
    return out;
}

} // namespace

std::u16string ArabicToLatin(std::u16string_view text) {
    return Written(text, ArabicToLatinTo<&Indexes::tifinaghLatin>);
}
std::u16string ArabicToKavro(std::u16string_view text) {
    return Written(text, ArabicToLatinTo<&Indexes::tifinaghKavro>);
}

std::size_t MaxConvertedLength(std::size_t units) noexcept {
    return MaxLength(units);
}

char16_t *ConvertLineTo(std::u16string_view line, ScriptKind source, ScriptKind target,
                        char16_t *out) {
    return LineWriterFor(source, target)(line, out);
}

LineWriter LineWriterFor(ScriptKind source, ScriptKind target) noexcept {
    const auto s = static_cast<unsigned>(source), t = static_cast<unsigned>(target);
    return s > 3 || t > 3 ? CopyTo : kClassicWriters[s][t];
}

namespace {

// Where a long line may be cut: a place where no rule of the pair's converter reads across,
// judged from the units on either side alone.

bool IsBreakOrNul(char16_t c) {
    return c == u'\n' || c == u'\r' || c == 0;
}

bool MayCutAnywhere(char16_t before, char16_t after) noexcept {
    return !IsBreakOrNul(before) && !IsBreakOrNul(after);
}

// e reads the units on both sides, č and ž the one before.
template <bool Kavro> bool MayCutLatinTifinagh(char16_t before, char16_t after) noexcept {
    const UnitMap &map = Kavro ? Idx().kavroTifinagh : Idx().latinTifinagh;
    const char16_t b = map[before], a = map[after];
    return MayCutAnywhere(before, after) && b != kRuleE && (a == 0 || a > kRuleDz);
}

// A letter doubles or joins with an equal one before it, a semivowel reads the units on both
// sides, and the line's first a, i or u takes a hamza.
bool MayCutLatinArabic(char16_t before, char16_t after) noexcept {
    const Indexes &ix = Idx();
    const std::array<unsigned char, kUnits> &latinClass = ix.latinClass;
    const char16_t first = ix.upper[after];
    return MayCutAnywhere(before, after) && before != after &&
           !((latinClass[before] | latinClass[after]) & kLatinSemivowel) && first != u'A' &&
           first != u'I' && first != u'U';
}

// A letter pairs with an equal one before it, and a full vowel reads whether a letter does.
bool MayCutTifinaghArabic(char16_t before, char16_t after) noexcept {
    const UnitMap &map = Idx().tifinaghArabic;
    const char16_t a = map[after];
    return MayCutAnywhere(before, after) &&
           (after == kYey || a == 0 || (a != map[before] && !IsTifinaghFullVowel(after)));
}

// Arabic is read word by word, and the space after a word is written before the word: the cut
// goes just before the space after a word that shows (so that the line's leading blanks are
// stripped within the first part), and the part after it begins with that space, which its
// writer drops again.
bool MayCutArabic(char16_t before, char16_t after) noexcept {
    return after == u' ' && before > u' ' && before != kShadda && before != kMarker &&
           (IsArabicLongVowel(before) || Idx().arabicChar[before] > u' ');
}

template <ConverterTo Convert> char16_t *ArabicPartTo(std::u16string_view part, char16_t *o) {
    char16_t *const end = Convert(part, o);
    if (part.empty() || part[0] != u' ' || end == o)
        return end; // not a part that a cut began
    std::copy(o + 1, end, o);
    return end - 1;
}

// From Latin, Kavro and Tifinagh every rule sees U+0000 as it sees the edge of the line, so a
// run of them may be cut anywhere inside: a stream of zero bytes is then held a part at a time
// too. Arabic is read word by word, and there the zeros go with the spaces around them.
template <LineCutTest Test> bool MayCutOrInZeros(char16_t before, char16_t after) noexcept {
    return (before == 0 && after == 0) || Test(before, after);
}

constexpr LineCutTest kCutTests[4][4] = {
    {MayCutOrInZeros<MayCutAnywhere>, MayCutArabic, MayCutArabic, MayCutArabic},
    {MayCutOrInZeros<MayCutLatinArabic>, MayCutOrInZeros<MayCutAnywhere>,
     MayCutOrInZeros<MayCutLatinTifinagh<false>>, MayCutOrInZeros<MayCutAnywhere>},
    {MayCutOrInZeros<MayCutTifinaghArabic>, MayCutOrInZeros<MayCutAnywhere>,
     MayCutOrInZeros<MayCutAnywhere>, MayCutOrInZeros<MayCutAnywhere>},
    {MayCutOrInZeros<MayCutLatinArabic>, MayCutOrInZeros<MayCutAnywhere>,
     MayCutOrInZeros<MayCutLatinTifinagh<true>>, MayCutOrInZeros<MayCutAnywhere>},
};

} // namespace

LineCutTest LineCutTestFor(ScriptKind source, ScriptKind target) noexcept {
    const auto s = static_cast<unsigned>(source), t = static_cast<unsigned>(target);
    return s > 3 || t > 3 ? MayCutOrInZeros<MayCutAnywhere> : kCutTests[s][t];
}

LineWriter PartWriterFor(ScriptKind source, ScriptKind target) noexcept {
    using enum ScriptKind;
    if (source != skArabic || target == skArabic)
        return LineWriterFor(source, target);
    switch (target) {
    case skLatin:
        return ArabicPartTo<ArabicToLatinTo<&Indexes::tifinaghLatin>>;
    case skKavro:
        return ArabicPartTo<ArabicToLatinTo<&Indexes::tifinaghKavro>>;
    default:
        return ArabicPartTo<ArabicToTifinaghClassicTo>;
    }
}

std::optional<std::vector<LetterPair>> UnitForUnitChanges(ScriptKind source, ScriptKind target) {
    using enum ScriptKind;
    if (source == target && source != skLatin)
        return std::vector<LetterPair>{};
    if (source != skTifinagh || (target != skLatin && target != skKavro))
        return std::nullopt;
    const UnitMap &map = target == skLatin ? Idx().tifinaghLatin : Idx().tifinaghKavro;
    std::vector<LetterPair> changes;
    for (std::size_t c = 0; c < kUnits; ++c)
        if (map[c] != c)
            changes.push_back({static_cast<char16_t>(c), map[c]});
    return changes;
}

namespace detail {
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

char16_t ArabicCharOf(char16_t c, LetterSet letters) noexcept {
    if (letters == LetterSet::Extended)
        return Ext().arabicChar[c == u'\u06CC' ? kYeh : c];
    return Idx().arabicChar[c];
}

char16_t LastOfLongVowelRun(std::u16string_view run, bool atWordStart) {
    if (run.empty())
        return 0;
    // A run writes one unit per letter.
    char16_t small[32];
    std::u16string large(run.size() > 32 ? run.size() : 0, u'\0');
    char16_t *const out = run.size() > 32 ? large.data() : small;
    bool hasAlef = false;
    for (char16_t c : run)
        hasAlef |= c == kAlef;
    const char16_t *end = hasAlef ? AlefRunToTifinagh(run, atWordStart, out)
                                  : WawYehRunToTifinagh(run, atWordStart, out);
    return end == out ? 0 : end[-1];
}
} // namespace detail

namespace {

using Dispatch = std::array<std::array<Converter, 4>, 4>;
std::u16string Copy(std::u16string_view s) {
    return std::u16string(s);
}

constexpr Dispatch kClassic{{
    {Copy, ArabicToLatin, ArabicToTifinagh, ArabicToKavro},
    {LatinToArabic, LatinToLatin, LatinToTifinagh, LatinToKavro},
    {TifinaghToArabic, TifinaghToLatin, Copy, TifinaghToKavro},
    {KavroToArabic, KavroToLatin, KavroToTifinagh, KavroToKavro},
}};

std::u16string ArabicToTifinaghExtended(std::u16string_view t) {
    return ArabicToTifinaghImpl<true>(t, nullptr);
}
std::u16string ArabicToLatinExtended(std::u16string_view t) {
    return ArabicToTifinaghImpl<true>(t, &Ext().tifinaghLatin.full);
}
std::u16string ArabicToKavroExtended(std::u16string_view t) {
    return ArabicToTifinaghImpl<true>(t, &Ext().tifinaghKavro.full);
}

constexpr Dispatch kExtended{{
    {Copy, ArabicToLatinExtended, ArabicToTifinaghExtended, ArabicToKavroExtended},
    {LatinToArabicImpl<false, true>, NormaliseLatinExtended<&ExtendedIndexes::latinLatin, false>,
     LatinToTifinaghImpl<false, true>, NormaliseLatinExtended<&ExtendedIndexes::latinKavro, false>},
    {TifinaghToArabicImpl<true>, MapUnitsExtended<&ExtendedIndexes::tifinaghLatin, false>, Copy,
     MapUnitsExtended<&ExtendedIndexes::tifinaghKavro, false>},
    {LatinToArabicImpl<true, true>, NormaliseLatinExtended<&ExtendedIndexes::kavroLatin, false>,
     LatinToTifinaghImpl<true, true>, KavroToKavro},
}};

Converter ConverterOf(ScriptKind source, ScriptKind target, LetterSet letters) {
    const auto s = static_cast<unsigned>(source), t = static_cast<unsigned>(target);
    if (s > 3 || t > 3)
        return Copy;
    return (letters == LetterSet::Extended ? kExtended : kClassic)[s][t];
}

std::u16string ConvertWholeTextWith(std::u16string_view text, Converter convert) {
    std::u16string result;
    result.reserve(text.size() + text.size() / 8);
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A lone CR or LF breaks the line too: inside a line, a converter could drop it (the
        // Arabic ones end a word there) or join it with another into a new CR LF.
        std::size_t end = pos;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        if (end == text.size()) {
            result += convert(text.substr(pos));
            break;
        }
        result += convert(text.substr(pos, end - pos));
        const std::size_t breakLength = text.compare(end, 2, u"\r\n") == 0 ? 2 : 1;
        // After a lone CR and a line that converted to nothing, a lone LF would join the CR
        // into one CR LF and a line would vanish; the CR becomes a CR LF of its own instead.
        if (text[end] == u'\n' && !result.empty() && result.back() == u'\r')
            result += u'\n';
        result += text.substr(end, breakLength);
        pos = end + breakLength;
    }
    return result;
}

} // namespace

std::u16string LatinToTifinagh(std::u16string_view text, LetterSet letters) {
    return letters == LetterSet::Extended ? LatinToTifinaghImpl<false, true>(text)
                                          : LatinToTifinagh(text);
}
std::u16string LatinToArabic(std::u16string_view text, LetterSet letters) {
    return letters == LetterSet::Extended ? LatinToArabicImpl<false, true>(text)
                                          : LatinToArabic(text);
}
std::u16string LatinToLatin(std::u16string_view text, LetterSet letters) {
    return letters == LetterSet::Extended
               ? NormaliseLatinExtended<&ExtendedIndexes::latinLatin, false>(text)
               : LatinToLatin(text);
}
std::u16string LatinToKavro(std::u16string_view text, LetterSet letters) {
    return letters == LetterSet::Extended
               ? NormaliseLatinExtended<&ExtendedIndexes::latinKavro, false>(text)
               : LatinToKavro(text);
}
std::u16string ArabicToTifinagh(std::u16string_view text, LetterSet letters) {
    return letters == LetterSet::Extended ? ArabicToTifinaghExtended(text) : ArabicToTifinagh(text);
}
std::u16string ArabicToLatin(std::u16string_view text, LetterSet letters) {
    return letters == LetterSet::Extended ? ArabicToLatinExtended(text) : ArabicToLatin(text);
}
std::u16string ArabicToKavro(std::u16string_view text, LetterSet letters) {
    return letters == LetterSet::Extended ? ArabicToKavroExtended(text) : ArabicToKavro(text);
}
std::u16string TifinaghToLatin(std::u16string_view text, LetterSet letters) {
    return letters == LetterSet::Extended
               ? MapUnitsExtended<&ExtendedIndexes::tifinaghLatin, false>(text)
               : TifinaghToLatin(text);
}
std::u16string TifinaghToArabic(std::u16string_view text, LetterSet letters) {
    return letters == LetterSet::Extended ? TifinaghToArabicImpl<true>(text)
                                          : TifinaghToArabic(text);
}
std::u16string TifinaghToKavro(std::u16string_view text, LetterSet letters) {
    return letters == LetterSet::Extended
               ? MapUnitsExtended<&ExtendedIndexes::tifinaghKavro, false>(text)
               : TifinaghToKavro(text);
}
std::u16string KavroToArabic(std::u16string_view text, LetterSet letters) {
    return letters == LetterSet::Extended ? LatinToArabicImpl<true, true>(text)
                                          : KavroToArabic(text);
}
std::u16string KavroToTifinagh(std::u16string_view text, LetterSet letters) {
    return letters == LetterSet::Extended ? LatinToTifinaghImpl<true, true>(text)
                                          : KavroToTifinagh(text);
}
std::u16string KavroToLatin(std::u16string_view text, LetterSet letters) {
    return letters == LetterSet::Extended
               ? NormaliseLatinExtended<&ExtendedIndexes::kavroLatin, false>(text)
               : KavroToLatin(text);
}
std::u16string KavroToKavro(std::u16string_view text, LetterSet) {
    return KavroToKavro(text);
}

std::u16string ConvertLine(std::u16string_view line, ScriptKind source, ScriptKind target) {
    return ConverterOf(source, target, LetterSet::Classic)(line);
}
std::u16string ConvertLine(std::u16string_view line, ScriptKind source, ScriptKind target,
                           LetterSet letters) {
    return ConverterOf(source, target, letters)(line);
}

std::u16string ConvertWholeText(std::u16string_view text, ScriptKind source, ScriptKind target) {
    return ConvertWholeTextWith(text, ConverterOf(source, target, LetterSet::Classic));
}
std::u16string ConvertWholeText(std::u16string_view text, ScriptKind source, ScriptKind target,
                                LetterSet letters) {
    return ConvertWholeTextWith(text, ConverterOf(source, target, letters));
}

} // namespace lumaret::engine
