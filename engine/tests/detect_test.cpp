// SPDX-License-Identifier: GPL-3.0-or-later
// Recognising the script of a text: the majority of its letters, and Kavro told from Latin by
// its words.
#include "engine/detect.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {
using namespace lumaret::engine;
using enum ScriptKind;

struct GuessCase {
    const char *name;
    std::u16string_view text;
    std::optional<ScriptKind> script;
};
std::ostream &operator<<(std::ostream &os, const GuessCase &c) {
    return os << c.name;
}

const GuessCase kGuesses[] = {
    {"Arabic", u"أزول فلاون، ماني تلّيت؟ 123", skArabic},
    {"ArabicWithDigits", u"ئمّا 2026 د 2976 ، 13 ن يناير", skArabic},
    {"ArabicWithALatinWord", u"أزول فلاون ok ماني تلّيت", skArabic},
    {"Tifinagh", u"ⴰⵣⵓⵍ ⴼⵍⵍⴰⵡⵏ, ⵎⴰⵏⵉ ⵜⵍⵍⵉⵜ?", skTifinagh},
    {"TifinaghWithLatinAddresses",
     u"ⴰⵣⵓⵍ https://tamazight.example/asggwas/tifinagh ⵏⵖ azul@tamazight.example", skTifinagh},
    {"Latin", u"Azul fellawen, amek tellam? Ad yeɣli waḍu.", skLatin},
    {"LatinWithoutDiacritics", u"Azul fellawen, amek tellam?", skLatin},
    {"LatinWithEnglishNames",
     u"Sekcem JavaScript deg DevTools neɣ PowerShell, syin ldi HTML s iPhone-ik.", skLatin},
    {"LatinWithAFewEnglishWords",
     u"Ad yeɣli waḍu, ad nruḥ ɣer tala. Click Save to keep your changes.", skLatin},
    {"LatinWithOneKavroLookingWord",
     u"Azul fellawen, amek tellam? Ldi iTunes, syin ad tafeḍ tizlit-ik yakk deg-s ass-a.", skLatin},
    {"Kavro", u"Ad yevli waDu, aTTan n uSemmiD.", skKavro},
    {"KavroWithAnEnglishName", u"Ad yevli waDu deg JavaScript, aTTan n uSemmiD.", skKavro},
    {"KavroAllCapsWordsDoNotCount", u"HTML CSS aDrar", skKavro},
    {"Mixed", u"ⴰⵣⵓⵍ azul", std::nullopt},
    {"MixedArabicAndLatin", u"أزول azul فلاون fellawen", std::nullopt},
    {"NoLetters", u"123 — !?", std::nullopt},
    {"OnlyAnAddress", u"https://tamazight.example", std::nullopt},
    {"LatinAndKavroAtOnceIsLatin", u"aDrar yeɣli", skLatin},
    {"KavroOutnumbersDiacritics", u"aDrar aTTan waDu yeɣli", skKavro},
};

class Guesses : public ::testing::TestWithParam<GuessCase> {};
TEST_P(Guesses, NameTheScriptOrRefuse) {
    const auto guess = GuessScript(GetParam().text);
    EXPECT_EQ(guess.script, GetParam().script) << guess.reason;
    EXPECT_EQ(guess.reason.empty(), guess.script.has_value());
}
INSTANTIATE_TEST_SUITE_P(Samples, Guesses, ::testing::ValuesIn(kGuesses),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Guesses, AMajorityOfThreeFifthsDecides) {
    // 6 Tifinagh letters to 4 Latin ones decide; 5 to 4 do not.
    EXPECT_EQ(GuessScript(u"ⴰⵣⵓⵍ ⴰⵣ azul").script, skTifinagh);
    EXPECT_EQ(GuessScript(u"ⴰⵣⵓⵍ ⴰ azul").script, std::nullopt);
}

TEST(Guesses, AWordCutBetweenTwoPiecesCountsOnce) {
    LetterCount whole, pieces;
    whole.Add(u"ad yevli waDu");
    pieces.Add(u"ad yevli wa");
    pieces.Add(u"Du");
    EXPECT_EQ(pieces.latinWords, whole.latinWords);
    EXPECT_EQ(GuessScript(pieces).script, skKavro);
    EXPECT_EQ(GuessScript(whole).script, skKavro);
}

} // namespace
