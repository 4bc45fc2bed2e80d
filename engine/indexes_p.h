// SPDX-License-Identifier: GPL-3.0-or-later
// Internal: the lookup indexes that the converters read, built from the letter tables on first
// use. One entry per UTF-16 code unit, so a converter reads every unit with one load.
#pragma once

#include "engine/convert.h"
#include "engine/letters_p.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

namespace lumaret::engine::detail {

constexpr std::size_t kUnits = 0x10000;
using UnitMap = std::array<char16_t, kUnits>;
using RowIndex = std::array<std::uint16_t, kUnits>; // row + 1, 0 for none

// Values below U+0020 that no table ever outputs mark the Latin letters with rules of their own.
constexpr char16_t kRuleE = 1;    // e, E: the neutral vowel
constexpr char16_t kRuleTc = 2;   // č, Č (and, to Arabic, the extended set's yach)
constexpr char16_t kRuleDz = 3;   // ž, Ž
constexpr char16_t kRuleDrop = 4; // to Arabic in the extended sets: e, E, which it does not write

enum LatinClass : unsigned char { kLatinVowel = 1, kLatinSemivowel = 2 };

constexpr bool IsDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
}

// What a converter of the extended set must do about a unit before converting it.
enum Care : unsigned char {
    kCareMark = 2,   // a mark that normalisation leaves alone unless another one is next to it
    kCareAlways = 4, // normalisation may change it, or it may be part of a mail address
};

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
    // The Care of every unit in the extended and Kabyle sets, which share it.
    Lazy<std::array<unsigned char, kUnits>> care{BuildCare};

    static void BuildUpper(UnitMap &m);
    static void BuildLower(UnitMap &m);
    static void BuildTifinaghLatinRow(RowIndex &i);
    static void BuildLatinTifinaghRow(RowIndex &i);
    static void BuildLatinArabicRow(RowIndex &i);
    static void BuildTifinaghArabicRow(RowIndex &i);
    static void BuildVariantRow(RowIndex &index);
    static void BuildArabicRow(RowIndex &index);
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
    static void BuildKavroArabic(std::array<char16_t, 128> &m);
    static void BuildLatinClass(std::array<unsigned char, kUnits> &m);
    static void BuildTifinaghLetters(std::uint64_t &bits);
    static void BuildCare(std::array<unsigned char, kUnits> &care);
};

/// The classic set's indexes, each built on first use.
inline const Indexes &Idx() {
    static const Indexes indexes;
    return indexes;
}

// ---- The extended letter set ----

// Units that every web address holds one of: the colon of "://", or the w and the dot of
// "www.". And, per map, a unit that the map changes.
constexpr std::uint32_t kHasColon = 1u << 24, kHasW = 1u << 25, kHasDot = 1u << 26;
constexpr std::uint32_t kChanges = 1u << 27;
// In the Latin normalisation's maps: a variant written as two units.
constexpr std::uint32_t kTwoUnits = 1u << 28;

// A map of the extended set: full gives every unit's value; in flagged, the low 16 bits of an
// entry are the value and the high bits the unit's Care, so that one lookup gives both.
struct CarefulMap {
    UnitMap full;
    std::array<std::uint32_t, kUnits> flagged;
};

// The extended set's indexes, built from its rows and the classic indexes on first use. The
// constructor writes every entry of the tables that have no initialiser here (megabytes that
// need not be cleared first).
struct ExtendedIndexes {
    std::array<unsigned char, kUnits> care;
    std::array<std::uint32_t, kUnits> flags; // the high halves of the flagged maps
    // Capitals read as small letters; Kavro keeps its capital letters.
    UnitMap latinFold, kavroFold;
    CarefulMap latinTifinagh, kavroTifinagh, latinArabic, tifinaghArabic;
    CarefulMap tifinaghLatin, tifinaghKavro, latinLatin, latinKavro, kavroLatin;
    UnitMap arabicChar;
    RowIndex variantRow{};
    std::array<char16_t, 128> kavroArabic{};
    std::uint64_t tifinaghLetters = 0;
    // kLatinVowel and kLatinSemivowel as the Arabic rules read them: e is no vowel, since
    // Arabic does not write it, and in Kavro o is ɛ.
    std::array<unsigned char, kUnits> latinClass, kavroClass;
    // The hamza form that a unit takes to Arabic at the start of a word, or 0: a i u, and o,
    // which Kavro reads as ɛ.
    UnitMap latinHamza, kavroHamza;

    /// everyUnitByTheRules reads each unit by the rules alone, without the shortcut that
    /// most units take, to check it.
    explicit ExtendedIndexes(LetterSet letters, bool everyUnitByTheRules = false);
};

const ExtendedIndexes *BuildExtended(LetterSet letters);
/// The indexes of the extended or the Kabyle set, each built on first use and kept for the run,
/// as the classic are.
inline const ExtendedIndexes &Ext(LetterSet letters) {
    if (letters == LetterSet::Kabyle) {
        static const ExtendedIndexes *const kabyle = BuildExtended(LetterSet::Kabyle);
        return *kabyle;
    }
    static const ExtendedIndexes *const extended = BuildExtended(LetterSet::Extended);
    return *extended;
}

/// A string of n units whose contents the caller overwrites.
inline std::u16string Sized(std::size_t n) {
    return std::u16string(n, u'\0');
}

inline char16_t *MapUnitsTo(std::u16string_view text, const UnitMap &map, char16_t *__restrict o) {
    for (char16_t c : text)
        *o++ = map[c];
    return o;
}

inline std::u16string MapUnits(std::u16string_view text, const UnitMap &map) {
    std::u16string out = Sized(text.size());
    MapUnitsTo(text, map, out.data());
    return out;
}

} // namespace lumaret::engine::detail
