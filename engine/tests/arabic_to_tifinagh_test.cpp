// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/convert.h"
#include "engine/converters_p.h"
#include "engine/tests/literal_rules.h"
#include "text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {
using namespace lumaret::engine;
using namespace std::string_literals;

// Pins down ArabicToTifinagh in two ways. Hand-written pairs fix the expected output for vowel
// runs, word edges, doubling, signs and spacing. Random texts are then compared with
// lumaret::literal::ArabicToTifinagh, a second implementation of the same rule, to reach
// combinations that nobody listed. A deliberate change of the rule therefore has to be made in
// both implementations as well as in the pairs.
struct Case {
    std::u16string_view in, out;
};

// EXPECT rather than ASSERT, so one failing pair does not hide those after it; the message shows
// the input.
void ExpectAll(const std::vector<Case> &cases) {
    for (const auto &c : cases)
        EXPECT_U16_EQ(ArabicToTifinagh(c.in), c.out, "input: " + lumaret::testing::Show(c.in));
}

// The place in the run decides which column of ArabicTifinaghMap a letter is read from: in يوي the
// first yeh is the consonant ⵢ and the last the vowel ⵉ. A vowel mark after the run changes the
// reading too: بيت has ⵉ, but بيَ ends in ⵢ and the fatha itself writes nothing.
TEST(ArabicToTifinagh, WordsAndLongVowelRuns) {
    ExpectAll({{u"ازول", u"ⴰⵣⵓⵍ"},
               {u"أزول", u"ⴰⵣⵓⵍ"},
               {u"تامازيغت", u"ⵜⴰⵎⴰⵣⵉⵖⵜ"},
               {u"بيت", u"ⴱⵉⵜ"},
               {u"كتاب", u"ⴽⵜⴰⴱ"},
               // runs at the start of a word
               {u"يوي", u"ⵢⵡⵉ"},
               {u"ايور", u"ⴰⵢⵓⵔ"},
               {u"اوار", u"ⴰⵡⴰⵔ"},
               {u"اوي", u"ⴰⵡⵉ"},
               {u"ايا", u"ⴰⵢⴰ"},
               {u"يوا", u"ⵢⵡⴰ"},
               {u"وا", u"ⵡⴰ"},
               {u"ييي", u"ⵢⵉⵢ"},
               // runs inside a word
               {u"بوا", u"ⴱⵡⴰ"},
               {u"بيا", u"ⴱⵢⴰ"},
               {u"بايو", u"ⴱⴰⵢⵡ"},
               {u"بياي", u"ⴱⵉⴰⵢ"},
               {u"بيي", u"ⴱⵉⵢ"},
               {u"بيو", u"ⴱⵉⵡ"},
               {u"بَي", u"ⴱⴰⵉ"},
               // a run followed by a vowel mark
               {u"بيَ", u"ⴱⵢ"},
               {u"سُو", u"ⵙⵯⵓ"}});
}

TEST(ArabicToTifinagh, WordEndsAndBeginnings) {
    ExpectAll({{u"تيرة", u"ⵜⵉⵔⴰ"},
               {u"سلامه", u"ⵙⵍⴰⵎⴰ"},
               {u"على", u"ⵄⵍⴰ"},
               {u"آمان", u"ⴰⵎⴰⵏ"},
               {u"ءادرار", u"ⴰⴷⵔⴰⵔ"}});
}

// Shadda and the asterisk write the letter twice, while a letter typed twice gets ⴻ between, so
// the two spellings stay distinct. Equality is judged on the Tifinagh result: the two different
// kafs in كک both give ⴽ and count as a pair. Alef is the exception, اا giving a single ⴰ.
TEST(ArabicToTifinagh, ShaddaAndEqualLetters) {
    ExpectAll({{u"مدّن", u"ⵎⴷⴷⵏ"},
               {u"بّا", u"ⴱⴱⴰ"},
               {u"ربّ", u"ⵔⴱⴱ"},
               {u"بيّ", u"ⴱⵢⵢ"},
               {u"\u0651ب", u"\u0651ⴱ"},
               {u"ب*", u"ⴱⴱ"},
               {u"دد", u"ⴷⴻⴷ"},
               {u"ممم", u"ⵎⴻⵎⴻⵎ"},
               {u"كک", u"ⴽⴻⴽ"},
               {u"اا", u"ⴰ"},
               // only Tifinagh letters pair up: digits, punctuation and Latin stay as typed
               {u"abba", u"abba"},
               {u"...", u"..."},
               {u"١١", u"11"},
               {u"۱۲۳", u"123"}});
}

TEST(ArabicToTifinagh, YeyPairsEndAndLeadingMarkerStays) {
    // A pair of yey, with or without a marker between, loses its second yey.
    ExpectAll({{u"ⴻ*ⴻ", u"ⴻⴻ"},
               {u"بّⴻⴻ", u"ⴱⴱⴻ"},
               {u"بّⴻ*ⴻ", u"ⴱⴱⴻⴻ"},
               {u"ⴻⴻ", u"ⴻ"},
               // a marker with no letter before it in the word is the user's asterisk
               {u"*", u"*"},
               {u"*ب", u"*ⴱ"},
               {u"ثّ", u"*"},
               {u"ب *", u"ⴱ *"}});
}

TEST(ArabicToTifinagh, SignsAndStrangers) {
    ExpectAll({{u"ثور", u"ⵓⵔ"},
               {u"كتابًا", u"ⴽⵜⴰⴱⴰ"},
               {u"١٢٣", u"123"},
               {u"، ؟ ؛ /", u", ? ; /"}, // slashes stay as typed: 1/2, https://
               {u"abc", u"abc"},
               {u"ⵣ", u"ⵣ"},
               {u"\\", u"\\"},
               {u"ب/ب\\ب", u"ⴱ/ⴱ\\ⴱ"}});
}

TEST(ArabicToTifinagh, Spacing) {
    ExpectAll({{u"ab cd", u"ab cd"},
               {u"ab  cd", u"ab  cd"},
               {u" ab", u"  ab"},
               {u"ab ", u"ab"},
               {u"  ab  cd  ", u"   ab  cd "},
               {u"   ", u"   "},
               {u"", u""},
               {u"ab\r\ncd", u"ab cd"},
               {u"\tab", u"\tab"}, // an indent stays
               {u"\t\u0001ab cd", u"\t\u0001ab cd"},
               {u"\t", u"\t"},
               {u"\t ab", u"\t  ab"},
               {u"\tاب", u"\tⴰⴱ"}, // the alef begins the word, not the tab
               {u"ab \t cd", u"ab  cd"}});
}

TEST(ArabicToTifinagh, CompositionsFollowIt) {
    for (std::u16string_view text : {u"تامازيغت ازول", u"ضحعغصطژ", u"بّⴻ*ⴻ abc"}) {
        EXPECT_EQ(ArabicToLatin(text), TifinaghToLatin(ArabicToTifinagh(text)));
        EXPECT_EQ(ArabicToKavro(text), TifinaghToKavro(ArabicToTifinagh(text)));
    }
}

// The fixed seed repeats the same texts on each run with the same library. Lengths go from 0 to
// 14, so empty input is covered too.
TEST(ArabicToTifinagh, MatchesTheRuleAsWrittenOnRandomText) {
    const std::u16string alphabet = u"اويدمبتّ*ُ َِْأةهىآءⴻⵓⵉⴰ ab/\\\t\r\nكک١ثً";
    std::mt19937 rng(20261222);
    // Both bounds are inclusive, hence the size minus one.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 14);
    for (int n = 0; n < 60000; ++n) {
        std::u16string text;
        for (int len = length(rng); len > 0; --len)
            text += alphabet[pick(rng)];
        ASSERT_EQ(ArabicToTifinagh(text), lumaret::literal::ArabicToTifinagh(text))
            << lumaret::testing::Show(text);
    }
}

// The line read in place against the reading that copies each word first, in every letter
// set, on every code unit in the places where the word rules look at it, and on random lines of
// many words.
constexpr LetterSet kLetterSets[] = {LetterSet::Classic, LetterSet::Extended, LetterSet::Kabyle};

TEST(ArabicToTifinagh, InPlaceReadingMatchesTheWordCopiesOnEveryUnit) {
    // Before and after the unit: word edges, long-vowel runs, shadda, marks, equal letters.
    const std::u16string_view contexts[][2] = {
        {u"", u""},        {u"ب", u""},   {u"", u"ب"},    {u"ب", u"ب"},   {u"ا", u""},
        {u"", u"ا"},       {u"بي", u"و"}, {u"و", u"ي"},   {u"بّ", u""},    {u"ب", u"\u0651ا"},
        {u"ي", u"\u064E"}, {u"ⴰ", u"ⴰ"},  {u"\t", u" ب"}, {u"ب ", u"  "}, {u"*", u"*"},
    };
    std::u16string text;
    for (const LetterSet letters : kLetterSets) {
        for (char32_t u = 0; u <= 0xFFFF; ++u) {
            for (const auto &[before, after] : contexts) {
                text.assign(before).push_back(static_cast<char16_t>(u));
                text.append(after);
                ASSERT_EQ(ArabicToTifinagh(text, letters),
                          detail::ArabicToTifinaghByWordCopies(text, letters))
                    << lumaret::testing::Show(text) << " in letter set " << int(letters);
            }
        }
    }
}

TEST(ArabicToTifinagh, InPlaceReadingMatchesTheWordCopiesOnRandomLines) {
    const std::u16string alphabet = u"اويیأآءةهىّ*ُ َِْبدمتكکڤ١ثًⴻⵓⵉⴰⵢⵡ ab/\\\t\r\n\u0001\u0000"s;
    std::mt19937 rng(20270104);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 80);
    for (const LetterSet letters : kLetterSets) {
        for (int n = 0; n < 20000; ++n) {
            std::u16string text;
            for (int len = length(rng); len > 0; --len)
                text += rng() % 16 == 0 ? static_cast<char16_t>(rng()) : alphabet[pick(rng)];
            ASSERT_EQ(ArabicToTifinagh(text, letters),
                      detail::ArabicToTifinaghByWordCopies(text, letters))
                << lumaret::testing::Show(text) << " in letter set " << int(letters);
        }
    }
}

// Pieces of 1 to 40 equal letters are added until the text has at least 300 units, so it ends
// between 300 and 339.
TEST(ArabicToTifinagh, MatchesTheRuleAsWrittenOnLongRuns) {
    std::mt19937 rng(7);
    const std::u16string letters = u"دماويّ*ⴻⵓ";
    for (int n = 0; n < 200; ++n) {
        std::u16string text;
        // runs of one letter, long enough for the rescanning rule to show its work
        while (text.size() < 300)
            text.append(1 + rng() % 40, letters[rng() % letters.size()]);
        ASSERT_EQ(ArabicToTifinagh(text), lumaret::literal::ArabicToTifinagh(text))
            << lumaret::testing::Show(text);
    }
}

} // namespace
