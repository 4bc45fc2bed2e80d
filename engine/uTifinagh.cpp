// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/uTifinagh.h"
#include "engine/lookup_p.h"
#include "engine/unicode_p.h"

#include <algorithm>
#include <atomic>
#include <vector>
#include <memory>
#include <mutex>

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
constexpr char16_t kRuleE = 1;       // e, E: the neutral vowel
constexpr char16_t kRuleTc = 2;      // č, Č
constexpr char16_t kRuleDz = 3;      // ž, Ž

enum LatinClass : unsigned char { kLatinVowel = 1, kLatinSemivowel = 2 };

// One index, built on its first use (by whichever thread comes first) and kept for the run, so
// that a conversion pays only for the tables it reads. Reads it as the table itself.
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

struct KavroLetter {
    char16_t kavro, latin, tifinagh, arabic;
};
constexpr std::array<KavroLetter, 7> kKavro{{
    {u'D', u'\u1E0D', u'\u2D39', u'\u0636'}, // dad, where LatinToArabic writes zah for ḍ
    {u'p', u'\u1E25', u'\u2D43', u'\u062D'},
    {u'o', u'\u025B', u'\u2D44', u'\u0639'},
    {u'v', u'\u0263', u'\u2D56', u'\u063A'},
    {u'S', u'\u1E63', u'\u2D5A', u'\u0635'},
    {u'T', u'\u1E6D', u'\u2D5F', u'\u0637'},
    {u'Z', u'\u1E93', u'\u2D65', u'\u0698'},
}};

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
    Lazy<UnitMap> latinLatin{BuildLatinLatin}, latinKavro{BuildLatinKavro}, kavroLatin{BuildKavroLatin};
    Lazy<std::array<char16_t, 128>> kavroArabic{BuildKavroArabic}; // the Kavro letters are ASCII
    Lazy<std::array<unsigned char, kUnits>> latinClass{BuildLatinClass};
    Lazy<std::uint64_t> tifinaghLetters{BuildTifinaghLetters}; // bit k: U+2D30 + k is a letter

    static void BuildUpper(UnitMap &m) {
        for (std::size_t c = 0; c < kUnits; ++c) m[c] = unicode::SimpleUpper(static_cast<char16_t>(c));
    }
    static void BuildLower(UnitMap &m) {
        for (std::size_t c = 0; c < kUnits; ++c) m[c] = unicode::SimpleLower(static_cast<char16_t>(c));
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
            index[static_cast<char16_t>(ArabicTifinaghMap[r].ArabicChar)] = static_cast<std::uint16_t>(r + 1);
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
        for (const auto &k : kKavro) m[k.kavro] = k.arabic;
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
        for (std::size_t r = N; r-- > 0;) index[table[r].KeyChar] = static_cast<std::uint16_t>(r + 1);
    }

    // The first row whose upper-cased key equals the unit's upper case.
    template <std::size_t N>
    static void IndexCaseless(const std::array<LetterPair, N> &table, RowIndex &index);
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
    for (std::size_t c = 0; c < kUnits; ++c) index[c] = (*byUpper)[upper[c]];
}

void Indexes::BuildLatinTifinagh(UnitMap &m) {
    const Indexes &ix = Idx();
    const RowIndex &rows = ix.latinTifinaghRow;
    const UnitMap &upper = ix.upper;
    for (std::size_t c = 0; c < kUnits; ++c) {
        m[c] = Output(LatinTifinaghMap, rows[c]);
        switch (upper[c]) {
        case u'E': m[c] = kRuleE; break;
        case u'\u010C': m[c] = kRuleTc; break;
        case u'\u017D': m[c] = kRuleDz; break;
        default: break;
        }
    }
    m[u'T'] = u'\u2D5F'; // capital T is the emphatic ṭ
}

void Indexes::BuildKavroTifinagh(UnitMap &m) {
    m = Idx().latinTifinagh;
    for (const auto &k : kKavro) m[k.kavro] = k.tifinagh;
}

void Indexes::BuildLatinArabic(UnitMap &m) {
    const Indexes &ix = Idx();
    const RowIndex &rows = ix.latinArabicRow;
    const UnitMap &upper = ix.upper;
    for (std::size_t c = 0; c < kUnits; ++c) {
        m[c] = Output(LatinArabicMap, rows[c]);
        switch (upper[c]) {
        case u'\u010C': m[c] = kRuleTc; break;
        case u'\u017D': m[c] = kRuleDz; break;
        default: break;
        }
    }
}

void Indexes::BuildTifinaghArabic(UnitMap &m) {
    const RowIndex &rows = Idx().tifinaghArabicRow;
    for (std::size_t c = 0; c < kUnits; ++c) m[c] = Output(TifinaghArabicMap, rows[c]);
}

void Indexes::BuildTifinaghLatin(UnitMap &m) {
    const RowIndex &rows = Idx().tifinaghLatinRow;
    for (std::size_t c = 0; c < kUnits; ++c)
        m[c] = rows[c] ? Output(TifinaghLatinMap, rows[c]) : static_cast<char16_t>(c);
}

void Indexes::BuildTifinaghKavro(UnitMap &m) {
    m = Idx().tifinaghLatin;
    for (const auto &k : kKavro) m[k.tifinagh] = k.kavro;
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
    for (std::size_t c = 0; c <= 0x20; ++c) m[c] = static_cast<char16_t>(c);
    m[u'\u060C'] = u',';
    m[u'\u061B'] = u';';
    m[u'\u061F'] = u'?';
}

void Indexes::BuildLatinLatin(UnitMap &m) {
    const RowIndex &rows = Idx().variantRow;
    for (std::size_t c = 0; c < kUnits; ++c) {
        const std::uint16_t row = rows[c];
        const std::u16string_view standard = row ? LatinVariantPairs[row - 1].Standard : std::u16string_view();
        m[c] = !row ? static_cast<char16_t>(c) : standard.size() == 1 ? standard[0] : u'\0';
    }
}

void Indexes::BuildLatinKavro(UnitMap &m) {
    m = Idx().latinLatin;
    for (const auto &k : kKavro) m[k.latin] = k.kavro;
}

void Indexes::BuildKavroLatin(UnitMap &m) {
    m = Idx().latinLatin;
    for (const auto &k : kKavro) m[k.kavro] = k.latin;
}

void Indexes::BuildLatinClass(std::array<unsigned char, kUnits> &m) {
    const UnitMap &upper = Idx().upper;
    for (std::size_t c = 0; c < kUnits; ++c) {
        switch (upper[c]) {
        case u'Y': case u'W': m[c] = kLatinVowel | kLatinSemivowel; break;
        case u'I': case u'E': case u'O': case u'U': case u'A': m[c] = kLatinVowel; break;
        default: m[c] = 0; break;
        }
    }
}

// Every converter writes at most this many units for a line of n units, at the place it is
// given (ConvertLineTo); the string forms size their result by it and trim it afterwards.
constexpr std::size_t MaxLength(std::size_t n) { return 2 * n + 1; }

char16_t *MapUnitsTo(std::u16string_view text, const UnitMap &map, char16_t *__restrict o) {
    for (char16_t c : text) *o++ = map[c];
    return o;
}

std::u16string MapUnits(std::u16string_view text, const UnitMap &map) {
    std::u16string out(text.size(), u'\0');
    MapUnitsTo(text, map, out.data());
    return out;
}

template <bool Kavro> char16_t *LatinToTifinaghTo(std::u16string_view text, char16_t *__restrict o) {
    const Indexes &ix = Idx();
    const UnitMap &map = Kavro ? ix.kavroTifinagh : ix.latinTifinagh;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        const char16_t v = map[c];
        if (v > kRuleDz) {
            *o++ = v;
            continue;
        }
        const char16_t prev = i > 0 ? text[i - 1] : u'\0';
        switch (v) {
        case kRuleE:
            if (prev == (i + 1 < n ? text[i + 1] : u'\0')) *o++ = kYey;
            break;
        case kRuleTc:
            if (prev != c) *o++ = u'\u2D5C';
            *o++ = u'\u2D5B';
            break;
        case kRuleDz:
            if (prev != c) *o++ = u'\u2D37';
            *o++ = u'\u2D63';
            break;
        default: *o++ = c; break;
        }
    }
    return o;
}

// At most a letter pair, or a letter and sukun, per unit.
template <bool Kavro>
char16_t *LatinToArabicTo(std::u16string_view text, char16_t *__restrict const begin) {
    const Indexes &ix = Idx();
    const UnitMap &map = ix.latinArabic;
    const std::array<unsigned char, kUnits> &latinClass = ix.latinClass;
    const std::array<char16_t, 128> *kavroArabic = Kavro ? &ix.kavroArabic.Get() : nullptr;
    const std::size_t n = text.size();
    char16_t *__restrict o = begin;
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        const char16_t prev = i > 0 ? text[i - 1] : u'\0';
        const char16_t v = map[c];
        if (v == kRuleTc || v == kRuleDz) {
            if (prev == c) {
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
        if (c == prev) {
            if (c != u' ') {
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
    if (n > 0) { // the first unit always writes one at least
        switch (ix.upper[text[0]]) {
        case u'A': *begin = kAlefHamzaAbove; break;
        case u'I': *begin = u'\u0626'; break;
        case u'U': *begin = u'\u0624'; break;
        default: break;
        }
    }
    return o;
}

char16_t *NormaliseLatinTo(std::u16string_view text, const UnitMap &map, char16_t *__restrict o) {
    for (char16_t c : text) {
        if (const char16_t v = map[c]; v != 0 || c == 0) {
            *o++ = v;
        } else {
            for (char16_t s : LatinVariantPairs[Idx().variantRow[c] - 1].Standard) *o++ = s;
        }
    }
    return o;
}

// ---- Arabic to Tifinagh ----

char16_t MainOf(char16_t c) { return c == kAlef ? kYa : c == kWaw ? kYaw : kYay; }
char16_t VowelOf(char16_t c) { return c == kAlef ? kYa : c == kWaw ? kYu : kYi; }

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
            if (run == fixedRun) return std::copy(piece.begin(), piece.end(), o);
    std::size_t from = 0;
    const std::size_t n = run.size();
    if (atWordStart && n >= 2 && run[0] == kAlef) {
        if (run[1] == kWaw) {
            *o++ = MainOf(run[0]);
            *o++ = MainOf(run[1]);
            if (n >= 3) *o++ = VowelOf(run[2]);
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
    for (std::size_t j = from; j < n; ++j) *o++ = MainOf(run[j]);
    return o;
}

// run: waw and yeh only. Each letter after the first reads as a consonant after a vowel and
// as a vowel otherwise; only the run's own output counts.
char16_t *WawYehRunToTifinagh(std::u16string_view run, bool atWordStart, char16_t *o) {
    char16_t *const start = o;
    std::size_t from = 0;
    if (atWordStart) {
        constexpr std::u16string_view kYehWawYeh = u"\u064A\u0648\u064A", kReading = u"\u2D62\u2D61\u2D49";
        if (run == kYehWawYeh) return std::copy(kReading.begin(), kReading.end(), o);
        *o++ = MainOf(run[0]);
        if (run.size() == 1) return o;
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
            if (c == prev && c != kYay && c != kYaw) {
                if (c == kYey) continue; // a pair of yey loses its second yey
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

// Converts one word (no spaces, CR or LF; not empty) to Tifinagh at o. The word is changed in
// place; stage has room for as many units as the word. Returns the new end of the output.
char16_t *ArabicWordToTifinagh(char16_t *word, std::size_t n, char16_t *stage, char16_t *o) {
    const UnitMap &arabicChar = Idx().arabicChar;
    if (char16_t &last = word[n - 1]; last == u'\u0629' || last == u'\u0647' || last == u'\u0649')
        last = kAlef;
    if (word[0] == u'\u0622' || word[0] == u'\u0621') word[0] = kAlefHamzaAbove;

    char16_t *s = stage;
    bool shaddaMet = false, markers = false;
    for (std::size_t i = 0; i < n;) {
        const char16_t c = word[i];
        if (IsArabicLongVowel(c)) {
            std::size_t end = i + 1;
            bool hasAlef = c == kAlef;
            while (end < n && IsArabicLongVowel(word[end])) hasAlef |= word[end++] == kAlef;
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
            cur = arabicChar[c];
        }
        ++i;
        if (cur == 0) continue;
        // Before any shadda, a vowel that repeats the last output is dropped.
        if (!shaddaMet && s != stage && s[-1] == cur && IsTifinaghVowel(cur)) continue;
        markers |= cur == kMarker;
        *s++ = cur;
    }

    char16_t *const begin = o;
    o = ResolveDoubledLetters(stage, s, o);
    // A marker copies the letter before it; one that begins the word stays as the user's "*".
    if (markers) {
        for (char16_t *p = begin + 1; p < o; ++p) {
            if (*p != kMarker) continue;
            if (p[-1] == kYu) p[-1] = kYaw;
            else if (p[-1] == kYi) p[-1] = kYay;
            *p = p[-1];
        }
    }
    return o;
}

} // namespace

std::optional<ArabicTifinaghRow> LookupArabicRow(char16_t c) noexcept {
    if (const std::uint16_t row = Idx().arabicRow[c]) return ArabicTifinaghMap[row - 1];
    return std::nullopt;
}

bool IsShortVowelMark(char16_t c) noexcept {
    return c == u'\u064E' || c == u'\u064F' || c == u'\u0650' || c == kSukun;
}
bool IsArabicLongVowel(char16_t c) noexcept { return c == kAlef || c == kWaw || c == kYeh; }
bool IsTifinaghVowel(char16_t c) noexcept {
    return c == kMarker || c == kYa || c == kYey || c == kYi || c == kYu || c == u'\u2D6F';
}
bool IsTifinaghFullVowel(char16_t c) noexcept { return c == kYa || c == kYi || c == kYu; }
bool IsTifinaghLetter(char16_t c) noexcept {
    const unsigned k = static_cast<unsigned>(c) - 0x2D30u;
    return k < 64 && (Idx().tifinaghLetters >> k & 1);
}
bool IsWordBreak(char16_t c) noexcept { return c == u'\n' || c == u'\r' || c == u' '; }
bool IsLatinVowel(char16_t c) noexcept { return Idx().latinClass[c] & kLatinVowel; }
bool IsLatinSemivowel(char16_t c) noexcept { return Idx().latinClass[c] & kLatinSemivowel; }

char16_t UpperChar(char16_t c) noexcept { return Idx().upper[c]; }
char16_t LowerChar(char16_t c) noexcept { return Idx().lower[c]; }
std::u16string UpperText(std::u16string_view s) { return MapUnits(s, Idx().upper); }
std::u16string LowerText(std::u16string_view s) { return MapUnits(s, Idx().lower); }

namespace {

char16_t *TifinaghToArabicTo(std::u16string_view text, char16_t *__restrict o) {
    const Indexes &ix = Idx();
    const UnitMap &map = ix.tifinaghArabic;
    const std::uint64_t letters = ix.tifinaghLetters;
    const auto isLetter = [letters](char16_t c) {
        const unsigned k = static_cast<unsigned>(c) - 0x2D30u;
        return k < 64 && (letters >> k & 1);
    };
    char16_t lastArabic = 0;
    char16_t prev = 0;
    for (char16_t c : text) {
        const char16_t before = prev;
        prev = c;
        if (c == kYey) {
            lastArabic = 0;
            continue;
        }
        const char16_t v = map[c];
        if (v == 0) {
            *o++ = c;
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
            *o++ = v;
        lastArabic = v;
    }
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
            units = std::make_unique_for_overwrite<char16_t[]>(n);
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

// A word's output is at most twice its length (a yey between each pair), plus the spaces and
// the one before the last word.
char16_t *ArabicToTifinaghTo(std::u16string_view text, char16_t *const result) {
    if (text.empty()) return result;
    const std::size_t n = text.size();
    thread_local ArabicScratch scratch;
    char16_t *const word = scratch.Reserve(2 * n);
    char16_t *const stage = word + n;
    char16_t *o = result;
    std::size_t length = 0;
    bool visible = false; // the word holds a unit above U+0020
    for (char16_t c : text) {
        if (c == u' ') *o++ = u' ';
        if (IsWordBreak(c)) {
            if (visible) o = ArabicWordToTifinagh(word, length, stage, o);
            length = 0;
            visible = false;
        } else {
            word[length++] = c == kAlefHamzaAbove ? kAlef : c;
            visible |= c > u' ';
        }
    }
    if (length > 0) {
        *o++ = u' ';
        o = ArabicWordToTifinagh(word, length, stage, o);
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

// Tifinagh to Latin and to Kavro map unit for unit, so they can run over the result in place.
template <Lazy<UnitMap> Indexes::*Map> char16_t *ArabicToLatinTo(std::u16string_view text, char16_t *o) {
    char16_t *const begin = o;
    o = ArabicToTifinaghTo(text, o);
    const UnitMap &map = Idx().*Map;
    for (char16_t *p = begin; p != o; ++p) *p = map[*p];
    return o;
}

template <Lazy<UnitMap> Indexes::*Map> char16_t *MapTo(std::u16string_view text, char16_t *o) {
    return MapUnitsTo(text, Idx().*Map, o);
}
template <Lazy<UnitMap> Indexes::*Map> char16_t *NormaliseTo(std::u16string_view text, char16_t *o) {
    return NormaliseLatinTo(text, Idx().*Map, o);
}
char16_t *CopyTo(std::u16string_view text, char16_t *o) { return std::copy(text.begin(), text.end(), o); }

using ConverterTo = char16_t *(*)(std::u16string_view, char16_t *);

constexpr ConverterTo kConverters[4][4] = {
    {CopyTo, ArabicToLatinTo<&Indexes::tifinaghLatin>, ArabicToTifinaghTo,
     ArabicToLatinTo<&Indexes::tifinaghKavro>},
    {LatinToArabicTo<false>, NormaliseTo<&Indexes::latinLatin>, LatinToTifinaghTo<false>,
     NormaliseTo<&Indexes::latinKavro>},
    {TifinaghToArabicTo, MapTo<&Indexes::tifinaghLatin>, CopyTo, MapTo<&Indexes::tifinaghKavro>},
    {LatinToArabicTo<true>, NormaliseTo<&Indexes::kavroLatin>, LatinToTifinaghTo<true>, CopyTo},
};

std::u16string WithConverter(std::u16string_view text, ConverterTo convert) {
    std::u16string out(MaxLength(text.size()), u'\0');
    out.resize(static_cast<std::size_t>(convert(text, out.data()) - out.data()));
    return out;
}

} // namespace

std::u16string LatinToTifinagh(std::u16string_view text) { return WithConverter(text, LatinToTifinaghTo<false>); }
std::u16string KavroToTifinagh(std::u16string_view text) { return WithConverter(text, LatinToTifinaghTo<true>); }
std::u16string LatinToArabic(std::u16string_view text) { return WithConverter(text, LatinToArabicTo<false>); }
std::u16string KavroToArabic(std::u16string_view text) { return WithConverter(text, LatinToArabicTo<true>); }
std::u16string LatinToLatin(std::u16string_view text) { return WithConverter(text, NormaliseTo<&Indexes::latinLatin>); }
std::u16string LatinToKavro(std::u16string_view text) { return WithConverter(text, NormaliseTo<&Indexes::latinKavro>); }
std::u16string KavroToLatin(std::u16string_view text) { return WithConverter(text, NormaliseTo<&Indexes::kavroLatin>); }
std::u16string TifinaghToLatin(std::u16string_view text) { return MapUnits(text, Idx().tifinaghLatin); }
std::u16string TifinaghToKavro(std::u16string_view text) { return MapUnits(text, Idx().tifinaghKavro); }
std::u16string KavroToKavro(std::u16string_view text) { return std::u16string(text); }
std::u16string TifinaghToArabic(std::u16string_view text) { return WithConverter(text, TifinaghToArabicTo); }
std::u16string ArabicToTifinagh(std::u16string_view text) { return WithConverter(text, ArabicToTifinaghTo); }
std::u16string ArabicToLatin(std::u16string_view text) {
    return WithConverter(text, ArabicToLatinTo<&Indexes::tifinaghLatin>);
}
std::u16string ArabicToKavro(std::u16string_view text) {
    return WithConverter(text, ArabicToLatinTo<&Indexes::tifinaghKavro>);
}

std::size_t MaxConvertedLength(std::size_t units) noexcept { return MaxLength(units); }

char16_t *ConvertLineTo(std::u16string_view line, ScriptKind source, ScriptKind target,
                        char16_t *out) {
    const auto s = static_cast<unsigned>(source), t = static_cast<unsigned>(target);
    if (s > 3 || t > 3) return CopyTo(line, out);
    return kConverters[s][t](line, out);
}

LineWriter LineWriterFor(ScriptKind source, ScriptKind target) noexcept {
    const auto s = static_cast<unsigned>(source), t = static_cast<unsigned>(target);
    return s > 3 || t > 3 ? CopyTo : kConverters[s][t];
}

std::optional<std::vector<LetterPair>> UnitForUnitChanges(ScriptKind source, ScriptKind target) {
    using enum ScriptKind;
    if (source == target && source != skLatin) return std::vector<LetterPair>{};
    if (source != skTifinagh || (target != skLatin && target != skKavro)) return std::nullopt;
    const UnitMap &map = target == skLatin ? Idx().tifinaghLatin : Idx().tifinaghKavro;
    std::vector<LetterPair> changes;
    for (std::size_t c = 0; c < kUnits; ++c)
        if (map[c] != c) changes.push_back({static_cast<char16_t>(c), map[c]});
    return changes;
}

namespace detail {
int IndexedRow(Table table, char16_t c) noexcept {
    const Indexes &ix = Idx();
    const Lazy<RowIndex> *index = nullptr;
    switch (table) {
    case Table::TifinaghLatin: index = &ix.tifinaghLatinRow; break;
    case Table::LatinTifinagh: index = &ix.latinTifinaghRow; break;
    case Table::LatinArabic: index = &ix.latinArabicRow; break;
    case Table::TifinaghArabic: index = &ix.tifinaghArabicRow; break;
    case Table::LatinVariant: index = &ix.variantRow; break;
    case Table::ArabicTifinagh: index = &ix.arabicRow; break;
    }
    return static_cast<int>((*index)[c]) - 1;
}
} // namespace detail

std::u16string ConvertLine(std::u16string_view line, ScriptKind source, ScriptKind target) {
    const auto s = static_cast<unsigned>(source), t = static_cast<unsigned>(target);
    if (s > 3 || t > 3) return std::u16string(line);
    return WithConverter(line, kConverters[s][t]);
}

std::u16string ConvertWholeText(std::u16string_view text, ScriptKind source, ScriptKind target) {
    std::u16string result;
    result.reserve(text.size() + text.size() / 8);
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A lone CR or LF breaks the line too: inside a line, a converter could drop it (the
        // Arabic ones end a word there) or join it with another into a new CR LF.
        std::size_t end = pos;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
        if (end == text.size()) {
            result += ConvertLine(text.substr(pos), source, target);
            break;
        }
        result += ConvertLine(text.substr(pos, end - pos), source, target);
        const std::size_t breakLength = text.compare(end, 2, u"\r\n") == 0 ? 2 : 1;
        // After a lone CR and a line that converted to nothing, a lone LF would join the CR
        // into one CR LF and a line would vanish; the CR becomes a CR LF of its own instead.
        if (text[end] == u'\n' && !result.empty() && result.back() == u'\r') result += u'\n';
        result += text.substr(end, breakLength);
        pos = end + breakLength;
    }
    return result;
}

} // namespace lumaret::engine
