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
        edit = std::make_unique<TAbjEdit>();
        edit->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override { QLocale::setDefault(FSaved); }

    std::unique_ptr<TAbjEdit> edit;

  private:
    QLocale FSaved = QLocale();
};

struct IntegerCase {
    const char *name;
    const char *text;
    int value;
};

class EditAsInteger : public EditTest, public testing::WithParamInterface<IntegerCase> {};

TEST_P(EditAsInteger, RoundsHalfToEven) {
    edit->SetText(QString::fromLatin1(GetParam().text));
    EXPECT_EQ(edit->AsInteger(), GetParam().value);
}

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
    EXPECT_FALSE(edit->WordWrap());
    EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(edit->WantReturns());

    edit->SetText(QStringLiteral("ab"));
    edit->SetSelStart(2);
    QTest::keyClick(edit.get(), Qt::Key_Return);
    EXPECT_EQ(edit->Text(), QStringLiteral("ab"));

    edit->SetText(QStringLiteral("a\r\nb\nc"));
    EXPECT_EQ(edit->Text(), QStringLiteral("a b c"));
    EXPECT_EQ(edit->LinesCount(), 1);
}

TEST_F(EditTest, PastedLineBreaksBecomeSpaces) {
    edit->SetText(QStringLiteral("[]"));
    edit->SetSelStart(1);
    QGuiApplication::clipboard()->setText(QStringLiteral("one\r\ntwo\nthree"));
    QTest::keyClick(edit.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->Text(), QStringLiteral("[one two three]"));
    EXPECT_EQ(edit->SelStart(), 14);
    EXPECT_EQ(edit->LinesCount(), 1);
}

TEST_F(EditTest, FontChangeKeepsOneLineHigh) {
    const int before = edit->height();
    QFont big = edit->font();
    big.setPointSize(big.pointSize() * 3);
    edit->setFont(big);
    EXPECT_GT(edit->height(), before);
    EXPECT_EQ(edit->minimumHeight(), edit->maximumHeight());
}

TEST_F(EditTest, AsIntegerWritesOnlyForNumbers) {
    edit->SetText(QStringLiteral("x"));
    edit->SetAsInteger(42);
    EXPECT_EQ(edit->Text(), QStringLiteral("x"));
    edit->SetNumbersOnly(true);
    edit->SetAsInteger(-42);
    EXPECT_EQ(edit->Text(), QStringLiteral("-42"));
}

TEST_F(EditTest, NumbersOnlyFiltersAtOnceAndWhileTyping) {
    edit->SetText(QStringLiteral("a1b2"));
    edit->SetNumbersOnly(true);
    EXPECT_EQ(edit->Text(), QStringLiteral("12"));

    edit->SetText(QString());
    QTest::keyClick(edit.get(), Qt::Key_Minus);
    EXPECT_EQ(edit->Text(), QStringLiteral("-"));
    QTest::keyClicks(edit.get(), QStringLiteral("3x-4"));
    EXPECT_EQ(edit->Text(), QStringLiteral("-34"));
}

struct BoundCase {
    const char *name;
    double maxNumber;
    const char *typed;
    const char *text;
};

class EditTypedBound : public EditTest, public testing::WithParamInterface<BoundCase> {};

TEST_P(EditTypedBound, TypedValueStaysWithinMaxNumber) {
    edit->SetNumbersOnly(true);
    edit->SetMaxNumber(GetParam().maxNumber);
    QTest::keyClicks(edit.get(), QString::fromLatin1(GetParam().typed));
    EXPECT_EQ(edit->Text(), QString::fromLatin1(GetParam().text));
}

const BoundCase kBoundCases[] = {
    {"ThirdDigitDropped", 100, "150", "15"},    {"BoundItself", 100, "100", "100"},
    {"FourthDigitDropped", 100, "1000", "100"}, {"NothingBelowFive", 5, "7", ""},
    {"NothingBelowTwoAndAHalf", 2.5, "7", ""},  {"FractionFits", 2.5, "2.4", "2.4"},
};
INSTANTIATE_TEST_SUITE_P(Edit, EditTypedBound, testing::ValuesIn(kBoundCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditTest, SqlValue) {
    edit->SetText(QStringLiteral("it's"));
    EXPECT_EQ(edit->AsSQLValue(), QStringLiteral("'it' + CHAR(39) + 's'"));
    edit->SetNumbersOnly(true);
    edit->SetText(QStringLiteral("12"));
    EXPECT_EQ(edit->AsSQLValue(), QStringLiteral("12"));
}

TEST_F(EditTest, FilterOptionsCarryMaxNumber) {
    edit->SetMaxNumber(7.5);
    edit->SetMinNumber(2);
    EXPECT_DOUBLE_EQ(edit->GetFilterOptions().MaxNumber, 7.5);
    EXPECT_DOUBLE_EQ(edit->MinNumber(), 2);
    EXPECT_EQ(edit->property("MaxNumber").toDouble(), 7.5);
    TAbjCustomMemo memo;
    EXPECT_DOUBLE_EQ(memo.GetFilterOptions().MaxNumber, 0);
}
