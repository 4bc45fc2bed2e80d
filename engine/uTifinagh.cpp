// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/uTifinagh.h"
#include "engine/lookup_p.h"
#include "engine/unicode_p.h"

#include <algorithm>
#include <memory>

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

constexpr bool IsTifinaghBlock(char16_t c) { return c >= 0x2D30 && c <= 0x2D7F; }
constexpr bool IsDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
}

enum LatinClass : unsigned char { kLatinVowel = 1, kLatinSemivowel = 2 };

// Lookup indexes built once from the tables. The row indexes give, for every code unit, exactly
// the row that the table's own lookup rule would find (first match, last for the Arabic table);
// the maps derived from them are what the converters read.
struct Indexes {
    UnitMap upper{}, lower{};
    RowIndex tifinaghLatinRow{}, latinTifinaghRow{}, latinArabicRow{}, tifinaghArabicRow{};
    RowIndex variantRow{}, arabicRow{};

    UnitMap latinTifinagh{}, kavroTifinagh{}; // 0: no row; kRule*: a letter with its own rule
    UnitMap latinArabic{};
    UnitMap tifinaghArabic{};
    UnitMap tifinaghLatin{}, tifinaghKavro{}; // a unit without a row maps to itself
    UnitMap arabicChar{};                     // MapArabicChar; 0 drops the character
    // Latin normalisation; 0 for a unit other than U+0000 marks a variant with a two-unit
    // standard form, found through variantRow.
    UnitMap latinLatin{}, latinKavro{}, kavroLatin{};
    std::array<char16_t, 128> kavroArabic{}; // the Kavro letters are ASCII
    std::array<unsigned char, kUnits> latinClass{};
    std::uint64_t tifinaghLetters = 0; // bit k: U+2D30 + k is a Tifinagh letter

    Indexes() {
        for (std::size_t c = 0; c < kUnits; ++c) {
            upper[c] = unicode::SimpleUpper(static_cast<char16_t>(c));
            lower[c] = unicode::SimpleLower(static_cast<char16_t>(c));
        }
        IndexExact(TifinaghLatinMap, tifinaghLatinRow);
        IndexCaseless(LatinTifinaghMap, latinTifinaghRow);
        IndexCaseless(LatinArabicMap, latinArabicRow);
        IndexCaseless(TifinaghArabicMap, tifinaghArabicRow);
        for (std::size_t r = LatinVariantPairs.size(); r-- > 0;)
            variantRow[LatinVariantPairs[r].Variant[0]] = static_cast<std::uint16_t>(r + 1);
        for (std::size_t r = 0; r < ArabicTifinaghMap.size(); ++r) // the last match wins
            arabicRow[static_cast<char16_t>(ArabicTifinaghMap[r].ArabicChar)] =
                static_cast<std::uint16_t>(r + 1);

        for (std::size_t c = 0; c < kUnits; ++c) {
            latinTifinagh[c] = Output(LatinTifinaghMap, latinTifinaghRow[c]);
            latinArabic[c] = Output(LatinArabicMap, latinArabicRow[c]);
            tifinaghArabic[c] = Output(TifinaghArabicMap, tifinaghArabicRow[c]);
            const char16_t unit = static_cast<char16_t>(c);
            tifinaghLatin[c] = tifinaghLatinRow[c] ? Output(TifinaghLatinMap, tifinaghLatinRow[c]) : unit;
            // The letters with rules of their own are tested before the table.
            switch (upper[c]) {
            case u'E': latinTifinagh[c] = kRuleE; break;
            case u'\u010C': latinTifinagh[c] = latinArabic[c] = kRuleTc; break;
            case u'\u017D': latinTifinagh[c] = latinArabic[c] = kRuleDz; break;
            default: break;
            }
            switch (upper[c]) {
            case u'Y': case u'W': latinClass[c] = kLatinVowel | kLatinSemivowel; break;
            case u'I': case u'E': case u'O': case u'U': case u'A': latinClass[c] = kLatinVowel; break;
            default: break;
            }
            if (const std::uint16_t row = arabicRow[c])
                arabicChar[c] = static_cast<char16_t>(ArabicTifinaghMap[row - 1].MainForm & 0xFFFF);
            else
                arabicChar[c] = unit == u'/' ? u'\\' : unit == u'\\' ? u'/' : unit;
        }
        latinTifinagh[u'T'] = u'\u2D5F'; // capital T is the emphatic ṭ
        kavroTifinagh = latinTifinagh;
        for (const auto &k : kKavro) kavroTifinagh[k.kavro] = k.tifinagh;
        tifinaghKavro = tifinaghLatin;
        for (const auto &k : kKavro) tifinaghKavro[k.tifinagh] = k.kavro;
        for (std::size_t c = 0; c <= 0x20; ++c) arabicChar[c] = static_cast<char16_t>(c);
        for (std::size_t c = 0; c < kUnits; ++c) {
            const std::uint16_t row = variantRow[c];
            const std::u16string_view standard = row ? LatinVariantPairs[row - 1].Standard : std::u16string_view();
            latinLatin[c] = !row ? static_cast<char16_t>(c) : standard.size() == 1 ? standard[0] : u'\0';
        }
        latinKavro = latinLatin;
        kavroLatin = latinLatin;
        for (const auto &k : kKavro) {
            latinKavro[k.latin] = k.kavro;
            kavroLatin[k.kavro] = k.latin;
            kavroArabic[k.kavro] = k.arabic;
        }
        for (std::size_t r = 1; r <= 31; ++r)
            tifinaghLetters |= std::uint64_t{1} << (TifinaghArabicMap[r].KeyChar - 0x2D30);
        // Extended Arabic-Indic digits, as Persian and Urdu keyboards type them.
        for (char16_t d = 0; d < 10; ++d) arabicChar[0x06F0 + d] = static_cast<char16_t>(u'0' + d);
        arabicChar[u'\u060C'] = u',';
        arabicChar[u'\u061B'] = u';';
        arabicChar[u'\u061F'] = u'?';
    }

    template <std::size_t N>
    static char16_t Output(const std::array<LetterPair, N> &table, std::uint16_t row) {
        return row ? table[row - 1].OutputChar : u'\0';
    }

    template <std::size_t N>
    static void IndexExact(const std::array<LetterPair, N> &table, RowIndex &index) {
        for (std::size_t r = N; r-- > 0;) index[table[r].KeyChar] = static_cast<std::uint16_t>(r + 1);
    }

    // The first row whose upper-cased key equals the unit's upper case.
    template <std::size_t N>
    void IndexCaseless(const std::array<LetterPair, N> &table, RowIndex &index) const {
        auto byUpper = std::make_unique<RowIndex>();
        byUpper->fill(0);
        for (std::size_t r = N; r-- > 0;)
            (*byUpper)[upper[table[r].KeyChar]] = static_cast<std::uint16_t>(r + 1);
        for (std::size_t c = 0; c < kUnits; ++c) index[c] = (*byUpper)[upper[c]];
    }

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
    static const std::unique_ptr<const Indexes> indexes = std::make_unique<const Indexes>();
    return *indexes;
}

// A string of n units whose contents the caller overwrites.
std::u16string Sized(std::size_t n) { return std::u16string(n, u'\0'); }

std::u16string MapUnits(std::u16string_view text, const UnitMap &map) {
    std::u16string out = Sized(text.size());
    char16_t *o = out.data();
    for (char16_t c : text) *o++ = map[c];
    return out;
}

template <bool Kavro> std::u16string LatinToTifinaghImpl(std::u16string_view text) {
    const Indexes &ix = Idx();
    const UnitMap &map = Kavro ? ix.kavroTifinagh : ix.latinTifinagh;
    std::u16string out = Sized(2 * text.size());
    char16_t *o = out.data();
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
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

template <bool Kavro> std::u16string LatinToArabicImpl(std::u16string_view text) {
    const Indexes &ix = Idx();
    const std::size_t n = text.size();
    std::u16string out = Sized(2 * n); // at most a letter pair, or a letter and sukun, per unit
    char16_t *const begin = out.data();
    char16_t *o = begin;
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        const char16_t prev = i > 0 ? text[i - 1] : u'\0';
        const char16_t v = ix.latinArabic[c];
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
            if (c < 128 && ix.kavroArabic[c]) {
                *o++ = ix.kavroArabic[c];
                continue;
            }
        }
        if (v == 0) {
            *o++ = c;
            continue;
        }
        if (c == prev) {
            if (IsDigit(c)) {
                *o++ = v; // a number keeps every digit
            } else if (c != u' ') {
                const bool afterShadda = o != begin && o[-1] == kShadda;
                *o++ = afterShadda ? v : kShadda;
            }
        } else {
            *o++ = v;
        }
        if ((ix.latinClass[c] & kLatinSemivowel) && !(ix.latinClass[prev] & kLatinVowel) &&
            !(ix.latinClass[i + 1 < n ? text[i + 1] : u'\0'] & kLatinVowel))
            *o++ = kSukun;
    }
    out.resize(static_cast<std::size_t>(o - begin));
    if (n > 0) {
        switch (ix.upper[text[0]]) {
        case u'A': out[0] = kAlefHamzaAbove; break;
        case u'I': out[0] = u'\u0626'; break;
        case u'U': out[0] = u'\u0624'; break;
        default: break;
        }
    }
    return out;
}

std::u16string NormaliseLatin(std::u16string_view text, const UnitMap &map) {
    std::u16string out = Sized(2 * text.size());
    char16_t *o = out.data();
    for (char16_t c : text) {
        if (const char16_t v = map[c]; v != 0 || c == 0) {
            *o++ = v;
        } else {
            for (char16_t s : LatinVariantPairs[Idx().variantRow[c] - 1].Standard) *o++ = s;
        }
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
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
            // Only Tifinagh letters pair up: digits, punctuation and Latin words stay as typed.
            if (c == prev && IsTifinaghBlock(c) && c != kYay && c != kYaw) {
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
    const Indexes &ix = Idx();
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
            cur = ix.arabicChar[c];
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

std::u16string LatinToTifinagh(std::u16string_view text) { return LatinToTifinaghImpl<false>(text); }
std::u16string KavroToTifinagh(std::u16string_view text) { return LatinToTifinaghImpl<true>(text); }
std::u16string LatinToArabic(std::u16string_view text) { return LatinToArabicImpl<false>(text); }
std::u16string KavroToArabic(std::u16string_view text) { return LatinToArabicImpl<true>(text); }
std::u16string LatinToLatin(std::u16string_view text) { return NormaliseLatin(text, Idx().latinLatin); }
std::u16string LatinToKavro(std::u16string_view text) { return NormaliseLatin(text, Idx().latinKavro); }
std::u16string KavroToLatin(std::u16string_view text) { return NormaliseLatin(text, Idx().kavroLatin); }
std::u16string TifinaghToLatin(std::u16string_view text) { return MapUnits(text, Idx().tifinaghLatin); }
std::u16string TifinaghToKavro(std::u16string_view text) { return MapUnits(text, Idx().tifinaghKavro); }

std::u16string KavroToKavro(std::u16string_view text) { return std::u16string(text); }

std::u16string TifinaghToArabic(std::u16string_view text) {
    const Indexes &ix = Idx();
    std::u16string out = Sized(text.size());
    char16_t *o = out.data();
    char16_t lastArabic = 0;
    char16_t prev = 0;
    for (char16_t c : text) {
        const char16_t before = prev;
        prev = c;
        if (c == kYey) {
            lastArabic = 0;
            continue;
        }
        const char16_t v = ix.tifinaghArabic[c];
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
            } else if (IsTifinaghLetter(c)) {
                *o++ = kShadda;
                lastArabic = 0;
            } else {
                *o++ = c;
            }
            continue;
        }
        if (IsTifinaghFullVowel(c) && !IsTifinaghLetter(before))
            *o++ = c == kYa ? kAlefHamzaAbove : c == kYi ? u'\u0626' : u'\u0624';
        else
            *o++ = v;
        lastArabic = v;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

std::u16string ArabicToTifinagh(std::u16string_view text) {
    if (text.empty()) return {};
    const std::size_t n = text.size();
    // A word's output is at most twice its length (a yey between each pair), plus the spaces
    // and the one before the last word.
    std::u16string result = Sized(2 * n + 1);
    std::u16string scratch = Sized(2 * n);
    char16_t *const word = scratch.data();
    char16_t *const stage = word + n;
    char16_t *o = result.data();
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
    result.resize(static_cast<std::size_t>(o - result.data()));
    if (text[0] != u' ') {
        const auto first = std::find_if(result.begin(), result.end(), [](char16_t c) { return c > u' '; });
        result.erase(result.begin(), first);
    }
    return result;
}

// Tifinagh to Latin and to Kavro map unit for unit, so they can run over the result in place.
std::u16string ArabicToLatin(std::u16string_view text) {
    std::u16string s = ArabicToTifinagh(text);
    for (char16_t &c : s) c = Idx().tifinaghLatin[c];
    return s;
}
std::u16string ArabicToKavro(std::u16string_view text) {
    std::u16string s = ArabicToTifinagh(text);
    for (char16_t &c : s) c = Idx().tifinaghKavro[c];
    return s;
}

namespace detail {
int IndexedRow(Table table, char16_t c) noexcept {
    const Indexes &ix = Idx();
    const RowIndex *index = nullptr;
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
    using enum ScriptKind;
    using Converter = std::u16string (*)(std::u16string_view);
    static constexpr auto Copy = [](std::u16string_view s) { return std::u16string(s); };
    static constexpr Converter kDispatch[4][4] = {
        {Copy, ArabicToLatin, ArabicToTifinagh, ArabicToKavro},
        {LatinToArabic, LatinToLatin, LatinToTifinagh, LatinToKavro},
        {TifinaghToArabic, TifinaghToLatin, Copy, TifinaghToKavro},
        {KavroToArabic, KavroToLatin, KavroToTifinagh, KavroToKavro},
    };
    const auto s = static_cast<unsigned>(source), t = static_cast<unsigned>(target);
    if (s > 3 || t > 3) return std::u16string(line);
    return kDispatch[s][t](line);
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
