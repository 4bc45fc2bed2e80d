// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/convert.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace {
using namespace lumaret::engine;

// Each test against the exact set of units it accepts, over the whole BMP.
TEST(CharacterTests, AcceptExactlyTheirSets) {
    const std::set<char16_t> shortVowel{u'\u064E', u'\u064F', u'\u0650', u'\u0652'};
    const std::set<char16_t> longVowel{u'\u0627', u'\u0648', u'\u064A'};
    const std::set<char16_t> tifVowel{u'*', u'\u2D30', u'\u2D3B', u'\u2D49', u'\u2D53', u'\u2D6F'};
    const std::set<char16_t> fullVowel{u'\u2D30', u'\u2D49', u'\u2D53'};
    const std::set<char16_t> wordBreak{u'\n', u'\r', u' '};
    // Written out, not read from the table whose rows the code scans: a changed row shows here.
    const std::u16string_view letterUnits =
        u"\u2D30\u2D31\u2D33\u2D37\u2D39\u2D3C\u2D3D\u2D40\u2D43\u2D44\u2D45\u2D47\u2D49\u2D4A"
        u"\u2D4D\u2D4E\u2D4F\u2D52\u2D53\u2D54\u2D56\u2D59\u2D5A\u2D5B\u2D5C\u2D5F\u2D61\u2D62"
        u"\u2D63\u2D65\u2D6F";
    const std::set<char16_t> letters(letterUnits.begin(), letterUnits.end());
    for (unsigned u = 0; u <= 0xFFFF; ++u) {
        const auto c = static_cast<char16_t>(u);
        ASSERT_EQ(IsShortVowelMark(c), shortVowel.count(c) == 1) << std::hex << u;
        ASSERT_EQ(IsArabicLongVowel(c), longVowel.count(c) == 1) << std::hex << u;
        ASSERT_EQ(IsTifinaghVowel(c), tifVowel.count(c) == 1) << std::hex << u;
        ASSERT_EQ(IsTifinaghFullVowel(c), fullVowel.count(c) == 1) << std::hex << u;
        ASSERT_EQ(IsTifinaghLetter(c), letters.count(c) == 1) << std::hex << u;
        ASSERT_EQ(IsWordBreak(c), wordBreak.count(c) == 1) << std::hex << u;
        const char16_t up = UpperText(std::u16string(1, c))[0];
        const bool vowel = up == u'Y' || up == u'I' || up == u'E' || up == u'O' || up == u'U' ||
                           up == u'A' || up == u'W';
        ASSERT_EQ(IsLatinVowel(c), vowel) << std::hex << u;
        ASSERT_EQ(IsLatinSemivowel(c), up == u'Y' || up == u'W') << std::hex << u;
    }
    EXPECT_EQ(letters.size(), 31u);
}

TEST(CharacterTests, EdgeCases) {
    EXPECT_FALSE(IsShortVowelMark(u'\u0651'));
    EXPECT_FALSE(IsShortVowelMark(u'\u064B'));
    EXPECT_TRUE(IsShortVowelMark(u'\u0652'));
    EXPECT_TRUE(IsTifinaghVowel(u'*'));
    EXPECT_FALSE(IsTifinaghFullVowel(u'*'));
    EXPECT_FALSE(IsTifinaghFullVowel(u'\u2D3B'));
    EXPECT_FALSE(IsTifinaghLetter(u' '));
    EXPECT_FALSE(IsTifinaghLetter(u'\u2D3B'));
    EXPECT_TRUE(IsTifinaghLetter(u'\u2D6F'));
    for (char16_t c : std::u16string_view(u"wWyYaeiouAEIOU"))
        EXPECT_TRUE(IsLatinVowel(c)) << char(c);
    EXPECT_FALSE(IsLatinVowel(u'\u00E9'));
    EXPECT_FALSE(IsLatinSemivowel(u'i'));
    EXPECT_TRUE(IsLatinVowel(u'\u0131')); // dotless i upper-cases to I
    EXPECT_FALSE(IsWordBreak(u'\t'));
    EXPECT_FALSE(IsWordBreak(u'\u00A0'));
}

TEST(UpperText, SimpleMappingKeepsLength) {
    struct Case {
        std::u16string_view in, upper, lower;
    };
    const Case cases[] = {
        {u"", u"", u""},
        {u"tamaziɣt", u"TAMAZIƔT", u"tamaziɣt"},
        {u"TAMAZIƔT ḌḤƐ", u"TAMAZIƔT ḌḤƐ", u"tamaziɣt ḍḥɛ"},
        {u"ḍḥɛɣṣṭẓ", u"ḌḤƐƔṢṬẒ", u"ḍḥɛɣṣṭẓ"},
        {u"i", u"I", u"i"},           // not dotted İ: no locale rules
        {u"\u0130", u"\u0130", u"i"}, // simple lower case of İ
        {u"ß", u"ß", u"ß"},           // full mapping would give SS; simple keeps one unit
        {u"ǅ", u"Ǆ", u"ǆ"},
        {u"ⴰⵣⵓⵍ ازول", u"ⴰⵣⵓⵍ ازول", u"ⴰⵣⵓⵍ ازول"},
        {u"\xD800x\xDC00", u"\xD800X\xDC00", u"\xD800x\xDC00"}, // lone surrogates stay
        {u"\U00010428", u"\U00010428", u"\U00010428"},          // a pair is two units, left alone
    };
    for (const auto &c : cases) {
        EXPECT_EQ(UpperText(c.in), c.upper);
        EXPECT_EQ(LowerText(c.in), c.lower);
    }
}

} // namespace
