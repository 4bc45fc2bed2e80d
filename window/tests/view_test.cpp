// SPDX-License-Identifier: GPL-3.0-or-later
// The target's view stays with the source's: sideways after pastes and typing, and no
// scrolling past what following the source needs.
#include "WindowFixture.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <functional>
#include <ostream>

namespace lumaret::window::testing {
namespace {

using controls::ScriptMemo;

// Where a caret at document position of memo stands in its viewport.
QRect CaretAt(ScriptMemo *memo, int position) {
    QTextCursor cursor(memo->document());
    cursor.setPosition(position);
    return memo->cursorRect(cursor);
}

bool ShowsPosition(ScriptMemo *memo, int position) {
    return memo->viewport()->rect().contains(CaretAt(memo, position).center());
}

// The bottom of memo's last row in its viewport: from the top of its block, where its
// first line stands in it, and the height the layout gives the block.
int LastLineBottom(ScriptMemo *memo) {
    const QTextBlock last = memo->document()->lastBlock();
    const QRect caret = CaretAt(memo, last.position());
    const qreal lineTop = last.layout()->lineAt(0).y();
    const qreal height = memo->document()->documentLayout()->blockBoundingRect(last).height() -
                         memo->document()->documentMargin();
    return int(caret.top() - lineTop + height);
}

// Paints both panes, as the screen would, so that they lay out the lines they show.
void Paint(MainWindow &form) {
    form.sourcePane()->viewport()->repaint();
    form.targetPane()->viewport()->repaint();
    QTest::qWait(0);
}

double share(const QScrollBar *bar) {
    return bar->maximum() > 0 ? double(bar->value()) / bar->maximum() : 0.0;
}

const QString kLongLatin =
    QStringLiteral("azul fellawen ansuf yiswen ɣer tmurt n lumaret ").repeated(6);
const QString kLongArabic = QStringLiteral("أزول فلاون أنسوف يسون غر تمورت ").repeated(6);

struct SidewaysCase {
    const char *name;
    ButtonOf source;
    ButtonOf target;
    const QString *longLine;
    bool typeAtTheEnd; // type at the end of the long line; else paste three lines
};

void PrintTo(const SidewaysCase &c, std::ostream *os) {
    *os << c.name;
}

using F = MainWindow;
const SidewaysCase kSidewaysCases[] = {
    {"PasteLatinToTifinagh", &F::sourceLatinButton, &F::targetTifinaghButton, &kLongLatin, false},
    {"PasteArabicToLatin", &F::sourceArabicButton, &F::targetLatinButton, &kLongArabic, false},
    {"PasteLatinToArabic", &F::sourceLatinButton, &F::targetArabicButton, &kLongLatin, false},
    {"TypeAtTheEndLatinToTifinagh", &F::sourceLatinButton, &F::targetTifinaghButton, &kLongLatin,
     true},
    {"TypeAtTheEndLatinToArabic", &F::sourceLatinButton, &F::targetArabicButton, &kLongLatin, true},
    {"TypeAtTheEndArabicToLatin", &F::sourceArabicButton, &F::targetLatinButton, &kLongArabic,
     true},
};

class Sideways : public WindowFixture, public ::testing::WithParamInterface<SidewaysCase> {};

TEST_P(Sideways, TargetFollowsTheSourceNotItsCaret) {
    const SidewaysCase &c = GetParam();
    click(std::invoke(c.source, *Form));
    click(std::invoke(c.target, *Form));
    ScriptMemo *source = Form->sourcePane();
    ScriptMemo *target = Form->targetPane();
    if (c.typeAtTheEnd) {
        source->setText(*c.longLine);
        source->setFocus();
        Press(source, Qt::Key_End, Qt::ControlModifier);
        Type(source, QStringLiteral("ab"));
    } else {
        // Pasted into the empty source, ending with a line break: the caret stands at the
        // start of the fourth line and the source shows its lines' starts.
        QApplication::clipboard()->setText(QStringLiteral("azul\nfellawen\n") + *c.longLine +
                                           QStringLiteral("\n"));
        source->setFocus();
        Press(source, Qt::Key_V, Qt::ControlModifier);
    }
    Paint(*Form);
    ASSERT_EQ(target->text(), expectedTarget());

    const QScrollBar *from = source->horizontalScrollBar();
    const QScrollBar *to = target->horizontalScrollBar();
    ASSERT_GT(to->maximum(), 0) << "the target's long line should be wider than the pane";
    EXPECT_NEAR(share(to), share(from), 0.02);
    if (c.typeAtTheEnd) {
        EXPECT_GT(share(to), 0.9); // towards the lines' ends, as the source
    } else {
        // The source shows its lines' starts, and so does the target, whatever the directions.
        const QTextBlock line = target->document()->findBlockByNumber(2);
        EXPECT_EQ(from->value(), 0);
        EXPECT_TRUE(ShowsPosition(target, line.position()));
    }
    // The caret that the pass put before the target's last character did not move it.
    target->setSelectionStart(target->text().size() - 1);
    EXPECT_NEAR(share(to), share(from), 0.02);
}

INSTANTIATE_TEST_SUITE_P(View, Sideways, ::testing::ValuesIn(kSidewaysCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The user scrolls the source sideways; the target keeps the same share of its range.
TEST_F(WindowFixture, TargetScrollsSidewaysWithTheSource) {
    click(Form->sourceLatinButton());
    Form->sourcePane()->setText(kLongLatin + QStringLiteral("\r\n") + kLongLatin);
    QScrollBar *from = Form->sourcePane()->horizontalScrollBar();
    const QScrollBar *to = Form->targetPane()->horizontalScrollBar();
    for (const int value : {from->maximum() / 3, from->maximum(), 0}) {
        from->setValue(value);
        Paint(*Form);
        EXPECT_NEAR(share(to), share(from), 0.02) << value;
    }
}

struct LimitCase {
    const char *name;
    ButtonOf source;
    ButtonOf target;
    bool wrap;
};

void PrintTo(const LimitCase &c, std::ostream *os) {
    *os << c.name;
}

const LimitCase kLimitCases[] = {
    {"ArabicToLatin", &F::sourceArabicButton, &F::targetLatinButton, false},
    {"LatinToArabic", &F::sourceLatinButton, &F::targetArabicButton, false},
    {"LatinToTifinagh", &F::sourceLatinButton, &F::targetTifinaghButton, false},
    {"WrappedLatinToTifinagh", &F::sourceLatinButton, &F::targetTifinaghButton, true},
};

class ScrollLimit : public WindowFixture, public ::testing::WithParamInterface<LimitCase> {};

// At its furthest the target either fills its page down to its last line, or shows at its
// top what it shows beside the source's last page: no more blank space than that.
TEST_P(ScrollLimit, TargetScrollsNoFurtherThanFollowingTheSourceNeeds) {
    const LimitCase &c = GetParam();
    click(std::invoke(c.source, *Form));
    click(std::invoke(c.target, *Form));
    if (c.wrap)
        click(Form->wrapButton());
    const bool arabic = Form->sourceScript() == engine::ScriptKind::skArabic;
    QStringList lines;
    for (int i = 0; i < 120; ++i) {
        const QString word =
            arabic ? QStringLiteral("أزول %1 ").arg(i) : QStringLiteral("azul %1 ").arg(i);
        lines << word.repeated(c.wrap && i % 4 == 0 ? 14 : 1);
    }
    Form->sourcePane()->setText(lines.join(QStringLiteral("\r\n")));
    ScriptMemo *source = Form->sourcePane();
    ScriptMemo *target = Form->targetPane();

    source->scrollToLine(source->verticalScrollBar()->maximum());
    QTest::qWait(0);
    const int beside = target->firstVisibleLine();
    target->scrollToLine(1 << 20);
    QTest::qWait(0);
    const int furthest = target->firstVisibleLine();
    EXPECT_GE(furthest, beside);

    // The last line is in view there; unless the target stands beside the source's last
    // page, one row less would cut it: the target's own last page.
    const int height = target->viewport()->height();
    EXPECT_LE(LastLineBottom(target), height);
    if (furthest > beside) {
        target->scrollToLine(furthest - 1);
        EXPECT_GT(LastLineBottom(target), height - 5)
            << "furthest row " << furthest << ", beside the source's last page " << beside;
    }
}

INSTANTIATE_TEST_SUITE_P(View, ScrollLimit, ::testing::ValuesIn(kLimitCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Where line of memo stands in its viewport: the top of its row.
int RowTop(ScriptMemo *memo, int line) {
    const QTextBlock block = memo->document()->findBlockByNumber(line);
    return int(CaretAt(memo, block.position()).top() - block.layout()->lineAt(0).y());
}

struct RowsCase {
    const char *name;
    ButtonOf source;
    ButtonOf target;
    int zoomSteps;
};

void PrintTo(const RowsCase &c, std::ostream *os) {
    *os << c.name;
}

const RowsCase kRowsCases[] = {
    {"LatinBesideArabic", &F::sourceLatinButton, &F::targetArabicButton, 0},
    {"ArabicBesideLatin", &F::sourceArabicButton, &F::targetLatinButton, 0},
    {"ArabicBesideTifinagh", &F::sourceArabicButton, &F::targetTifinaghButton, 0},
    {"TifinaghBesideLatin", &F::sourceTifinaghButton, &F::targetLatinButton, 0},
    {"LatinBesideArabicZoomedIn", &F::sourceLatinButton, &F::targetArabicButton, 5},
    {"ArabicBesideLatinZoomedOut", &F::sourceArabicButton, &F::targetLatinButton, -4},
};

class RowsLineUp : public WindowFixture, public ::testing::WithParamInterface<RowsCase> {};

// Without wrapping, line N of the source stands level with line N of the target, however
// different the heights of their scripts' lines, from the top to far down the text.
TEST_P(RowsLineUp, LineNStandsBesideLineN) {
    const RowsCase &c = GetParam();
    click(std::invoke(c.source, *Form));
    click(std::invoke(c.target, *Form));
    for (int step = 0; step < std::abs(c.zoomSteps); ++step)
        click(c.zoomSteps > 0 ? Form->zoomInButton() : Form->zoomOutButton());
    const bool arabic = Form->sourceScript() == engine::ScriptKind::skArabic;
    const bool tifinagh = Form->sourceScript() == engine::ScriptKind::skTifinagh;
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << (arabic     ? QStringLiteral("أزول پ %1")
                  : tifinagh ? QStringLiteral("ⴰⵣⵓⵍ %1")
                             : QStringLiteral("azul ḍ %1"))
                     .arg(i);
    Form->sourcePane()->setText(lines.join(QStringLiteral("\r\n")));
    ScriptMemo *source = Form->sourcePane();
    ScriptMemo *target = Form->targetPane();
    for (const int top : {0, 150}) {
        source->scrollToLine(top);
        QTest::qWait(0);
        for (const int line : {top, top + 4, top + 7}) {
            EXPECT_EQ(RowTop(source, line), RowTop(target, line)) << "line " << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(View, RowsLineUp, ::testing::ValuesIn(kRowsCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace lumaret::window::testing
