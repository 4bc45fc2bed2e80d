// SPDX-License-Identifier: GPL-3.0-or-later
// The letter tables, complete at compile time.
#include "engine/convert.h"

#include <array>
#include <cstddef>

namespace lumaret::engine {
namespace {

// Builds the constant lookup tables for the converters from a few short lists. The Make functions
// flatten kCore, kExtraLatin and kIdentityMarks into one array of key and output rows per
// direction, so a letter changed in kCore changes in each direction built from it. Arabic to
// Tifinagh has its own list, kArabicOutputs, because kCore gives waw to both u and w, and yeh to
// i, y and e, and so cannot be read backwards. Each array size is the sum of its parts: a row
// added to a list needs a new size in each table that uses the list.
struct CoreRow {
    char16_t tifinagh, latin, arabic;
};

// The 32 correspondences shared by all four scripts, in table order.
constexpr std::array<CoreRow, 32> kCore{{
    {u'\u2D30', u'a', u'\u0627'},      {u'\u2D31', u'b', u'\u0628'},
    {u'\u2D33', u'g', u'\u06AF'}, // gaf
    {u'\u2D37', u'd', u'\u062F'},      {u'\u2D39', u'\u1E0D', u'\u0638'},
    {u'\u2D3C', u'f', u'\u0641'},      {u'\u2D3D', u'k', u'\u0643'},
    {u'\u2D40', u'h', u'\u0647'},      {u'\u2D43', u'\u1E25', u'\u062D'},
    {u'\u2D44', u'\u025B', u'\u0639'}, {u'\u2D45', u'x', u'\u062E'},
    {u'\u2D47', u'q', u'\u0642'},      {u'\u2D49', u'i', u'\u064A'},
    {u'\u2D4A', u'j', u'\u062C'},      {u'\u2D4D', u'l', u'\u0644'},
    {u'\u2D4E', u'm', u'\u0645'},      {u'\u2D4F', u'n', u'\u0646'},
    {u'\u2D52', u'p', u'\u067E'}, // peh
    {u'\u2D53', u'u', u'\u0648'},      {u'\u2D54', u'r', u'\u0631'},
    {u'\u2D56', u'\u0263', u'\u063A'}, {u'\u2D59', u's', u'\u0633'},
    {u'\u2D5A', u'\u1E63', u'\u0635'}, {u'\u2D5B', u'c', u'\u0634'},
    {u'\u2D5C', u't', u'\u062A'},      {u'\u2D5F', u'\u1E6D', u'\u0637'},
    {u'\u2D61', u'w', u'\u0648'},      {u'\u2D62', u'y', u'\u064A'},
    {u'\u2D63', u'z', u'\u0632'},      {u'\u2D65', u'\u1E93', u'\u0698'}, // jeh
    {u'\u2D6F', u'\u02B7', u'\u0651'}, // labialisation mark to shadda
    {u'\u2D3B', u'e', u'\u064A'},      // yey: no row in TifinaghArabicMap
}};

// The fields stand in another order than in CoreRow, Latin first. All three are char16_t, so a row
// typed in the wrong order still compiles.
struct ExtraRow {
    char16_t latin, tifinagh, arabic;
};

// Look-alike and alternative Latin forms of core letters.
constexpr std::array<ExtraRow, 14> kExtraLatin{{
    {u'\u03B3', u'\u2D56', u'\u063A'}, // Greek gamma for ɣ
    {u'v', u'\u2D39', u'\uFB6A'},      // v is ḍ in Tifinagh but veh in Arabic
    {u'\u00EA', u'\u2D43', u'\u062D'},
    {u'\u00CB', u'\u2D43', u'\u062D'},
    {u'\u013C', u'\u2D4D', u'\u0644'},
    {u'\u0157', u'\u2D54', u'\u0631'},
    {u'\u015F', u'\u2D5A', u'\u0635'},
    {u'\u00CF', u'\u2D5F', u'\u0637'},
    {u'\u0163', u'\u2D5C', u'\u062A'},
    {u'\u00E9', u'\u2D65', u'\u0698'},
    {u'\u03B5', u'\u2D44', u'\u0639'}, // Greek epsilon for ɛ
    {u'\u03A3', u'\u2D44', u'\u0639'}, // Greek capital sigma for Ɛ
    {u'\u011F', u'\u2D4A', u'\u062C'},
    {u'\u00EE', u'\u2D5F', u'\u0637'},
}};

// Punctuation and digits that the Tifinagh tables map to themselves.
constexpr std::u16string_view kIdentityMarks = u":?.~!@#$%^&*()_+|[]{};'\",/<>1234567890-=\\`";
// The sizes of two tables rest on this count: 89 = 1 + 32 + 14 + 42 in MakeLatinTifinagh and 74 =
// 1 + 31 + 41 + 1 in MakeTifinaghArabic.
static_assert(kIdentityMarks.size() == 42);

// Fills an array in call order. The number of Add calls must be exactly N: one too few leaves a
// blank row at the end, one too many writes outside rows.
template <std::size_t N> struct Builder {
    std::array<LetterPair, N> rows{};
    std::size_t size = 0;
    constexpr void Add(char16_t key, char16_t output) { rows[size++] = {key, output}; }
};

// 34 rows: the space, the 32 of kCore and the question mark.
constexpr std::array<LetterPair, 34> MakeTifinaghLatin() {
    Builder<34> b;
    b.Add(u' ', u' ');
    for (const auto &r : kCore)
        b.Add(r.tifinagh, r.latin);
    b.Add(u'?', u'?');
    return b.rows;
}

constexpr std::array<LetterPair, 89> MakeLatinTifinagh() {
    Builder<89> b;
    b.Add(u' ', u' ');
    for (const auto &r : kCore)
        b.Add(r.latin, r.tifinagh);
    // No key here is also in kCore, so each Latin key has one row. Outputs do repeat: ḥ, ê and Ë
    // all give ⵃ.
    for (const auto &r : kExtraLatin)
        b.Add(r.latin, r.tifinagh);
    for (char16_t c : kIdentityMarks)
        b.Add(c, c);
    return b.rows;
}

// 68 rows: 1 + 32 + 14 + 10 + 10 + 1. Unlike the Tifinagh tables, this one has no punctuation
// rows.
constexpr std::array<LetterPair, 68> MakeLatinArabic() {
    Builder<68> b;
    b.Add(u' ', u' ');
    for (const auto &r : kCore)
        b.Add(r.latin, r.arabic);
    for (const auto &r : kExtraLatin)
        b.Add(r.latin, r.arabic);
    for (char16_t c = u'0'; c <= u'9'; ++c)
        b.Add(c, c);
    for (char16_t c = u'\u0660'; c <= u'\u0669'; ++c)
        b.Add(c, c);
    // o has a row only in this table; LatinTifinaghMap has none, which is why Latin to Tifinagh
    // leaves it as typed.
    b.Add(u'o', u'\u0648');
    return b.rows;
}

constexpr std::array<LetterPair, 74> MakeTifinaghArabic() {
    Builder<74> b;
    b.Add(u' ', u' ');
    // Stops before index 31, the row of ⴻ, so that ⴻ gets no Arabic letter. That row must stay
    // last in kCore: a row added after it would bring ⴻ in and leave the new one out.
    for (std::size_t i = 0; i < 31; ++i)
        b.Add(kCore[i].tifinagh, kCore[i].arabic);
    // The colon, first in kIdentityMarks, is skipped here because it gets its row at the end;
    // adding it in both places would make 75 rows.
    for (char16_t c : kIdentityMarks.substr(1))
        b.Add(c, c);
    b.Add(u':', u':');
    return b.rows;
}

// Rows of the Arabic block that have an output; every other row of the block maps to 0.
struct ArabicOutput {
    // main is the ordinary reading and vowel the one as a long vowel: waw is ⵡ or ⵓ, yeh is ⵢ or
    // ⵉ, alef is ⴰ in both. For the other letters vowel is 0.
    char16_t arabic, main, vowel;
};
// Not kCore turned round: ⴹ is written as zah, but zah is read as ⵥ, and it is dad that is read as
// ⴹ.
constexpr std::array<ArabicOutput, 50> kArabicOutputs{{
    {u'\u061F', u'?', 0},      {u'\u0623', u'\u2D30', 0},
    {u'\u0624', u'\u2D53', 0}, {u'\u0625', u'\u2D49', 0},
    {u'\u0626', u'\u2D49', 0}, {u'\u0627', u'\u2D30', u'\u2D30'},
    {u'\u0628', u'\u2D31', 0}, {u'\u062A', u'\u2D5C', 0},
    {u'\u062C', u'\u2D4A', 0}, {u'\u062D', u'\u2D43', 0},
    {u'\u062E', u'\u2D45', 0}, {u'\u062F', u'\u2D37', 0},
    {u'\u0631', u'\u2D54', 0}, {u'\u0632', u'\u2D63', 0},
    {u'\u0633', u'\u2D59', 0}, {u'\u0634', u'\u2D5B', 0},
    {u'\u0635', u'\u2D5A', 0}, {u'\u0636', u'\u2D39', 0},
    {u'\u0637', u'\u2D5F', 0}, {u'\u0638', u'\u2D65', 0},
    {u'\u0639', u'\u2D44', 0}, {u'\u063A', u'\u2D56', 0},
    {u'\u0641', u'\u2D3C', 0}, {u'\u0642', u'\u2D47', 0},
    {u'\u0643', u'\u2D3D', 0}, {u'\u0644', u'\u2D4D', 0},
    {u'\u0645', u'\u2D4E', 0}, {u'\u0646', u'\u2D4F', 0},
    {u'\u0647', u'\u2D40', 0}, {u'\u0648', u'\u2D61', u'\u2D53'},
    {u'\u0649', u'\u2D30', 0}, {u'\u064A', u'\u2D62', u'\u2D49'},
    {u'\u064E', u'\u2D30', 0}, // fatha
    {u'\u064F', u'\u2D6F', 0}, // damma
    {u'\u0650', u'\u2D49', 0}, // kasra
    {u'\u0660', u'0', 0},      {u'\u0661', u'1', 0},
    {u'\u0662', u'2', 0},      {u'\u0663', u'3', 0},
    {u'\u0664', u'4', 0},      {u'\u0665', u'5', 0},
    {u'\u0666', u'6', 0},      {u'\u0667', u'7', 0},
    {u'\u0668', u'8', 0},      {u'\u0669', u'9', 0},
    {u'\u067E', u'\u2D52', 0}, {u'\u068E', u'\u2D40', 0},
    {u'\u0698', u'\u2D65', 0}, {u'\u06A9', u'\u2D3D', 0},
    {u'\u06AF', u'\u2D33', 0},
}};

// A key that is not listed still gets a row, with 0 as output. That keeps a character the table
// gives nothing for (U+062B) apart from one the table does not know.
constexpr ArabicTifinaghRow MakeArabicRow(char16_t key) {
    for (const auto &o : kArabicOutputs)
        if (o.arabic == key)
            return {key, o.main, o.vowel};
    return {key, 0, 0};
}

// 260 rows: 176 up to U+06AF, the second tcheh, 80 up to U+06FF, and three keys from outside the
// block. The keys are neither sorted nor unique, so a binary search would not work on this array.
constexpr std::array<ArabicTifinaghRow, 260> MakeArabicTifinagh() {
    std::array<ArabicTifinaghRow, 260> rows{};
    std::size_t n = 0;
    for (char16_t c = u'\u0600'; c <= u'\u06AF'; ++c)
        rows[n++] = MakeArabicRow(c);
    // Tcheh a second time: this later row, with an output, is the one lookups find.
    rows[n++] = {u'\u0686', u'\u2D33', 0};
    for (char16_t c = u'\u06B0'; c <= u'\u06FF'; ++c)
        rows[n++] = MakeArabicRow(c);
    rows[n++] = {u'\uFEC8', u'\u2D65', 0}; // zah medial form
    rows[n++] = {u' ', u' ', 0};
    rows[n++] = {u'\n', u'\n', 0};
    return rows;
}

constexpr std::array<LetterPair, 34> kTifinaghLatin = MakeTifinaghLatin();
constexpr std::array<LetterPair, 89> kLatinTifinagh = MakeLatinTifinagh();
constexpr std::array<LetterPair, 68> kLatinArabic = MakeLatinArabic();
constexpr std::array<LetterPair, 74> kTifinaghArabic = MakeTifinaghArabic();
constexpr std::array<ArabicTifinaghRow, 260> kArabicTifinagh = MakeArabicTifinagh();

constexpr std::array<VariantPair, 29> kLatinVariants{{
    {u"v", u"\u1E0D"},      {u"V", u"\u1E0D"},      {u"\u03B3", u"\u0263"}, {u"\u0393", u"\u0194"},
    {u"\u010D", u"tc"},     {u"\u010C", u"TC"},     {u"\u00EA", u"\u1E25"}, {u"\u00CB", u"\u1E25"},
    {u"\u013C", u"l"},      {u"\u013B", u"L"},      {u"\u0157", u"r"},      {u"\u0156", u"R"},
    {u"\u015F", u"\u1E63"}, {u"\u015E", u"\u1E63"}, {u"\u00CF", u"\u1E6D"}, {u"\u0163", u"t"},
    {u"\u0162", u"T"},      {u"\u017E", u"dz"},     {u"\u017D", u"DZ"},     {u"\u00E9", u"\u1E93"},
    {u"\u00C9", u"\u1E93"}, {u"\u03B5", u"\u025B"}, {u"\u03A3", u"\u0190"}, {u"\u02B7", u"w"},
    {u"e", u"e"},           {u"\u011F", u"j"},      {u"\u011E", u"J"},      {u"\u00EE", u"\u1E6D"},
    {u"\u00CE", u"\u1E6C"},
}};

} // namespace

std::span<const LetterPair> TifinaghLatinMap() noexcept {
    return kTifinaghLatin;
}
std::span<const LetterPair> LatinTifinaghMap() noexcept {
    return kLatinTifinagh;
}
std::span<const LetterPair> LatinArabicMap() noexcept {
    return kLatinArabic;
}
std::span<const LetterPair> TifinaghArabicMap() noexcept {
    return kTifinaghArabic;
}
std::span<const VariantPair> LatinVariantPairs() noexcept {
    return kLatinVariants;
}
std::span<const ArabicTifinaghRow> ArabicTifinaghMap() noexcept {
    return kArabicTifinagh;
}

} // namespace lumaret::engine
