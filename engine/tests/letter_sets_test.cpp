// SPDX-License-Identifier: GPL-3.0-or-later
// What sets the Kabyle set apart, the one Arabic spelling of a word in the extended sets, the
// mends that hold in every set (slashes and indents from Arabic), and the hint that the
// extended set would serve.
#include "engine/convert.h"
#include "engine/letter_hint.h"
#include "text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace {
using namespace lumaret::engine;
using enum ScriptKind;
using lumaret::testing::FromUtf8;
using lumaret::testing::Show;

constexpr auto kClassic = LetterSet::Classic;
constexpr auto kExtended = LetterSet::Extended;
constexpr auto kKabyle = LetterSet::Kabyle;

struct Case {
    const char *name;
    ScriptKind source, target;
    LetterSet letters;
    std::u16string_view in, out;
};
std::ostream &operator<<(std::ostream &os, const Case &c) {
    return os << c.name;
}

const Case kCases[] = {
    // Kabyle writes its neutral vowel, where the extended set writes it only between equals.
    {"KabyleWritesEveryE", skLatin, skTifinagh, kKabyle, u"yefka ameksa Ee", u"ⵢⴻⴼⴽⴰ ⴰⵎⴻⴽⵙⴰ ⴻⴻ"},
    {"ExtendedWritesEBetweenEquals", skLatin, skTifinagh, kExtended, u"yefka tettwaru",
     u"ⵢⴼⴽⴰ ⵜⴻⵜⵜⵡⴰⵔⵓ"},
    {"KavroKabyleWritesEveryE", skKavro, skTifinagh, kKabyle, u"yevli", u"ⵢⴻⵖⵍⵉ"},
    {"KabyleEBackToLatin", skTifinagh, skLatin, kKabyle, u"ⵢⴻⴼⴽⴰ", u"yefka"},
    // ... and neither writes it in Arabic, from Latin as from Tifinagh.
    {"KabyleEIntoArabic", skLatin, skArabic, kKabyle, u"ameksa tettwaru", u"أمكسا تتّوارو"},
    {"KabyleYeyIntoArabic", skTifinagh, skArabic, kKabyle, u"ⴰⵎⴻⴽⵙⴰ ⵜⴻⵜⵜⵡⴰⵔⵓ", u"أمكسا تتّوارو"},
    {"ExtendedEIntoArabic", skLatin, skArabic, kExtended, u"tet", u"تت"},
    {"ClassicEIntoArabic", skLatin, skArabic, kClassic, u"tet", u"تيت"},
    // ţ and ç stay, so that the loss report names them; the other sets read ţ as t.
    {"KabyleKeepsTs", skLatin, skTifinagh, kKabyle, u"ţţ Ţ", u"ţţ Ţ"},
    {"KabyleKeepsTsInArabic", skLatin, skArabic, kKabyle, u"aţa", u"أţأ"}, // ţ is no letter there
    {"KabyleKeepsTsInLatin", skLatin, skLatin, kKabyle, u"aţaç", u"aţaç"},
    {"KabyleKeepsCedilla", skLatin, skTifinagh, kKabyle, u"çç", u"çç"},
    {"ExtendedReadsTsAsT", skLatin, skTifinagh, kExtended, u"ţţ", u"ⵜⵜ"},
    {"ExtendedNormalisesTs", skLatin, skLatin, kExtended, u"aţa", u"ata"},
    // Every word-initial vowel takes its hamza form, as from Tifinagh; classic only the first.
    {"HamzaAfterASpace", skLatin, skArabic, kExtended, u"ar imalass d uskkil",
     u"أر ئمالاسّ د ؤسكّيل"},
    {"HamzaAfterASpaceFromTifinagh", skTifinagh, skArabic, kExtended, u"ⴰⵔ ⵉⵎⴰⵍⴰⵙⵙ ⴷ ⵓⵙⴽⴽⵉⵍ",
     u"أر ئمالاسّ د ؤسكّيل"},
    {"HamzaAfterSigns", skLatin, skArabic, kKabyle, u"(ul) 2a-i", u"(ؤل) 2أ-ئ"},
    {"HamzaInCapitalsAndO", skLatin, skArabic, kExtended, u"Ali Odi", u"ألي ؤدي"},
    {"HamzaOnAFoldedCapital", skLatin, skArabic, kExtended, u"İmi", u"ئمي"}, // İ reads as i
    {"NoHamzaAfterALetterOrE", skLatin, skArabic, kKabyle, u"tala ea", u"تالا أ"},
    {"KavroOIsNoVowel", skKavro, skArabic, kExtended, u"ar oli", u"أر علي"},
    {"ClassicHamzaAtTheLineStartOnly", skLatin, skArabic, kClassic, u"ar imalass", u"أر يمالاسّ"},
    // A doubled semivowel takes the gemination mark from both.
    {"DoubledYFromLatin", skLatin, skArabic, kExtended, u"mayyu awwal", u"مايّو أوّال"},
    {"DoubledYFromTifinagh", skTifinagh, skArabic, kExtended, u"ⵎⴰⵢⵢⵓ ⴰⵡⵡⴰⵍ ⵢⵢⵢ", u"مايّو أوّال يّي"},
    {"ClassicDoubledYFromTifinagh", skTifinagh, skArabic, kClassic, u"ⵎⴰⵢⵢⵓ", u"ماييو"},
    // A semivowel between two non-vowels takes sukun from both; e is no vowel here.
    {"SukunFromTifinagh", skTifinagh, skArabic, kExtended, u"ⵢⵏⵏⴰⵢⵔ ⵜⵢⵜ", u"يْنّاير تيْت"},
    {"SukunFromLatin", skLatin, skArabic, kKabyle, u"ynnayr tyet", u"يْنّاير تيْت"},
    {"SukunBesideYeyFromTifinagh", skTifinagh, skArabic, kKabyle, u"ⵜⵢⴻⵜ", u"تيْت"},
    {"ClassicNoSukunFromTifinagh", skTifinagh, skArabic, kClassic, u"ⵜⵢⵜ", u"تيت"},
    // The Cyrillic look-alikes of ɛ, as the Greek ones.
    {"CyrillicEpsilonNormalised", skLatin, skLatin, kExtended, u"ԑԐ", u"ɛƐ"},
    {"CyrillicEpsilonToTifinagh", skLatin, skTifinagh, kKabyle, u"ԑԐ", u"ⵄⵄ"},
    {"CyrillicEpsilonToArabic", skLatin, skArabic, kExtended, u"aԑ", u"أع"},
    {"CyrillicEpsilonClassic", skLatin, skLatin, kClassic, u"ԑԐ", u"ԑԐ"},
    // In every set, slashes and an indent come through from Arabic.
    {"SlashesClassic", skArabic, skLatin, kClassic, u"1/2 a\\b https://x.ma/y",
     u"1/2 a\\b https://x.ma/y"},
    {"SlashesExtended", skArabic, skTifinagh, kExtended, u"ب/ب \\", u"ⴱ/ⴱ \\"},
    {"SlashesKavro", skArabic, skKavro, kKabyle, u"1/2", u"1/2"},
    {"IndentClassic", skArabic, skLatin, kClassic, u"\t\tازول", u"\t\tazul"},
    {"IndentExtended", skArabic, skTifinagh, kExtended, u"\tازول ڤ", u"\tⴰⵣⵓⵍ ⵠ"},
    {"IndentKabyle", skArabic, skKavro, kKabyle, u"\tغ", u"\tv"},
    {"IndentBeforeAnAddress", skArabic, skLatin, kExtended, u"\u0001www.ⴰⵣ.ma", u"\u0001www.ⴰⵣ.ma"},
};

class LetterSets : public testing::TestWithParam<Case> {};
TEST_P(LetterSets, Convert) {
    const Case &c = GetParam();
    EXPECT_U16_EQ(ConvertLine(c.in, c.source, c.target, c.letters), c.out, c.name);
}
INSTANTIATE_TEST_SUITE_P(Rows, LetterSets, testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

std::vector<std::u16string> SampleLines(const char *name) {
    std::ifstream in(std::string(LUMARET_SAMPLES_DIR) + "/" + name);
    std::vector<std::u16string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(FromUtf8(line));
    return lines;
}

std::vector<std::u16string> Words(const std::vector<std::u16string> &lines) {
    std::vector<std::u16string> words;
    for (const auto &line : lines) {
        std::size_t i = 0;
        while (i < line.size()) {
            const std::size_t end = std::min(line.find(u' ', i), line.size());
            if (end > i)
                words.emplace_back(line.substr(i, end - i));
            i = end + 1;
        }
    }
    return words;
}

TEST(OneArabicSpelling, EverySampleWordFromLatinAndFromTifinagh) {
    for (const LetterSet letters : {kExtended, kKabyle}) {
        for (const char *latin : {"latin.txt", "standard-latin.txt"})
            for (const auto &w : Words(SampleLines(latin)))
                EXPECT_EQ(Show(LatinToArabic(w, letters)),
                          Show(TifinaghToArabic(LatinToTifinagh(w, letters), letters)))
                    << latin << ": " << Show(w);
        for (const char *tifinagh : {"tifinagh.txt", "standard-tifinagh.txt"})
            for (const auto &w : Words(SampleLines(tifinagh)))
                EXPECT_EQ(Show(TifinaghToArabic(w, letters)),
                          Show(LatinToArabic(TifinaghToLatin(w, letters), letters)))
                    << tifinagh << ": " << Show(w);
    }
}

TEST(OneArabicSpelling, TheStandardSamplesLineByLine) {
    // The same sentences in the two scripts, so word-initial vowels inside lines count too.
    const auto latin = SampleLines("standard-latin.txt"),
               tifinagh = SampleLines("standard-tifinagh.txt");
    ASSERT_EQ(latin.size(), tifinagh.size());
    ASSERT_FALSE(latin.empty());
    for (std::size_t i = 0; i < latin.size(); ++i)
        EXPECT_EQ(Show(LatinToArabic(latin[i], kExtended)),
                  Show(TifinaghToArabic(tifinagh[i], kExtended)))
            << "line " << i + 1;
}

TEST(KabyleLetters, KabyleTextGoesToTifinaghAndBack) {
    const auto lines = SampleLines("latin.txt");
    ASSERT_FALSE(lines.empty());
    for (const auto &line : lines) {
        const std::u16string tifinagh = LatinToTifinagh(line, kKabyle);
        EXPECT_EQ(Show(TifinaghToLatin(tifinagh, kKabyle)), Show(LowerText(line)));
        // The extended set drops most of these e.
        EXPECT_NE(Show(TifinaghToLatin(LatinToTifinagh(line, kExtended), kExtended)),
                  Show(LowerText(line)));
    }
}

struct HintCase {
    const char *name;
    ScriptKind source, target;
    std::u16string_view text;
    ExtendedLettersHint hint;
};
std::ostream &operator<<(std::ostream &os, const HintCase &c) {
    return os << c.name;
}

const HintCase kHints[] = {
    {"EmphaticR", skLatin, skTifinagh, u"azul, bṛayṛ", ExtendedLettersHint::Letters},
    {"YarrToLatin", skTifinagh, skLatin, u"ⴱⵕⴰⵢⵕ", ExtendedLettersHint::Letters},
    {"ArabicNg", skArabic, skTifinagh, u"أڭادير", ExtendedLettersHint::Letters},
    {"LatinOIntoTifinagh", skLatin, skTifinagh, u"ameqqran o", ExtendedLettersHint::Letters},
    {"CapitalTAtASentenceStart", skLatin, skTifinagh, u"azul. Takant d tamaziɣt",
     ExtendedLettersHint::SentenceCapitals},
    {"CapitalTAtTheLineStart", skLatin, skTifinagh, u"Takant",
     ExtendedLettersHint::SentenceCapitals},
    {"CapitalTInsideASentence", skLatin, skTifinagh, u"azul Takant", ExtendedLettersHint::None},
    {"CapitalTIntoArabicIsTheSame", skLatin, skArabic, u"Takant", ExtendedLettersHint::None},
    {"LettersBeforeCapitals", skLatin, skTifinagh, u"Takant ṛ", ExtendedLettersHint::Letters},
    {"ForeignLettersBothSetsCopy", skLatin, skTifinagh, u"azul ⴰ ب", ExtendedLettersHint::None},
    {"NothingLost", skTifinagh, skLatin, u"ⴰⵣⵓⵍ", ExtendedLettersHint::None},
};

class ExtendedHint : public testing::TestWithParam<HintCase> {};
TEST_P(ExtendedHint, SaysWhenTheExtendedSetWouldServe) {
    const HintCase &c = GetParam();
    EXPECT_EQ(static_cast<int>(ExtendedLettersWouldServe(c.text, c.source, c.target)),
              static_cast<int>(c.hint));
}
INSTANTIATE_TEST_SUITE_P(Rows, ExtendedHint, testing::ValuesIn(kHints),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ExtendedHint, CharactersOnTheirOwn) {
    EXPECT_TRUE(ConvertsWithExtendedLetters(U'ṛ', skLatin, skArabic));
    EXPECT_TRUE(ConvertsWithExtendedLetters(U'ی', skArabic, skLatin));
    EXPECT_FALSE(ConvertsWithExtendedLetters(U'ⴰ', skLatin, skTifinagh)); // copied by both
    EXPECT_FALSE(ConvertsWithExtendedLetters(U'a', skLatin, skTifinagh)); // no loss at all
    EXPECT_FALSE(ConvertsWithExtendedLetters(U'😀', skLatin, skTifinagh));
}

} // namespace
