// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ScriptMemo.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Typing.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>

using namespace lumaret::controls;
using lumaret::testing::Type;

namespace {

std::unique_ptr<ScriptMemo> CreateMemo(const QString &text = {}, QSize size = {300, 200}) {
    auto memo = std::make_unique<ScriptMemo>();
    memo->resize(size);
    memo->setText(text);
    memo->show();
    QCoreApplication::processEvents();
    return memo;
}

QString NumberedLines(int count) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("line %1\r\n").arg(i);
    return text;
}

// Opens the memo's context menu and triggers the action called name in it.
void TriggerContextMenuAction(ScriptMemoBase &memo, const QString &name) {
    bool found = false;
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        if (QAction *action = menu->findChild<QAction *>(name); action && action->isEnabled()) {
            found = true;
            action->trigger();
        }
        menu->close();
    });
    const QPoint at(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, memo.viewport()->mapToGlobal(at));
    QApplication::sendEvent(memo.viewport(), &event);
    EXPECT_TRUE(found) << "no enabled action " << name.toStdString();
}

// The owner adds its own items to the menu before it opens, beside the edit commands.
TEST(MemoContextMenu, OwnerAddsItems) {
    auto memo = std::make_unique<ScriptMemoBase>();
    memo->show();
    bool ran = false;
    QObject::connect(
        memo.get(), &ScriptMemoBase::contextMenuAboutToShow, [&](QObject *sender, QMenu *menu) {
            EXPECT_EQ(sender, memo.get());
            EXPECT_NE(menu->findChild<QAction *>(QStringLiteral("edit-copy")), nullptr);
            QAction *own = menu->addAction(QStringLiteral("own"));
            own->setObjectName(QStringLiteral("own"));
            QObject::connect(own, &QAction::triggered, [&] { ran = true; });
        });
    TriggerContextMenuAction(*memo, QStringLiteral("own"));
    EXPECT_TRUE(ran);
}

// The menu of a right-to-left pane reads as the interface does, left to right here.
TEST(MemoContextMenu, FollowsTheInterfacesDirection) {
    QWidget window;
    auto *memo = new ScriptMemoBase(&window);
    memo->setRightToLeft(true);
    window.show();
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
    QObject::connect(memo, &ScriptMemoBase::contextMenuAboutToShow,
                     [&](QObject *, QMenu *menu) { direction = menu->layoutDirection(); });
    memo->setText(QStringLiteral("abc"));
    TriggerContextMenuAction(*memo, QStringLiteral("select-all"));
    EXPECT_EQ(direction, QGuiApplication::layoutDirection());
}

// A left-to-right pane in a right-to-left window keeps its own direction: its sideways
// scrolling starts at its lines' starts, on the left, with its scroll bar on the right.
TEST(MemoDirection, LeftToRightPaneInARightToLeftWindow) {
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(200, 100);
    auto *memo = new ScriptMemoBase(&window);
    memo->setWordWrap(false);
    memo->setRightToLeft(false);
    memo->resize(200, 100);
    memo->setText(QString(200, u'a') + QStringLiteral("\r\nb"));
    window.show();
    EXPECT_EQ(memo->layoutDirection(), Qt::LeftToRight);
    memo->horizontalScrollBar()->setValue(0);
    memo->setSelectionStart(0);
    EXPECT_LT(memo->cursorRect().x(), 20);
}

// Rows of one height line two memos up whatever their fonts; a taller line keeps its own.
TEST(MemoRows, OneHeightForEveryRow) {
    auto memo = std::make_unique<ScriptMemoBase>();
    memo->setWordWrap(false);
    memo->setText(QStringLiteral("a\r\nb\r\nc"));
    memo->show();
    const QAbstractTextDocumentLayout *layout = memo->document()->documentLayout();
    const qreal natural = layout->blockBoundingRect(memo->document()->firstBlock()).height();
    const qreal ascent = memo->document()->firstBlock().layout()->lineAt(0).ascent();
    memo->setRowMetrics(std::ceil(ascent) + 10, std::ceil(natural) + 20);
    for (QTextBlock block = memo->document()->firstBlock(); block.next().isValid();
         block = block.next()) {
        EXPECT_EQ(layout->blockBoundingRect(block).height(), std::ceil(natural) + 20);
        // The baseline stands at the row's ascent, on a whole pixel.
        const QTextLine line = block.layout()->lineAt(0);
        EXPECT_EQ(line.y(), std::round(std::ceil(ascent) + 10 - line.ascent()));
    }
    memo->setRowMetrics(1, 2); // rows lower than the lines: each keeps its own height
    EXPECT_GE(layout->blockBoundingRect(memo->document()->firstBlock()).height(), natural);
    memo->setRowMetrics(0, 0);
    EXPECT_EQ(layout->blockBoundingRect(memo->document()->firstBlock()).height(), natural);
}

QString ClipboardText() {
    return QGuiApplication::clipboard()->text();
}

} // namespace

// Direction

TEST(MemoDirection, WritingTheCurrentValueDoesNothing) {
    auto memo = CreateMemo(QStringLiteral("abc"));
    memo->setSelectionStart(1);
    QSignalSpy bidi(memo.get(), &ScriptMemoBase::directionChanged);
    memo->setRightToLeft(false);
    EXPECT_EQ(bidi.count(), 0);
    EXPECT_EQ(memo->selectionStart(), 1);
    EXPECT_FALSE(memo->isShownRightToLeft());
    EXPECT_EQ(memo->layoutDirection(), Qt::LeftToRight);
}

TEST(MemoDirection, RightToLeftSwitchesStyleModeAndCaret) {
    auto memo = CreateMemo(QStringLiteral("abc\r\ndef"));
    memo->setSelectionStart(1);
    memo->setSelectionLength(2);
    QSignalSpy bidi(memo.get(), &ScriptMemoBase::directionChanged);

    memo->setRightToLeft(true);
    EXPECT_TRUE(memo->isShownRightToLeft());
    EXPECT_TRUE(memo->rightToLeft());
    EXPECT_EQ(memo->biDiMode(), bdRightToLeft);
    EXPECT_EQ(bidi.count(), 1);
    EXPECT_EQ(memo->selectionStart(), 8); // the end, counting CR LF as two
    EXPECT_EQ(memo->selectionLength(), 0);
    EXPECT_EQ(memo->layoutDirection(), Qt::RightToLeft); // scroll bar on the left
    const QTextOption option = memo->document()->defaultTextOption();
    EXPECT_EQ(option.textDirection(), Qt::LayoutDirectionAuto); // each line its own
    EXPECT_TRUE(option.alignment() & Qt::AlignRight);

    memo->setRightToLeft(false);
    EXPECT_EQ(bidi.count(), 2);
    EXPECT_EQ(memo->biDiMode(), bdLeftToRight);
    EXPECT_EQ(memo->layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(memo->document()->defaultTextOption().alignment() & Qt::AlignLeft);
}

TEST(MemoDirection, BiDiModeWritesRightToLeft) {
    auto memo = CreateMemo(QStringLiteral("abc"));
    QSignalSpy bidi(memo.get(), &ScriptMemoBase::directionChanged);
    memo->setBiDiMode(bdRightToLeft);
    EXPECT_TRUE(memo->rightToLeft());
    EXPECT_EQ(bidi.count(), 1);

    // Reading order without right alignment: no longer right-to-left as the switch sees it.
    memo->setBiDiMode(bdRightToLeftNoAlign);
    EXPECT_FALSE(memo->rightToLeft());
    EXPECT_EQ(memo->biDiMode(), bdRightToLeftNoAlign);
    EXPECT_EQ(memo->document()->defaultTextOption().textDirection(), Qt::LayoutDirectionAuto);
    EXPECT_EQ(bidi.count(), 2);
}

// Each line reads in its own direction whatever the pane's: a Latin line in a right-to-left
// pane keeps its closing punctuation at its end, on the right, and an Arabic line in a
// left-to-right pane at its left; every line lies within the document's width.
TEST(MemoDirection, EachLineReadsInItsOwnDirection) {
    struct Case {
        bool paneRightToLeft;
        QString line;
        bool lineRightToLeft;
    };
    const Case cases[] = {
        {true, QStringLiteral("azul fellawen, imaziɣen; tettwarun."), false},
        {true, QStringLiteral("أزول فلاون."), true},
        {false, QStringLiteral("أزول فلاون، إمازيغن."), true},
        {false, QStringLiteral("(azul)!"), false},
    };
    for (const Case &c : cases) {
        auto memo = CreateMemo(c.line + QStringLiteral("\r\n") + c.line + c.line);
        memo->setRightToLeft(c.paneRightToLeft);
        const QTextDocument *document = memo->document();
        for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
            const QRectF bounds = document->documentLayout()->blockBoundingRect(block);
            const QTextLine line = block.layout()->lineAt(0);
            const qreal start = line.cursorToX(0);
            const qreal end = line.cursorToX(block.length() - 1);
            EXPECT_EQ(end < start, c.lineRightToLeft) << c.line.toStdString();
            EXPECT_GE(line.naturalTextRect().left(), bounds.left() - 0.5) << c.line.toStdString();
            EXPECT_LE(line.naturalTextRect().right(), bounds.right() + 0.5) << c.line.toStdString();
        }
    }
}

TEST(MemoDirection, AlignmentIsMirroredRightToLeft) {
    auto memo = CreateMemo(QStringLiteral("abc"));
    memo->setTextAlignment(taRightJustify);
    EXPECT_TRUE(memo->document()->defaultTextOption().alignment() & Qt::AlignRight);
    memo->setRightToLeft(true);
    EXPECT_TRUE(memo->document()->defaultTextOption().alignment() & Qt::AlignLeft);
    memo->setTextAlignment(taCenter);
    EXPECT_TRUE(memo->document()->defaultTextOption().alignment() & Qt::AlignHCenter);
}

// Unwrapped aligned lines longer than the pane: every line ends on one edge, and both ends
// of the long line can be scrolled into view.
struct AlignedPaneCase {
    const char *name;
    bool rightToLeft;
    TextAlignment alignment;
    friend void PrintTo(const AlignedPaneCase &c, std::ostream *os) { *os << c.name; }
};

class MemoAlignedNoWrap : public testing::TestWithParam<AlignedPaneCase> {};

// Exposes where the memo paints each block.
class ProbeMemo : public ScriptMemo {
  public:
    // The painted extent of a block's first line, in viewport coordinates.
    QRectF LineRect(const QTextBlock &block) {
        // contentOffset follows the scroll bars, so the rectangle holds for the scroll position at
        // the moment of the call and must be asked for again after scrolling. lineAt(0) needs a
        // block that has been laid out.
        const QRectF geometry = blockBoundingGeometry(block).translated(contentOffset());
        return block.layout()->lineAt(0).naturalTextRect().translated(geometry.topLeft());
    }
};

TEST_P(MemoAlignedNoWrap, LinesAlignedAndReachable) {
    QString longLine;
    for (int i = 0; i < 40; ++i)
        longLine += QStringLiteral("كلمة%1 ").arg(i);
    ProbeMemo memo;
    memo.resize(300, 200);
    memo.setWordWrap(false);
    memo.setRightToLeft(GetParam().rightToLeft);
    memo.setTextAlignment(GetParam().alignment);
    memo.setText(QStringLiteral("ب\r\n") + longLine + QStringLiteral("\r\nببب"));
    memo.show();
    (void)memo.grab(); // lays out the visible lines
    QCoreApplication::processEvents();

    const QTextDocument *doc = memo.document();
    const QTextBlock longBlock = doc->findBlockByNumber(1);
    QScrollBar *bar = memo.horizontalScrollBar();
    ASSERT_GT(memo.LineRect(longBlock).width(), 3 * memo.viewport()->width());
    bool leftEndSeen = false;
    bool rightEndSeen = false;
    for (int value : {bar->minimum(), bar->maximum()}) {
        bar->setValue(value);
        const qreal right = memo.LineRect(doc->firstBlock()).right();
        for (QTextBlock b = doc->firstBlock(); b.isValid(); b = b.next())
            EXPECT_NEAR(memo.LineRect(b).right(), right, 1) << "line " << b.blockNumber();
        const QRectF r = memo.LineRect(longBlock);
        leftEndSeen = leftEndSeen || r.left() >= 0;
        rightEndSeen = rightEndSeen || r.right() <= memo.viewport()->width();
    }
    EXPECT_TRUE(leftEndSeen) << "the left end of the long line cannot be scrolled into view";
    EXPECT_TRUE(rightEndSeen) << "the right end of the long line cannot be scrolled into view";

    // A new pane shows where its text begins: the right edge for right-to-left.
    if (GetParam().rightToLeft) {
        memo.moveCursor(QTextCursor::Start);
        memo.ensureCursorVisible();
        const QRectF first = memo.LineRect(doc->firstBlock());
        EXPECT_GT(first.left(), 0);
        EXPECT_LE(first.right(), memo.viewport()->width());
    }
}

// Two ways to the same right edge: taLeftJustify mirrored by right-to-left, and taRightJustify
// taken as it is.
const AlignedPaneCase kAlignedPaneCases[] = {
    {"RightToLeft", true, taLeftJustify},
    {"LeftToRightRightAligned", false, taRightJustify},
};
// GoogleTest accepts letters, digits and underscores in these names and needs them unique, so the
// name of a new row must follow that.
INSTANTIATE_TEST_SUITE_P(Memo, MemoAlignedNoWrap, testing::ValuesIn(kAlignedPaneCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Each memo asks its own provider, afresh at every call.
TEST(MemoKeyboardLanguage, AsksItsOwnProviderAtEveryCall) {
    auto first = CreateMemo();
    auto second = CreateMemo();
    QString active = QStringLiteral("Arabic");
    first->setKeyboardLanguageNameProvider([&] { return active; });
    second->setKeyboardLanguageNameProvider([] { return QStringLiteral("French"); });
    EXPECT_EQ(first->keyboardLanguageName(), QStringLiteral("Arabic"));
    active = QStringLiteral("Tamazight"); // the user switched layouts
    EXPECT_EQ(first->keyboardLanguageName(), QStringLiteral("Tamazight"));
    EXPECT_EQ(second->keyboardLanguageName(), QStringLiteral("French"));
    first->setKeyboardLanguageNameProvider({});
    EXPECT_EQ(first->keyboardLanguageName(), QString());
    EXPECT_EQ(CreateMemo()->keyboardLanguageName(), QString());
}

// Text, lines and positions

TEST(MemoText, LinesJoinWithCrLf) {
    auto memo = CreateMemo();
    memo->setText(QStringLiteral("a\nb\r\nc\rd"));
    EXPECT_EQ(memo->text(), QStringLiteral("a\r\nb\r\nc\r\nd"));
    EXPECT_EQ(memo->linesCount(), 4);
    EXPECT_EQ(memo->line(1), QStringLiteral("b"));
    EXPECT_EQ(memo->line(9), QString());
}

// U+2029, U+FDD0 and U+FDD1 break a document's blocks: in a memo they are text like any
// other, in every way text goes in and comes out.
TEST(MemoText, KeepsTheDocumentsOwnSeparators) {
    const QString line = QStringLiteral("azul\u2029tira \uFDD0n\uFDD1");
    auto memo = CreateMemo(line + QStringLiteral("\r\nx"));
    EXPECT_EQ(memo->text(), line + QStringLiteral("\r\nx"));
    EXPECT_EQ(memo->linesCount(), 2);
    EXPECT_EQ(memo->line(0), line);
    memo->selectAll();
    EXPECT_EQ(memo->selectedText(), line + QStringLiteral("\r\nx"));
    memo->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), line + QStringLiteral("\nx"));
    memo->setSelectionStart(4);
    memo->setSelectedText(QStringLiteral("\u2029"));
    EXPECT_EQ(memo->line(0), QStringLiteral("azul\u2029\u2029tira \uFDD0n\uFDD1"));
    EXPECT_EQ(memo->linesCount(), 2);
}

TEST(MemoText, KeepsNoBreakSpaces) {
    auto memo = CreateMemo(QStringLiteral("a\u00A0b"));
    EXPECT_EQ(memo->text(), QStringLiteral("a\u00A0b"));
}

struct LinesCase {
    const char *name;
    const char *text;
    int lines;
    friend void PrintTo(const LinesCase &c, std::ostream *os) { *os << c.name; }
};

class MemoLinesCount : public testing::TestWithParam<LinesCase> {};

TEST_P(MemoLinesCount, FinalLineBreakOpensNoLine) {
    auto memo = CreateMemo(QString::fromLatin1(GetParam().text));
    EXPECT_EQ(memo->linesCount(), GetParam().lines);
}

const LinesCase kLinesCases[] = {
    {"Empty", "", 0},
    {"OneLine", "abc", 1},
    {"FinalBreak", "abc\r\n", 1},
    {"OnlyBreak", "\r\n", 1},
    {"EmptyLastLine", "abc\r\n\r\n", 2},
    {"Three", "a\r\n\r\nb", 3},
};
INSTANTIATE_TEST_SUITE_P(Memo, MemoLinesCount, testing::ValuesIn(kLinesCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MemoText, WritingTheSameTextChangesNothing) {
    auto memo = CreateMemo(QStringLiteral("a\r\nb"));
    QSignalSpy change(memo.get(), &ScriptMemoBase::changed);
    memo->setText(QStringLiteral("a\nb"));
    EXPECT_EQ(change.count(), 0);
    memo->setText(QStringLiteral("a\r\nc"));
    EXPECT_EQ(change.count(), 1);
}

TEST(MemoText, PositionsCountLineBreaksAsTwo) {
    auto memo = CreateMemo(QStringLiteral("ab\r\ncd"));
    memo->setSelectionStart(4);
    memo->setSelectionLength(2);
    EXPECT_EQ(memo->selectedText(), QStringLiteral("cd"));
    memo->setSelectionStart(1);
    memo->setSelectionLength(4);
    EXPECT_EQ(memo->selectedText(), QStringLiteral("b\r\nc"));
    memo->setSelectionStart(3); // between CR and LF: the end of the line
    EXPECT_EQ(memo->selectionStart(), 2);
    memo->setSelectionStart(99);
    EXPECT_EQ(memo->selectionStart(), 6);
}

TEST(MemoText, SelTextInsertsAtTheCaret) {
    auto memo = CreateMemo(QStringLiteral("ab\r\ncd"));
    memo->setSelectionStart(5);
    memo->setSelectedText(QStringLiteral("X"));
    EXPECT_EQ(memo->text(), QStringLiteral("ab\r\ncXd"));
    EXPECT_EQ(memo->selectionStart(), 6);
    // A text inserted with its own insertion point, the way a palette key does it.
    const QString t = memo->text();
    const int p = memo->selectionStart();
    memo->setText(t.left(p) + QStringLiteral("ⵥ") + t.mid(p));
    memo->setSelectionStart(p + 1);
    EXPECT_EQ(memo->text(), QStringLiteral("ab\r\ncXⵥd"));
    EXPECT_EQ(memo->selectionStart(), 7);
}

// Edit commands and the clipboard

class MemoClipboard : public testing::Test {
  protected:
    void SetUp() override {
        memo = CreateMemo(QStringLiteral("secret"));
        memo->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
    std::unique_ptr<ScriptMemo> memo;
};

TEST_F(MemoClipboard, NoCopyEmptiesTheClipboardOnEveryPath) {
    memo->setNoCopy(true);
    memo->copy();
    EXPECT_TRUE(ClipboardText().isEmpty());

    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(memo.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(ClipboardText().isEmpty());

    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    TriggerContextMenuAction(*memo, QStringLiteral("edit-copy"));
    EXPECT_TRUE(ClipboardText().isEmpty());

    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    static_cast<QPlainTextEdit *>(memo.get())->copy(); // the base's slot, not ours
    EXPECT_FALSE(ClipboardText().contains(QStringLiteral("secret")));
    EXPECT_EQ(memo->text(), QStringLiteral("secret"));
}

TEST_F(MemoClipboard, CutStillCutsUnderNoCopy) {
    memo->setNoCopy(true);
    QSignalSpy cut(memo.get(), &ScriptMemoBase::cutDone);
    QTest::keyClick(memo.get(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(ClipboardText(), QStringLiteral("secret"));
    EXPECT_EQ(memo->text(), QString());
    EXPECT_EQ(cut.count(), 1);
}

TEST_F(MemoClipboard, CopyWithoutNoCopyCopies) {
    TriggerContextMenuAction(*memo, QStringLiteral("edit-copy"));
    EXPECT_EQ(ClipboardText(), QStringLiteral("secret"));
}

TEST_F(MemoClipboard, NoPasteLeavesTextAndClipboard) {
    memo->setNoPaste(true);
    memo->setSelectionStart(6);
    QSignalSpy paste(memo.get(), &ScriptMemoBase::pasted);
    QTest::keyClick(memo.get(), Qt::Key_V, Qt::ControlModifier);
    memo->paste();
    QTest::keyClick(memo.get(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(memo->text(), QStringLiteral("secret"));
    EXPECT_EQ(ClipboardText(), QStringLiteral("before"));
    EXPECT_EQ(paste.count(), 0);
    EXPECT_FALSE(memo->canPaste()); // the menu's Paste is disabled
}

TEST_F(MemoClipboard, PasteInsertsOnceAndReportsTheText) {
    memo->setText(QStringLiteral("12"));
    memo->setSelectionStart(1);
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    QSignalSpy paste(memo.get(), &ScriptMemoBase::pasted);
    QTest::keyClick(memo.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo->text(), QStringLiteral("1abc2"));
    EXPECT_EQ(memo->selectionStart(), 4);
    ASSERT_EQ(paste.count(), 1);
    EXPECT_EQ(paste.at(0).at(0).value<QObject *>(), memo.get());
    EXPECT_EQ(paste.at(0).at(1).toString(), QStringLiteral("abc"));

    TriggerContextMenuAction(*memo, QStringLiteral("edit-paste"));
    EXPECT_EQ(memo->text(), QStringLiteral("1abcabc2"));
    EXPECT_EQ(paste.count(), 2);
}

TEST_F(MemoClipboard, PasteOfLinesCountsTheirBreaks) {
    memo->setText(QStringLiteral("12"));
    memo->setSelectionStart(1);
    QGuiApplication::clipboard()->setText(QStringLiteral("x\r\ny"));
    QSignalSpy paste(memo.get(), &ScriptMemoBase::pasted);
    memo->paste();
    EXPECT_EQ(memo->text(), QStringLiteral("1x\r\ny2"));
    EXPECT_EQ(memo->selectionStart(), 5);
    ASSERT_EQ(paste.count(), 1);
    EXPECT_EQ(paste.at(0).at(1).toString(), QStringLiteral("x\r\ny"));
}

TEST_F(MemoClipboard, PasteWithoutTextOnTheClipboardReplacesNothing) {
    memo->setText(QStringLiteral("12"));
    memo->setSelectionStart(2);
    QGuiApplication::clipboard()->setText(QStringLiteral("ab"));
    memo->paste(); // an earlier paste leaves its text behind
    ASSERT_EQ(memo->text(), QStringLiteral("12ab"));

    auto *image = new QMimeData;
    image->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    QGuiApplication::clipboard()->setMimeData(image);
    memo->setSelectionStart(2); // an earlier paste's text would replace «12»
    QSignalSpy paste(memo.get(), &ScriptMemoBase::pasted);
    QTest::keyClick(memo.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo->text(), QStringLiteral("12ab"));
    EXPECT_EQ(memo->selectionStart(), 2);
    EXPECT_EQ(paste.count(), 0);
}

TEST_F(MemoClipboard, HtmlPastesAsPlainText) {
    memo->setText(QString());
    auto *data = new QMimeData;
    data->setHtml(QStringLiteral("<b>bold</b>"));
    data->setText(QStringLiteral("bold"));
    QGuiApplication::clipboard()->setMimeData(data);
    memo->paste();
    EXPECT_EQ(memo->text(), QStringLiteral("bold"));
}

// A paste is one undo step of its own: it neither merges with the typing before it nor
// needs more than one undo, however many lines it brings; redo brings it back whole.
TEST_F(MemoClipboard, PasteIsOneUndoStepOfItsOwn) {
    memo->setSelectionStart(6);
    Type(memo.get(), QStringLiteral("ab"));
    QGuiApplication::clipboard()->setText(QStringLiteral("cd"));
    QTest::keyClick(memo.get(), Qt::Key_V, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(QStringLiteral("e\nf"));
    QTest::keyClick(memo.get(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(memo->text(), QStringLiteral("secretabcde\r\nf"));

    memo->undo();
    EXPECT_EQ(memo->text(), QStringLiteral("secretabcd"));
    memo->undo();
    EXPECT_EQ(memo->text(), QStringLiteral("secretab"));
    memo->undo();
    EXPECT_EQ(memo->text(), QStringLiteral("secret"));
    memo->redo();
    memo->redo();
    EXPECT_EQ(memo->text(), QStringLiteral("secretabcd"));
    EXPECT_EQ(memo->selectionStart(), 10);
}

TEST_F(MemoClipboard, PasteOverASelectionUndoesAndRedoesAsOne) {
    memo->setSelectionStart(1);
    memo->setSelectionLength(3);
    QGuiApplication::clipboard()->setText(QStringLiteral("X\r\nY"));
    QSignalSpy paste(memo.get(), &ScriptMemoBase::pasted);
    memo->paste();
    EXPECT_EQ(memo->text(), QStringLiteral("sX\r\nYet"));
    EXPECT_EQ(memo->selectionStart(), 5);
    EXPECT_EQ(paste.count(), 1);
    memo->undo();
    EXPECT_EQ(memo->text(), QStringLiteral("secret"));
    memo->redo();
    EXPECT_EQ(memo->text(), QStringLiteral("sX\r\nYet"));
}

TEST_F(MemoClipboard, LargePasteArrivesWholeAndUndoesInOneStep) {
    const QString lines = NumberedLines(20000) + QStringLiteral("last");
    memo->setSelectionStart(3);
    QGuiApplication::clipboard()->setText(lines);
    memo->paste();
    EXPECT_EQ(memo->text(), QStringLiteral("sec") + lines + QStringLiteral("ret"));
    EXPECT_EQ(memo->linesCount(), 20001);
    EXPECT_EQ(memo->selectionStart(), 3 + lines.size());
    memo->undo();
    EXPECT_EQ(memo->text(), QStringLiteral("secret"));
    memo->redo();
    EXPECT_EQ(memo->text(), QStringLiteral("sec") + lines + QStringLiteral("ret"));
}

TEST_F(MemoClipboard, ReadOnlyMemoTakesNoPaste) {
    memo->setReadOnly(true);
    memo->setSelectionStart(6);
    QGuiApplication::clipboard()->setText(QStringLiteral("abc\ndef"));
    QSignalSpy about(memo.get(), &ScriptMemoBase::textAboutToBeInserted);
    memo->paste();
    QTest::keyClick(memo.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo->text(), QStringLiteral("secret"));
    EXPECT_EQ(about.count(), 0);
}

TEST_F(MemoClipboard, PasteTellsWhatItIsAboutToInsertWhere) {
    memo->setSelectionStart(1);
    memo->setSelectionLength(3);
    QGuiApplication::clipboard()->setText(QStringLiteral("X\r\nY\rZ"));
    QStringList seen;
    QObject::connect(
        memo.get(), &ScriptMemoBase::textAboutToBeInserted, memo.get(),
        [&](int from, int to, const QString &text) {
            seen << QStringLiteral("%1 %2 %3 %4").arg(from).arg(to).arg(text).arg(memo->text());
        });
    memo->paste();
    Type(memo.get(), QStringLiteral("q"));
    memo->setSelectedText(QStringLiteral("r"));
    EXPECT_EQ(seen, QStringList{QStringLiteral("1 4 X\nY\nZ secret")});
}

struct PastedBreaks {
    const char *name;
    const char16_t *pasted;
    const char16_t *text; // the memo's Text after pasting between «1» and «2»
    int lines;
};

void PrintTo(const PastedBreaks &c, std::ostream *os) {
    *os << c.name;
}

const PastedBreaks kPastedBreaks[] = {
    {"CrLf", u"a\r\nb", u"1a\r\nb2", 2},
    {"Lf", u"a\nb", u"1a\r\nb2", 2},
    {"LoneCr", u"a\rb", u"1a\r\nb2", 2},
    {"CrBeforeCrLf", u"a\r\r\nb", u"1a\r\n\r\nb2", 3},
    // U+2029 is text, as in a file: the converter keeps it in its line too.
    {"ParagraphSeparatorStaysInItsLine", u"a\u2029b", u"1a\u2029b2", 1},
    {"LineSeparatorStaysInItsLine", u"a\u2028b", u"1a\u2028b2", 1},
    {"BreakAtTheEnd", u"ab\r\n", u"1ab\r\n2", 2},
    {"BreaksOnly", u"\n\r\n\r", u"1\r\n\r\n\r\n2", 4},
};

class MemoPastedBreaks : public testing::TestWithParam<PastedBreaks> {};

TEST_P(MemoPastedBreaks, EveryBreakStartsALineAndUndoTakesThemAllBack) {
    const PastedBreaks &c = GetParam();
    auto memo = CreateMemo(QStringLiteral("12"));
    memo->setSelectionStart(1);
    const QString pasted = QString::fromUtf16(c.pasted);
    const QString text = QString::fromUtf16(c.text);
    QGuiApplication::clipboard()->setText(pasted);
    QSignalSpy paste(memo.get(), &ScriptMemoBase::pasted);
    QTest::keyClick(memo.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo->text(), text);
    EXPECT_EQ(memo->linesCount(), c.lines);
    EXPECT_EQ(memo->selectionStart(), text.size() - 1); // before «2»
    ASSERT_EQ(paste.count(), 1);
    EXPECT_EQ(paste.at(0).at(1).toString(), pasted);
    memo->undo();
    EXPECT_EQ(memo->text(), QStringLiteral("12"));
    memo->redo();
    EXPECT_EQ(memo->text(), text);
}

INSTANTIATE_TEST_SUITE_P(Memo, MemoPastedBreaks, testing::ValuesIn(kPastedBreaks),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MemoClipboard, UndoCutAndClearRaiseTheirEvents) {
    QSignalSpy undo(memo.get(), &ScriptMemoBase::undone);
    QSignalSpy cut(memo.get(), &ScriptMemoBase::cutDone);
    QSignalSpy clear(memo.get(), &ScriptMemoBase::cleared);

    memo->setSelectionStart(6);
    QTest::keyClicks(memo.get(), QStringLiteral("!"));
    QTest::keyClick(memo.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo->text(), QStringLiteral("secret"));
    EXPECT_EQ(undo.count(), 1);

    memo->setSelectionStart(0);
    memo->setSelectionLength(3);
    TriggerContextMenuAction(*memo, QStringLiteral("edit-delete"));
    EXPECT_EQ(memo->text(), QStringLiteral("ret"));
    EXPECT_EQ(clear.count(), 1);
    EXPECT_EQ(ClipboardText(), QStringLiteral("before")); // deleting copies nothing

    TriggerContextMenuAction(*memo, QStringLiteral("edit-undo"));
    EXPECT_EQ(memo->text(), QStringLiteral("secret"));
    EXPECT_EQ(undo.count(), 2);

    memo->selectAll();
    TriggerContextMenuAction(*memo, QStringLiteral("edit-cut"));
    EXPECT_EQ(cut.count(), 1);
    EXPECT_EQ(ClipboardText(), QStringLiteral("secret"));

    memo->setText(QStringLiteral("x"));
    memo->clear();
    EXPECT_EQ(memo->text(), QString());
    EXPECT_EQ(clear.count(), 2);
}

// A document built elsewhere

TEST(MemoAdoptDocument, TheMemoKeepsItsLookAndItsEditing) {
    auto memo = CreateMemo(QStringLiteral("old"));
    memo->setRightToLeft(true);
    memo->setWordWrap(true);
    QFont font = memo->font();
    font.setPointSize(21);
    memo->setFont(font);
    const QTextOption option = memo->document()->defaultTextOption();
    const qreal natural = memo->document()
                              ->documentLayout()
                              ->blockBoundingRect(memo->document()->firstBlock())
                              .height();
    memo->setRowMetrics(std::ceil(natural), std::ceil(natural) + 15);
    QPointer<QTextDocument> old = memo->document();

    auto document = std::make_unique<QTextDocument>();
    QTextCursor(document.get()).insertText(QStringLiteral("ab\ncd"));
    memo->adoptDocument(std::move(document));
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(memo->text(), QStringLiteral("ab\r\ncd"));
    EXPECT_EQ(memo->document()->defaultFont(), font);
    EXPECT_EQ(memo->document()->defaultTextOption().alignment(), option.alignment());
    EXPECT_EQ(memo->document()->defaultTextOption().textDirection(), Qt::LayoutDirectionAuto);
    EXPECT_EQ(memo->document()->defaultTextOption().wrapMode(), option.wrapMode());
    EXPECT_TRUE(memo->isShownRightToLeft());
    EXPECT_TRUE(memo->wordWrap());
    EXPECT_EQ(memo->linesCount(), 2);
    const QAbstractTextDocumentLayout *layout = memo->document()->documentLayout();
    EXPECT_EQ(layout->blockBoundingRect(memo->document()->firstBlock()).height(),
              std::ceil(natural) + 15);

    memo->setSelectionStart(2);
    Type(memo.get(), QStringLiteral("x"));
    EXPECT_EQ(memo->text(), QStringLiteral("abx\r\ncd"));
    memo->undo();
    EXPECT_EQ(memo->text(), QStringLiteral("ab\r\ncd"));
    (void)memo->grab(); // lays out and paints through the new document's layout
}

// Typing filters and keys

TEST(MemoFilters, NoSpaceDropsATypedFinalLineBreak) {
    auto memo = CreateMemo(QStringLiteral("ab"));
    memo->setNoSpace(true);
    memo->setSelectionStart(2);
    QTest::keyClick(memo.get(), Qt::Key_Return);
    EXPECT_EQ(memo->text(), QStringLiteral("ab"));
    QTest::keyClick(memo.get(), Qt::Key_Space);
    EXPECT_EQ(memo->text(), QStringLiteral("ab "));
}

TEST(MemoFilters, NoSpaceRestoresThePositionNumber) {
    auto memo = CreateMemo(QStringLiteral("a b"));
    memo->setNoSpace(true);
    memo->setSelectionStart(2);
    QTest::keyClick(memo.get(), Qt::Key_Space);
    EXPECT_EQ(memo->text(), QStringLiteral("a b"));
    EXPECT_EQ(memo->selectionStart(), 3);
}

TEST(MemoFilters, SwitchingAFilterOnFiltersAtOnce) {
    auto memo = CreateMemo(QStringLiteral(" بـب  x "));
    memo->setNoKashida(true);
    EXPECT_EQ(memo->text(), QStringLiteral("بب  x "));
    memo->setNoSpace(true);
    EXPECT_EQ(memo->text(), QStringLiteral("بب x "));
}

TEST(MemoFilters, AutoBiDIFollowsTheFirstLetter) {
    auto memo = CreateMemo();
    memo->setAutoBiDi(true);
    Type(memo.get(), QStringLiteral("("));
    EXPECT_FALSE(memo->rightToLeft());
    Type(memo.get(), QStringLiteral("ب"));
    EXPECT_TRUE(memo->rightToLeft());
    EXPECT_EQ(memo->selectionStart(), 2);

    memo->setText(QStringLiteral(" ب"));
    EXPECT_FALSE(memo->rightToLeft()); // the space decides
    memo->setText(QStringLiteral("ب"));
    EXPECT_TRUE(memo->rightToLeft());
    memo->setText(QStringLiteral("1ب"));
    EXPECT_FALSE(memo->rightToLeft());
}

TEST(MemoKeys, EnterWithoutWantReturnsGoesToTheParent) {
    QWidget parent;
    auto *memo = new ScriptMemo(&parent);
    memo->setText(QStringLiteral("ab"));
    memo->setWantReturns(false);
    memo->setSelectionStart(1);
    struct KeyCounter : QObject {
        int presses = 0;
        bool eventFilter(QObject *, QEvent *e) override {
            if (e->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent *>(e)->key();
                presses += key == Qt::Key_Return || key == Qt::Key_Enter;
            }
            return false;
        }
    } counter;
    parent.installEventFilter(&counter);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClick(memo, Qt::Key_Enter, Qt::ShiftModifier);
    EXPECT_EQ(memo->text(), QStringLiteral("ab"));
    EXPECT_EQ(counter.presses, 2);
}

TEST(MemoKeys, ShiftEnterBreaksTheLine) {
    auto memo = CreateMemo(QStringLiteral("ab"));
    memo->setSelectionStart(1);
    QTest::keyClick(memo.get(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(memo->text(), QStringLiteral("a\r\nb"));
    EXPECT_EQ(memo->linesCount(), 2);
}

TEST(MemoCueBanner, TextHintIsThePlaceholder) {
    auto memo = CreateMemo();
    memo->setTextHint(QStringLiteral("Type here"));
    EXPECT_EQ(memo->placeholderText(), QStringLiteral("Type here"));
    memo->setTextHint(QStringLiteral("Other"));
    EXPECT_EQ(memo->placeholderText(), QStringLiteral("Other"));
}

// Caret line and column

TEST(MemoCaret, ColumnWithinTheCaretLine) {
    auto memo = CreateMemo(QStringLiteral("line0\r\n0123456789"));
    memo->setCaretLine(1);
    EXPECT_EQ(memo->selectionStart(), 7);
    memo->setCaretColumn(3);
    EXPECT_EQ(memo->selectionStart(), 10);
    EXPECT_EQ(memo->caretLine(), 1);
    EXPECT_EQ(memo->caretColumn(), 3);
}

struct BeyondCase {
    const char *name;
    const char *text;
    int line;
    int expectedStart;
    int expectedLine;
    friend void PrintTo(const BeyondCase &c, std::ostream *os) { *os << c.name; }
};

class MemoCurLineBeyond : public testing::TestWithParam<BeyondCase> {};

// Past the last line there is no line start: the caret goes to the start of the last line.
TEST_P(MemoCurLineBeyond, GoesToTheLastLine) {
    auto memo = CreateMemo(QString::fromLatin1(GetParam().text));
    memo->setCaretLine(GetParam().line);
    EXPECT_EQ(memo->selectionStart(), GetParam().expectedStart);
    EXPECT_EQ(memo->caretLine(), GetParam().expectedLine);
}

const BeyondCase kBeyondCases[] = {
    {"ThreeLines", "ab\r\ncd\r\nef", 99, 8, 2},
    {"FinalBreakOpensAnEmptyLastLine", "ab\r\ncd\r\n", 5, 8, 2},
    {"JustPastTheEnd", "ab\r\ncd", 2, 4, 1},
    {"EmptyText", "", 3, 0, 0},
    {"LastLineItself", "ab\r\ncd", 1, 4, 1},
};
INSTANTIATE_TEST_SUITE_P(Memo, MemoCurLineBeyond, testing::ValuesIn(kBeyondCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MemoCaret, WrappedRowsCountAsLines) {
    QString paragraph;
    for (int i = 0; i < 30; ++i)
        paragraph += QStringLiteral("word ");
    auto memo = CreateMemo(paragraph + QStringLiteral("\r\nx"), {150, 200});
    memo->setWordWrap(true);
    (void)memo->grab();
    memo->setSelectionStart(memo->text().size()); // on «x»
    const int rows = memo->document()->firstBlock().layout()->lineCount();
    ASSERT_GT(rows, 1);
    EXPECT_EQ(memo->caretLine(), rows);
    EXPECT_EQ(memo->lineIndex(rows), memo->text().size() - 1);
    memo->setCaretLine(1); // the second row of the paragraph
    const QTextLine second = memo->document()->firstBlock().layout()->lineAt(1);
    EXPECT_EQ(memo->selectionStart(), second.textStart());

    memo->setWordWrap(false);
    memo->setSelectionStart(memo->text().size());
    EXPECT_EQ(memo->caretLine(), 1);
}

// Vertical scroll notification

class MemoScroll : public testing::Test {
  protected:
    void SetUp() override {
        memo = CreateMemo(NumberedLines(100));
        memo->setWordWrap(false);
        QCoreApplication::processEvents();
    }
    std::unique_ptr<ScriptMemo> memo;
};

TEST_F(MemoScroll, DraggingReportsThePosition) {
    QSignalSpy scroll(memo.get(), &ScriptMemoBase::verticalScrolled);
    QScrollBar *bar = memo->verticalScrollBar();
    bar->setSliderDown(true);
    bar->setSliderPosition(12);
    bar->setSliderDown(false);
    ASSERT_EQ(scroll.count(), 1);
    EXPECT_EQ(scroll.at(0).at(0).value<QObject *>(), memo.get());
    EXPECT_EQ(scroll.at(0).at(1).toInt(), 12);
    EXPECT_EQ(memo->firstVisibleLine(), 12);
    EXPECT_EQ(memo->cursorForPosition(QPoint(5, 5)).blockNumber(), 12);
}

TEST_F(MemoScroll, ProgramScrollsReportToo) {
    QSignalSpy scroll(memo.get(), &ScriptMemoBase::verticalScrolled);
    memo->scrollToLine(20);
    memo->lineScroll(5);
    memo->scrollToLine(25); // no change, no report
    ASSERT_EQ(scroll.count(), 2);
    EXPECT_EQ(scroll.at(0).at(1).toInt(), 20);
    EXPECT_EQ(scroll.at(1).at(1).toInt(), 25);
}

TEST_F(MemoScroll, CaretScrollingReports) {
    QSignalSpy scroll(memo.get(), &ScriptMemoBase::verticalScrolled);
    QTest::keyClick(memo.get(), Qt::Key_End, Qt::ControlModifier);
    ASSERT_GE(scroll.count(), 1);
    EXPECT_GT(scroll.last().at(1).toInt(), 50);
    EXPECT_EQ(scroll.last().at(1).toInt(), memo->firstVisibleLine());
}

TEST_F(MemoScroll, ScrollingWhileNotRepaintingReportsAtTheEnd) {
    QSignalSpy scroll(memo.get(), &ScriptMemoBase::verticalScrolled);
    memo->beginUpdate();
    memo->beginUpdate();
    memo->moveCursor(QTextCursor::End);
    memo->endUpdate();
    EXPECT_FALSE(memo->updatesEnabled());
    memo->endUpdate();
    EXPECT_TRUE(memo->updatesEnabled());
    ASSERT_GE(scroll.count(), 1);
    EXPECT_EQ(scroll.last().at(1).toInt(), memo->firstVisibleLine());
    EXPECT_GT(memo->firstVisibleLine(), 50);
}

TEST_F(MemoScroll, CurLineScrollsByTheDifference) {
    memo->setSelectionStart(memo->lineIndex(3));
    memo->setCaretLine(8); // five lines further down: the view moves by five as well
    EXPECT_EQ(memo->firstVisibleLine(), 5);
    EXPECT_EQ(memo->caretLine(), 8);
}

// Mouse

TEST(MemoMouse, EntryAndExitOncePerCrossing) {
    QWidget window;
    auto *memo = new ScriptMemo(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    memo->setAutoFocus(true);
    QEvent out(QEvent::Leave); // showing the window may have moved the pointer in already
    QApplication::sendEvent(memo, &out);
    QSignalSpy enter(memo, &ScriptMemoBase::mouseEntered);
    QSignalSpy leave(memo, &ScriptMemoBase::mouseLeft);
    QEnterEvent in(QPointF(5, 5), QPointF(5, 5), memo->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(memo, &in);
    QApplication::sendEvent(memo, &in);
    EXPECT_EQ(enter.count(), 1);
    EXPECT_TRUE(memo->hasFocus());
    QApplication::sendEvent(memo, &out);
    QApplication::sendEvent(memo, &out);
    EXPECT_EQ(leave.count(), 1);
}

TEST(MemoMouse, HandledWheelDoesNotScroll) {
    auto memo = CreateMemo(NumberedLines(100));
    bool handle = true;
    int ups = 0;
    QObject::connect(
        memo.get(), &ScriptMemoBase::wheelTurnedDown, memo.get(),
        [&](QObject *, Qt::KeyboardModifiers, QPoint, bool &handled) { handled = handle; });
    QObject::connect(memo.get(), &ScriptMemoBase::wheelTurnedUp, memo.get(),
                     [&](QObject *, Qt::KeyboardModifiers, QPoint, bool &) { ++ups; });
    const auto turn = [&](int delta) {
        QWheelEvent wheel(QPointF(5, 5), memo->mapToGlobal(QPointF(5, 5)), {}, {0, delta},
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(memo->viewport(), &wheel);
    };
    turn(-120);
    EXPECT_EQ(memo->firstVisibleLine(), 0);
    handle = false;
    turn(-120);
    EXPECT_GT(memo->firstVisibleLine(), 0);
    turn(120);
    EXPECT_EQ(ups, 1);
}
