// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TextRoutines.h"
#include "tests/support/QtPrinters.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string_view>

using namespace lumaret::controls;

namespace {

// Passes the length explicitly, so the text need not be null-terminated. The QString is a copy and
// does not depend on the view.
QString Q(std::u16string_view s) {
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

struct TextCase {
    const char *name;
    // GoogleTest finds this friend by argument-dependent lookup and prints the case's name on
    // failure instead of the raw bytes of the struct.
    friend void PrintTo(const TextCase &c, std::ostream *os) { *os << c.name; }
    std::u16string_view in;
    std::u16string_view out;
};

// Turns the name field of any case struct into the test's suffix. GoogleTest accepts only letters,
// digits and underscores there and needs each name to be unique within its suite, so new table
// rows must follow that.
template <class T> std::string CaseName(const testing::TestParamInfo<T> &info) {
    return info.param.name;
}

// Restores the default locale after a test that changes the decimal separator.
class LocaleGuard {
  public:
    explicit LocaleGuard(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(m_saved); }

  private:
    QLocale m_saved = QLocale();
};

} // namespace

// Right-to-left detection

struct RtlCase {
    const char *name;
    friend void PrintTo(const RtlCase &c, std::ostream *os) { *os << c.name; }
    std::u16string_view text;
    bool rightToLeft;
};

class IsRightToLeftTextTest : public testing::TestWithParam<RtlCase> {};

// The scan passes over the skip set and stops at the first other character, which need not be a
// letter: a space, digit or dot also stops it and gives false, even with Arabic right after it.
TEST_P(IsRightToLeftTextTest, FirstLetterOutsideSkipSetDecides) {
    EXPECT_EQ(IsRightToLeftText(Q(GetParam().text)), GetParam().rightToLeft);
}

// The rows pin both ends of the accepted range: U+05D0 and U+070D are right-to-left, while U+05CF
// and U+0710 are not. Text that is empty or made only of skipped characters is false.
const RtlCase kRtlCases[] = {
    {"EmptyIsFalse", u"", false},
    {"ParenthesisSkipped", u"(\u0628", true},
    {"OnlySkipSet", u"#!", false},
    {"WholeSkipSet", u"!#$%()*+-=@[]^\u0628", true},
    {"SpaceDecides", u" \u0628", false},
    {"DigitDecides", u"12 \u0628", false},
    {"DotIsNotSkipped", u".\u0628", false},
    {"HebrewAlef", u"\u05D0", true},
    {"LastOfRange", u"\u070D", true},
    {"BeforeRange", u"\u05CF", false},
    {"SyriacAlaphOutside", u"\u0710", false},
    {"Latin", u"azul", false},
};
INSTANTIATE_TEST_SUITE_P(AbjGeneral, IsRightToLeftTextTest, testing::ValuesIn(kRtlCases),
                         CaseName<RtlCase>);

// SQL literals

class QuoteSqlTextTest : public testing::TestWithParam<TextCase> {};

// Each character in the escape set closes the current literal, adds CHAR(code) and opens a new
// literal. An escaped character at either end, or next to another one, therefore leaves an empty
// '' beside it, as "50%" shows with its trailing ''.
TEST_P(QuoteSqlTextTest, EscapeSetBecomesCharPieces) {
    EXPECT_EQ(QuoteSqlText(Q(GetParam().in)), Q(GetParam().out));
}

// The escape set covers quotes, minus, angle brackets, percent, star, comma, semicolon and equals.
// Dots and exclamation marks stay inside the literal.
const TextCase kSqlCases[] = {
    {"Plain", u"ab", u"'ab'"},
    {"Empty", u"", u"''"},
    {"Quote", u"a'b", u"'a' + CHAR(39) + 'b'"},
    {"Minus", u"x-1", u"'x' + CHAR(45) + '1'"},
    {"AngleBrackets", u"<>", u"'' + CHAR(60) + '' + CHAR(62) + ''"},
    {"PercentAtEnd", u"50%", u"'50' + CHAR(37) + ''"},
    {"DoubleQuote", u"\"", u"'' + CHAR(34) + ''"},
    {"StarCommaSemicolonEquals", u"*,;=",
     u"'' + CHAR(42) + '' + CHAR(44) + '' + CHAR(59) + '' + CHAR(61) + ''"},
    {"OtherPunctuationKept", u"a.b!", u"'a.b!'"},
};
INSTANTIATE_TEST_SUITE_P(AbjGeneral, QuoteSqlTextTest, testing::ValuesIn(kSqlCases),
                         CaseName<TextCase>);

// Space and kashida filters

struct FilterCase {
    const char *name;
    friend void PrintTo(const FilterCase &c, std::ostream *os) { *os << c.name; }
    // A pointer to the function under test, so one test body serves all the filters that share
    // this signature.
    QString (*filter)(QStringView);
    std::u16string_view in;
    std::u16string_view out;
};

class SpaceKashidaFilterTest : public testing::TestWithParam<FilterCase> {};

TEST_P(SpaceKashidaFilterTest, Filters) {
    EXPECT_EQ(GetParam().filter(Q(GetParam().in)), Q(GetParam().out));
}

// Collapsing affects runs of spaces only: inner tabs stay, though line breaks at the ends are
// trimmed. In BothSinglePass the kashida between two spaces goes but both spaces remain, since
// they were not adjacent in the input; a second pass would merge them. Trim removes characters up
// to U+0020, so U+0001 goes and "!" (U+0021) stays.
const FilterCase kFilterCases[] = {
    {"CollapseRuns", CollapseSpaces, u"  a   b  ", u"a b"},
    {"CollapseKeepsTabs", CollapseSpaces, u"a\t\tb", u"a\t\tb"},
    {"CollapseTrimsLineBreaks", CollapseSpaces, u"\r\na  b\r\n", u"a b"},
    {"CollapseKeepsKashida", CollapseSpaces, u"\u0628\u0640\u0640", u"\u0628\u0640\u0640"},
    {"KashidaRemoved", RemoveKashida, u"\u0628\u0640\u0640\u0640\u0628", u"\u0628\u0628"},
    {"KashidaTrims", RemoveKashida, u" \u0628\u0640\u0628 ", u"\u0628\u0628"},
    {"KashidaKeepsSpaceRuns", RemoveKashida, u"a  b", u"a  b"},
    {"BothSinglePass", CollapseSpacesAndKashida, u"a \u0640 b", u"a  b"},
    {"BothTogether", CollapseSpacesAndKashida, u"  a\u0640  b ", u"a b"},
    {"TrimStopsAtU0021", Trim, u"\u0001!x!\u0020", u"!x!"},
    {"TrimLeftOnly", TrimLeft, u"  x  ", u"x  "},
};
INSTANTIATE_TEST_SUITE_P(AbjGeneral, SpaceKashidaFilterTest, testing::ValuesIn(kFilterCases),
                         CaseName<FilterCase>);

// Numbers

struct NumberCase {
    const char *name;
    friend void PrintTo(const NumberCase &c, std::ostream *os) { *os << c.name; }
    // Zero or a negative value means no bound.
    double maxNumber;
    std::u16string_view in;
    std::u16string_view out;
};

class FilterNumberTextTest : public testing::TestWithParam<NumberCase> {};

TEST_P(FilterNumberTextTest, KeepsSignedNumberWithinBound) {
    const LocaleGuard c(QLocale::c());
    TextFilterOptions options;
    options.numbersOnly = true;
    options.maxNumber = GetParam().maxNumber;
    EXPECT_EQ(FilterNumberText(Q(GetParam().in), options), Q(GetParam().out));
}

// Characters are dropped from the end until the value is at most the bound: 150 becomes 15 under
// 100, while 100 itself stays. If even the first digit is too large, as 7 under 5, nothing
// remains. The bound is an upper one only, so -500 passes under 100.
const NumberCase kNumberCases[] = {
    {"MinusFirstOnlyFirstPointOnly", 0, u"-12.5.3x", u"-12.53"},
    {"MinusInsideDropped", 0, u"1-2", u"12"},
    {"NoDigits", 0, u"abc", u""},
    {"CutUntilBelowBound", 100, u"150", u"15"},
    {"EqualToBoundKept", 100, u"100", u"100"},
    // A single cut by the length of «100» would leave «10»; the value must fit the bound.
    {"CutOnceIsNotEnough", 100, u"1000", u"100"},
    {"NothingFitsBelowFive", 5, u"7", u""},
    {"FractionalBound", 2.5, u"7", u""},
    {"FractionBelowBound", 100, u"99.5", u"99.5"},
    {"NegativeBelowBound", 100, u"-500", u"-500"},
    {"ZeroBoundMeansNone", 0, u"123456789", u"123456789"},
    {"NegativeBoundMeansNone", -1, u"50", u"50"},
};
INSTANTIATE_TEST_SUITE_P(AbjGeneral, FilterNumberTextTest, testing::ValuesIn(kNumberCases),
                         CaseName<NumberCase>);

// Found by fuzzing: cutting one character at a time reparsed the whole text after each cut,
// so a long pasted number froze the field.
TEST(FilterNumberText, LongNumbersAreCutInOneGo) {
    const LocaleGuard c(QLocale::c());
    TextFilterOptions options;
    options.numbersOnly = true;
    options.maxNumber = 5;
    EXPECT_EQ(FilterNumberText(QString(200'000, u'9'), options), u"");
    options.maxNumber = 100;
    EXPECT_EQ(FilterNumberText(QString(200'000, u'1'), options), u"11");
    EXPECT_EQ(FilterNumberText(QString(100'000, u'1') + QStringLiteral(".5"), options), u"11");
    options.maxNumber = 12.5;
    EXPECT_EQ(FilterNumberText(QStringLiteral("12.5") + QString(50'000, u'9'), options), u"12.5");
}

TEST(FilterNumberText, CommaSeparatorMakesPointTextNoNumber) {
    const LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    TextFilterOptions options;
    options.numbersOnly = true;
    options.maxNumber = 100;
    EXPECT_EQ(FilterNumberText(u"150.5", options), u"150.5"); // reads as 0: not cut
    EXPECT_EQ(FilterNumberText(u"150", options), u"15");
}

struct FloatCase {
    const char *name;
    friend void PrintTo(const FloatCase &c, std::ostream *os) { *os << c.name; }
    std::u16string_view in;
    double value; // -99 stands for "no number"
};

class StrToFloatDefTest : public testing::TestWithParam<FloatCase> {};

// The default of -99 differs from every real value in the table, so a rejected text cannot pass
// for a parsed one. EXPECT_DOUBLE_EQ treats equal infinities as equal, which the overflow rows
// rely on.
TEST_P(StrToFloatDefTest, ReadsDecimalNumbers) {
    const LocaleGuard c(QLocale::c());
    EXPECT_DOUBLE_EQ(StrToFloatDef(Q(GetParam().in), -99), GetParam().value);
}

// The size of the whole value counts, not the exponent alone: 0.001e400 is 1e397, still above the
// double range, and 1000e-410 is 1e-407, below the smallest positive double. The HugeExponent row
// has an exponent too large for a signed 64-bit integer, yet must still give infinity.
const FloatCase kFloatCases[] = {
    {"Fraction", u"2.5", 2.5},
    {"Spaces", u" 7 ", 7},
    {"Letters", u"abc", -99},
    {"Empty", u"", -99},
    {"Exponent", u"1e3", 1000},
    {"SignOnly", u"-", -99},
    {"LeadingPoint", u".5", 0.5},
    {"TrailingPoint", u"5.", 5},
    {"Negative", u"-12.5", -12.5},
    {"TwoPoints", u"1.2.3", -99},
    {"BrokenExponent", u"1e", -99},
    {"Comma", u"2,5", -99},
    {"Plus", u"+2.5", 2.5},
    {"PlusMinus", u"+-2", -99},
    {"NegativeExponent", u"25e-1", 2.5},
    // Beyond a double: infinity when too large, zero when too small, as strtod answers.
    {"TooLarge", u"1e400", HUGE_VAL},
    {"TooLargeNegative", u"-1e400", -HUGE_VAL},
    {"TooLargeFromFraction", u"0.001e400", HUGE_VAL},
    {"TooSmall", u"1e-400", 0},
    {"TooSmallFromDigits", u"1000e-410", 0},
    {"HugeExponent", u"1e99999999999999999999", HUGE_VAL},
};
INSTANTIATE_TEST_SUITE_P(AbjGeneral, StrToFloatDefTest, testing::ValuesIn(kFloatCases),
                         CaseName<FloatCase>);

TEST(StrToFloatDef, UsesTheLocaleSeparator) {
    const LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_DOUBLE_EQ(StrToFloatDef(u"2,5", 0), 2.5);
    // The point is not taken as a German thousands separator either, which would give 25; the text
    // is rejected and the default returned.
    EXPECT_DOUBLE_EQ(StrToFloatDef(u"2.5", -1), -1);
}

// Choice of filter

struct ApplyCase {
    const char *name;
    friend void PrintTo(const ApplyCase &c, std::ostream *os) { *os << c.name; }
    bool noKashida, noSpace, numbersOnly;
    double maxNumber;
    std::u16string_view in;
    std::u16string_view out;
};

class ApplyTextFiltersTest : public testing::TestWithParam<ApplyCase> {};

TEST_P(ApplyTextFiltersTest, OneFilterThenTrailingSpace) {
    const LocaleGuard c(QLocale::c());
    const ApplyCase &p = GetParam();
    TextFilterOptions options;
    options.noKashida = p.noKashida;
    options.noSpace = p.noSpace;
    options.numbersOnly = p.numbersOnly;
    options.maxNumber = p.maxNumber;
    EXPECT_EQ(ApplyTextFilters(Q(p.in), options), Q(p.out));
}

// NumbersOnly wins over NoSpace: "1 2 " loses its inner space and becomes "12 ". Several trailing
// spaces come back as one, and a trailing line break does not come back at all. NoSpace and
// NoKashida together use the combined filter.
const ApplyCase kApplyCases[] = {
    {"EmptyStaysEmpty", false, true, false, 0, u"", u""},
    {"NoSpaceRestoresTrailingSpace", false, true, false, 0, u"  a   b  ", u"a b "},
    {"NoSpaceTrimsLineBreak", false, true, false, 0, u"ab\r\n", u"ab"},
    {"NumbersKeepTrailingSpace", false, false, true, 0, u"12 ", u"12 "},
    {"NumbersBeforeSpaces", false, true, true, 0, u"1 2 ", u"12 "},
    {"BothSpaceAndKashida", true, true, false, 0, u"a\u0640  b", u"a b"},
    {"KashidaOnly", true, false, false, 0, u"a\u0640  b ", u"a  b "},
    {"NoneChosenLeavesText", false, false, false, 0, u"a  b ", u"a  b "},
    {"NumbersWithBound", false, false, true, 100, u"150", u"15"},
};
INSTANTIATE_TEST_SUITE_P(AbjGeneral, ApplyTextFiltersTest, testing::ValuesIn(kApplyCases),
                         CaseName<ApplyCase>);

// Clipboard

TEST(GetClipboardUnicodeText, ReadsUnicodeText) {
    QGuiApplication::clipboard()->setText(QStringLiteral("ⴰⵣⵓⵍ أزول"));
    EXPECT_EQ(GetClipboardUnicodeText(), QStringLiteral("ⴰⵣⵓⵍ أزول"));
}

TEST(GetClipboardUnicodeText, EmptyWhenClipboardHoldsNoText) {
    // The clipboard takes ownership in setMimeData, so the test must not delete this object.
    auto *data = new QMimeData;
    data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_TRUE(GetClipboardUnicodeText().isEmpty());
}
