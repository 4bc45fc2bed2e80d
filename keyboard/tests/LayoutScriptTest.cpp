// SPDX-License-Identifier: GPL-3.0-or-later
#include "Printers.h"

#include "keyboard/LayoutScript.h"

#include <gtest/gtest.h>

#include <string_view>

namespace lumaret::keyboard {
namespace {

using enum LayoutScript;

// Checks how the script of a keyboard layout is told from what its keys type. One table feeds
// plain characters to the counting, the other names layouts whose key maps are compiled from the
// keyboard data installed on the machine. A last test covers which key names count as letter keys.
// Unknown stands both for too few letters and for a layout that cannot be found.
struct LettersCase {
    const char *name;
    std::u32string_view typed;
    LayoutScript script;
};

void PrintTo(const LettersCase &c, std::ostream *os) {
    *os << c.name;
}

// Letters outside ASCII, such as the ɛ and ɣ of Kabyle, still count as Latin. In MajorityWins
// twelve Arabic letters outweigh three Latin ones, while in TooFewLetters the three Latin letters
// are not enough to decide, and the seven digits do not help.
const LettersCase kLettersCases[] = {
    {"Qwerty", U"qwertyuiop[]asdfghjkl;'zxcvbnm,./", Latin},
    {"KabyleLatin", U"azɛrtyuiopɣasdfghjklmwxcvbn,;:", Latin},
    {"Arabic", U"ضصثقفغعهخحجدشسيبلاتنمكطئءؤرلاىةوزظ", Arabic},
    {"Tifinagh", U"ⴰⵣⴻⵔⵜⵢⵓⵉⵄⵃⵇⵙⴷⴼⴳⵀⵊⴽⵍⵎⵡⵅⵛⵠⴱⵏ", Tifinagh},
    {"Cyrillic", U"йцукенгшщзхъфывапролджэячсмитьбю", Other},
    // Punctuation and digits tell nothing; a few Latin letters among Arabic ones change nothing.
    {"MajorityWins", U"ضصثقفغعهخحجدabc,.;", Arabic},
    {"DigitsAndPunctuationOnly", U"1234567890-=[];',./", Unknown},
    {"TooFewLetters", U"abc1234567", Unknown},
    {"Empty", U"", Unknown},
};

class ScriptOfLettersTest : public ::testing::TestWithParam<LettersCase> {};

TEST_P(ScriptOfLettersTest, CountsLettersOnly) {
    const LettersCase &c = GetParam();
    // The text is UTF-32, so each element of the span is one whole character. The length comes
    // from the view, which leaves out the terminating zero.
    EXPECT_EQ(ScriptOfLetters(std::span(c.typed.data(), c.typed.size())), c.script);
}

INSTANTIATE_TEST_SUITE_P(Letters, ScriptOfLettersTest, ::testing::ValuesIn(kLettersCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The variant can change the script: "ma" is Arabic by itself and Tifinagh with the variant
// "tifinagh".
struct LayoutCase {
    const char *name;
    const char *layout, *variant;
    LayoutScript script;
};

void PrintTo(const LayoutCase &c, std::ostream *os) {
    *os << c.name;
}

// What the layouts of the system's keyboard data type, whatever their names say.
const LayoutCase kLayoutCases[] = {
    {"Us", "us", "", Latin},
    {"French", "fr", "", Latin},
    {"Arabic", "ara", "", Arabic},
    {"MoroccanArabic", "ma", "", Arabic},
    {"MoroccanTifinagh", "ma", "tifinagh", Tifinagh},
    {"MoroccanTifinaghPhonetic", "ma", "tifinagh-phonetic", Tifinagh},
    {"AlgerianLatin", "dz", "", Latin},
    {"AlgerianTifinagh", "dz", "ber", Tifinagh},
    {"Russian", "ru", "", Other},
    {"NoSuchLayout", "no-such-layout", "", Unknown},
};

class ScriptOfLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ScriptOfLayoutTest, FromTheCompiledLayout) {
    const LayoutCase &c = GetParam();
    // A layout that does not exist must give Unknown, not an error.
    EXPECT_EQ(ScriptOfLayout(c.layout, c.variant), c.script);
}

INSTANTIATE_TEST_SUITE_P(KeyboardData, ScriptOfLayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The rows end at different columns: AD at 12, AC at 11 and AB at 10, each counted from 01. A name
// must have exactly four characters, so "AD1" and "AD011" are refused as well.
TEST(IsLetterKeyName, ThreeLetterRowsOnly) {
    for (const char *name : {"AD01", "AD12", "AC01", "AC11", "AB01", "AB10"})
        EXPECT_TRUE(IsLetterKeyName(name)) << name;
    // The number row, keys past a row's end, the space bar and malformed names.
    for (const char *name : {"AE01", "AD00", "AD13", "AC12", "AB11", "SPCE", "AD1", "AD011", ""})
        EXPECT_FALSE(IsLetterKeyName(name)) << name;
}

} // namespace
} // namespace lumaret::keyboard
