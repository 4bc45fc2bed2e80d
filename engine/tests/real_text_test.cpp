// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers, punctuation and foreign words inside Amazigh text come through every converter as
// they were typed, in both letter sets.
#include "engine/convert.h"
#include "text.h"

#include <gtest/gtest.h>

namespace {
using namespace lumaret::engine;
using enum ScriptKind;

struct Case {
    const char *name;
    ScriptKind source, target;
    std::u16string_view in, out;
    friend void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }
};

// Doubled letters and doubled digits part ways: in the Latin row ddu gains a shadda, while the 00
// in 100 stays two digits.
const Case kCases[] = {
    {"ArabicDigitsPunctuationAndLatinWords", skArabic, skTifinagh,
     u"سنة 2000 ... !! www ۱۲۳ Facebook مدّن دد", u"ⵙⵏⴰ 2000 ... !! www 123 Facebook ⵎⴷⴷⵏ ⴷⴻⴷ"},
    {"LatinRepeatedDigitsStayDigits", skLatin, skArabic, u"azul 100 2000 www ddu",
     u"أزول 100 2000 وّو دّو"},
    {"TifinaghStrangersBreakTheRun", skTifinagh, skArabic, u"ⴰ b ⴰ 100 ⵜxⵜ a b ⴷⴷ",
     u"أ b أ 100 تxت a b دّ"},
    {"KavroRepeatedDigitsStayDigits", skKavro, skArabic, u"1100 ٢٢ ۳۳ DD", u"1100 ٢٢ ۳۳ ضض"},
    {"ExtendedArabicIndicDigitsToLatin", skArabic, skLatin, u"۰۱۲۳۴۵۶۷۸۹ ازول", u"0123456789 azul"},
};

class NumbersAndForeignWords : public testing::TestWithParam<Case> {};

TEST_P(NumbersAndForeignWords, SurviveInBothLetterSets) {
    const Case &c = GetParam();
    EXPECT_U16_EQ(ConvertLine(c.in, c.source, c.target), c.out, "classic");
    EXPECT_U16_EQ(ConvertLine(c.in, c.source, c.target, LetterSet::Extended), c.out, "extended");
}

// The row's name becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Mends, NumbersAndForeignWords, testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
