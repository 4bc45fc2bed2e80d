// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/convert.h"
#include "engine/lookup_p.h"
#include "engine/tests/literal_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {
using namespace lumaret::engine;
using detail::Table;

// Holds the letter tables to their layout and the prebuilt lookups to the tables. One test
// compares detail::IndexedRow with the plain scans from literal_rules.h over all 65536 code units;
// the others pin chosen rows by number, so a row inserted, removed or moved shows up as a failure.
// Row numbers count from 0 and -1 means no row. The Arabic table is tested apart, because a key
// can stand in it twice and the last row wins.
std::u16string One(char16_t c) {
    return std::u16string(1, c);
}
using lumaret::literal::ScanArabicLast;
using lumaret::literal::ScanCaseless;
using lumaret::literal::ScanExact;
using lumaret::literal::ScanVariant;

TEST(LetterTables, IndexesAgreeWithTableScanForEveryCodeUnit) {
    int mismatches = 0;
    for (unsigned u = 0; u <= 0xFFFF; ++u) {
        const auto c = static_cast<char16_t>(u);
        const struct {
            Table table;
            int scanned;
        } checks[] = {
            {Table::TifinaghLatin, ScanExact(TifinaghLatinMap(), c)},
            {Table::LatinTifinagh, ScanCaseless(LatinTifinaghMap(), c)},
            {Table::LatinArabic, ScanCaseless(LatinArabicMap(), c)},
            {Table::TifinaghArabic, ScanCaseless(TifinaghArabicMap(), c)},
            {Table::LatinVariant, ScanVariant(c)},
            {Table::ArabicTifinagh, ScanArabicLast(c)},
        };
        for (const auto &check : checks) {
            const int indexed = detail::IndexedRow(check.table, c);
            if (indexed != check.scanned && ++mismatches <= 10)
                ADD_FAILURE() << "table " << static_cast<int>(check.table) << " unit U+" << std::hex
                              << u << ": index row " << std::dec << indexed << ", scan row "
                              << check.scanned;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(LetterTables, RowsStandWhereTheTablesPutThem) {
    // Row 0 of every letter table is the space.
    for (const LetterPair *row : {&TifinaghLatinMap()[0], &LatinTifinaghMap()[0],
                                  &LatinArabicMap()[0], &TifinaghArabicMap()[0]}) {
        EXPECT_EQ(row->KeyChar, u' ');
        EXPECT_EQ(row->OutputChar, u' ');
    }
    EXPECT_EQ(TifinaghLatinMap()[1].KeyChar, u'\u2D30');
    EXPECT_EQ(TifinaghLatinMap()[32].KeyChar, u'\u2D3B'); // yey, last core row
    EXPECT_EQ(TifinaghLatinMap()[32].OutputChar, u'e');
    EXPECT_EQ(TifinaghLatinMap()[33].KeyChar, u'?');
    EXPECT_EQ(LatinTifinaghMap()[33].KeyChar, u'\u03B3');
    EXPECT_EQ(LatinTifinaghMap()[34].OutputChar, u'\u2D39'); // v is yadd
    EXPECT_EQ(LatinTifinaghMap()[47].KeyChar, u':');
    EXPECT_EQ(LatinTifinaghMap()[88].KeyChar, u'`');
    EXPECT_EQ(LatinArabicMap()[34].OutputChar, u'\uFB6A'); // v is veh
    EXPECT_EQ(LatinArabicMap()[47].KeyChar, u'0');
    EXPECT_EQ(LatinArabicMap()[57].KeyChar, u'\u0660');
    EXPECT_EQ(LatinArabicMap()[67].KeyChar, u'o');
    EXPECT_EQ(LatinArabicMap()[67].OutputChar, u'\u0648');
    EXPECT_EQ(TifinaghArabicMap()[31].KeyChar, u'\u2D6F');
    EXPECT_EQ(TifinaghArabicMap()[31].OutputChar, u'\u0651');
    EXPECT_EQ(TifinaghArabicMap()[32].KeyChar, u'?');
    EXPECT_EQ(TifinaghArabicMap()[73].KeyChar, u':');
    EXPECT_EQ(LatinVariantPairs()[4].Standard, u"tc");
    EXPECT_EQ(LatinVariantPairs()[28].Standard, u"\u1E6C");
    // Identity rows map a mark to itself; no key repeats in a table.
    for (std::size_t r = 47; r < 89; ++r)
        EXPECT_EQ(LatinTifinaghMap()[r].KeyChar, LatinTifinaghMap()[r].OutputChar);
    for (std::size_t a = 0; a < LatinArabicMap().size(); ++a)
        for (std::size_t b = a + 1; b < LatinArabicMap().size(); ++b)
            EXPECT_NE(UpperText(One(LatinArabicMap()[a].KeyChar)),
                      UpperText(One(LatinArabicMap()[b].KeyChar)));
}

TEST(LetterTables, DigitsLettersAndYeyHaveRowsOnlyWhereDefined) {
    EXPECT_GE(ScanExact(TifinaghLatinMap(), u'\u2D3B'), 0);
    EXPECT_EQ(ScanExact(TifinaghArabicMap(), u'\u2D3B'), -1);
    for (char16_t d = u'0'; d <= u'9'; ++d) {
        EXPECT_GE(ScanExact(LatinTifinaghMap(), d), 0);
        EXPECT_GE(ScanExact(LatinArabicMap(), d), 0);
        EXPECT_GE(ScanExact(TifinaghArabicMap(), d), 0);
    }
    EXPECT_GE(ScanExact(LatinArabicMap(), u'\u0665'), 0);
    EXPECT_EQ(ScanExact(LatinTifinaghMap(), u'\u0665'), -1);
    EXPECT_EQ(ScanExact(LatinTifinaghMap(), u'o'), -1);
    // Caseless lookups: σ finds the Σ row; variants are case-sensitive.
    EXPECT_EQ(detail::IndexedRow(Table::LatinTifinagh, u'\u03C3'), 44);
    EXPECT_EQ(detail::IndexedRow(Table::LatinVariant, u'\u011E'), 26);
    EXPECT_EQ(detail::IndexedRow(Table::LatinVariant, u'\u1E0C'), -1);
}

TEST(ArabicTable, HoldsItsRowsInOrder) {
    EXPECT_EQ(ArabicTifinaghMap()[0].ArabicChar, 0x0600);
    EXPECT_EQ(ArabicTifinaghMap()[175].ArabicChar, 0x06AF);
    EXPECT_EQ(ArabicTifinaghMap()[176].ArabicChar, 0x0686);
    EXPECT_EQ(ArabicTifinaghMap()[177].ArabicChar, 0x06B0);
    EXPECT_EQ(ArabicTifinaghMap()[256].ArabicChar, 0x06FF);
    EXPECT_EQ(ArabicTifinaghMap()[257].ArabicChar, 0xFEC8);
    EXPECT_EQ(ArabicTifinaghMap()[258].ArabicChar, 0x0020);
    EXPECT_EQ(ArabicTifinaghMap()[259].ArabicChar, 0x000A);
    int withOutput = 0, withVowel = 0;
    for (const auto &row : ArabicTifinaghMap()) {
        withOutput += row.MainForm != 0;
        withVowel += row.VowelForm != 0;
    }
    EXPECT_EQ(withOutput, 54);
    EXPECT_EQ(withVowel, 3);
}

TEST(ArabicTable, LookupGivesTheLastRow) {
    struct Case {
        char16_t key;
        int main, vowel;
    };
    // A main form of 0 still belongs to a row that exists: theh and U+06F0 are found but have no
    // output, unlike the keys at the end of this test, which have no row at all.
    const Case cases[] = {
        {u'\u0686', 0x2D33, 0}, // tcheh: row 177, not the empty row 135
        {u'\u06AF', 0x2D33, 0},      {u'\u06A9', 0x2D3D, 0},
        {u'\u0643', 0x2D3D, 0},      {u'\u0660', u'0', 0},
        {u'\u0669', u'9', 0},        {u'\u06F0', 0, 0},
        {u'\u062B', 0, 0},           {u'\u0630', 0, 0},
        {u'\uFEC8', 0x2D65, 0},      {u' ', u' ', 0},
        {u'\n', u'\n', 0},           {u'\u0627', 0x2D30, 0x2D30},
        {u'\u0648', 0x2D61, 0x2D53}, {u'\u064A', 0x2D62, 0x2D49},
    };
    for (const auto &c : cases) {
        const auto row = LookupArabicRow(c.key);
        // The assertion must come before the row is read, since it leaves the test when the
        // optional is empty.
        ASSERT_TRUE(row.has_value()) << std::hex << int(c.key);
        EXPECT_EQ(row->MainForm, c.main) << std::hex << int(c.key);
        EXPECT_EQ(row->VowelForm, c.vowel) << std::hex << int(c.key);
    }
    // Near neighbours of known keys are included: LF has a row but CR has none, and U+FEC8 has one
    // but U+FEC7 has none.
    for (char16_t none : {u'\r', u'A', u'\u2D30', u'\uFEC7', u'\uFE8D'})
        EXPECT_FALSE(LookupArabicRow(none).has_value()) << std::hex << int(none);
}

} // namespace
