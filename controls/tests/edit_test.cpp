// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ScriptEdit.h"
#include "tests/support/QtPrinters.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace lumaret::controls;

namespace {

class EditTest : public testing::Test {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        edit = std::make_unique<ScriptEdit>();
        edit->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override { QLocale::setDefault(m_saved); }

    std::unique_ptr<ScriptEdit> edit;

  private:
    QLocale m_saved = QLocale();
};

struct IntegerCase {
    const char *name;
    const char *text;
    int value;
    friend void PrintTo(const IntegerCase &c, std::ostream *os) { *os << c.name; }
};

class EditAsInteger : public EditTest, public testing::WithParamInterface<IntegerCase> {};

TEST_P(EditAsInteger, RoundsHalfToEven) {
    edit->setText(QString::fromLatin1(GetParam().text));
    EXPECT_EQ(edit->asInteger(), GetParam().value);
}

// 4294967297 is 2^32 + 1, so keeping the low 32 bits leaves 1 instead of clamping to the largest
// int.
const IntegerCase kIntegerCases[] = {
    {"HalfDown", "2.5", 2}, {"HalfUp", "3.5", 4},
    {"Spaces", " 7 ", 7},   {"NoNumber", "abc", 0},
    {"Empty", "", 0},       {"NegativeHalf", "-2.5", -2},
    {"Fraction", "2.6", 3}, {"Low32Bits", "4294967297", 1},
};
INSTANTIATE_TEST_SUITE_P(Edit, EditAsInteger, testing::ValuesIn(kIntegerCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

TEST_F(EditTest, IsOneFixedLine) {
    EXPECT_EQ(edit->width(), 121);
    EXPECT_EQ(edit->minimumHeight(), edit->maximumHeight());
    EXPECT_GE(edit->height(), edit->fontMetrics().lineSpacing());
    EXPECT_FALSE(edit->wordWrap());
    EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(edit->wantReturns());

    edit->setText(QStringLiteral("ab"));
    edit->setSelectionStart(2);
    QTest::keyClick(edit.get(), Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));

    edit->setText(QStringLiteral("a\r\nb\nc"));
    EXPECT_EQ(edit->text(), QStringLiteral("a b c"));
    EXPECT_EQ(edit->linesCount(), 1);
}

TEST_F(EditTest, PastedLineBreaksBecomeSpaces) {
    edit->setText(QStringLiteral("[]"));
    edit->setSelectionStart(1);
    QGuiApplication::clipboard()->setText(QStringLiteral("one\r\ntwo\nthree"));
    QTest::keyClick(edit.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("[one two three]"));
    EXPECT_EQ(edit->selectionStart(), 14);
    EXPECT_EQ(edit->linesCount(), 1);
}

TEST_F(EditTest, FontChangeKeepsOneLineHigh) {
    const int before = edit->height();
    QFont big = edit->font();
    big.setPointSize(big.pointSize() * 3);
    edit->setFont(big);
    EXPECT_GT(edit->height(), before);
    // The limits must move together with the new font, or the field would stay clipped at its old
    // height.
    EXPECT_EQ(edit->minimumHeight(), edit->maximumHeight());
}

TEST_F(EditTest, AsIntegerWritesOnlyForNumbers) {
    edit->setText(QStringLiteral("x"));
    edit->setAsInteger(42);
    EXPECT_EQ(edit->text(), QStringLiteral("x"));
    edit->setNumbersOnly(true);
    edit->setAsInteger(-42);
    EXPECT_EQ(edit->text(), QStringLiteral("-42"));
}

TEST_F(EditTest, NumbersOnlyFiltersAtOnceAndWhileTyping) {
    edit->setText(QStringLiteral("a1b2"));
    edit->setNumbersOnly(true);
    EXPECT_EQ(edit->text(), QStringLiteral("12"));

    edit->setText(QString());
    QTest::keyClick(edit.get(), Qt::Key_Minus);
    EXPECT_EQ(edit->text(), QStringLiteral("-"));
    QTest::keyClicks(edit.get(), QStringLiteral("3x-4"));
    EXPECT_EQ(edit->text(), QStringLiteral("-34"));
}

struct BoundCase {
    const char *name;
    double maxNumber;
    const char *typed;
    const char *text;
    friend void PrintTo(const BoundCase &c, std::ostream *os) { *os << c.name; }
};

class EditTypedBound : public EditTest, public testing::WithParamInterface<BoundCase> {};

TEST_P(EditTypedBound, TypedValueStaysWithinMaxNumber) {
    edit->setNumbersOnly(true);
    edit->setMaxNumber(GetParam().maxNumber);
    QTest::keyClicks(edit.get(), QString::fromLatin1(GetParam().typed));
    EXPECT_EQ(edit->text(), QString::fromLatin1(GetParam().text));
}

const BoundCase kBoundCases[] = {
    {"ThirdDigitDropped", 100, "150", "15"},    {"BoundItself", 100, "100", "100"},
    {"FourthDigitDropped", 100, "1000", "100"}, {"NothingBelowFive", 5, "7", ""},
    {"NothingBelowTwoAndAHalf", 2.5, "7", ""},  {"FractionFits", 2.5, "2.4", "2.4"},
};
INSTANTIATE_TEST_SUITE_P(Edit, EditTypedBound, testing::ValuesIn(kBoundCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditTest, SqlValue) {
    edit->setText(QStringLiteral("it's"));
    EXPECT_EQ(edit->asSqlValue(), QStringLiteral("'it' + CHAR(39) + 's'"));
    edit->setNumbersOnly(true);
    edit->setText(QStringLiteral("12"));
    EXPECT_EQ(edit->asSqlValue(), QStringLiteral("12"));
}

TEST_F(EditTest, FilterOptionsCarryMaxNumber) {
    edit->setMaxNumber(7.5);
    edit->setMinNumber(2);
    EXPECT_DOUBLE_EQ(edit->filterOptions().maxNumber, 7.5);
    EXPECT_DOUBLE_EQ(edit->minNumber(), 2);
    EXPECT_EQ(edit->property("maxNumber").toDouble(), 7.5);
    ScriptMemoBase memo;
    EXPECT_DOUBLE_EQ(memo.filterOptions().maxNumber, 0);
}
