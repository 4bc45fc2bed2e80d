// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: start state, script buttons, input languages, keys, resizing, fonts and
// the window side of the conversion pass.
#include "WindowFixture.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGlyphRun>
#include <QMenuBar>
#include <QSplitter>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <functional>
#include <ostream>

namespace lumaret::window::testing {
namespace {

using engine::ScriptKind;

// QFont::family() returns the family that was asked for, not the one the system found, so
// comparing with these names holds even where another font stands in.
const QString kArial = QStringLiteral("Arial");
const QString kTifinaghFont = QStringLiteral("TifinagheVelmor Unicode");

using MainWindow = WindowFixture; // the suite; the class is window::MainWindow

TEST_F(MainWindow, StartState) {
    EXPECT_EQ(Form->windowTitle(), "Lumaret");
    EXPECT_EQ(Form->sourceScript(), ScriptKind::skArabic);
    EXPECT_EQ(Form->targetScript(), ScriptKind::skTifinagh);
    EXPECT_TRUE(Form->sourcePane()->text().isEmpty());
    EXPECT_TRUE(Form->targetPane()->text().isEmpty());
    EXPECT_TRUE(Form->sourcePane()->rightToLeft());
    EXPECT_FALSE(Form->targetPane()->rightToLeft());
    EXPECT_EQ(Form->sourcePane()->font().family(), kArial);
    EXPECT_EQ(Form->targetPane()->font().family(), kTifinaghFont);
    EXPECT_EQ(Form->sourcePane()->font().pointSize(), 16);
    EXPECT_EQ(Form->targetPane()->font().pointSize(), 16);
    EXPECT_FALSE(Form->sourcePane()->wordWrap());
    EXPECT_FALSE(Form->targetPane()->wordWrap());

    const std::pair<FlatButton *, bool> buttons[] = {
        {Form->sourceArabicButton(), true},    {Form->sourceLatinButton(), false},
        {Form->sourceTifinaghButton(), false}, {Form->sourceKavroButton(), false},
        {Form->targetArabicButton(), false},   {Form->targetLatinButton(), false},
        {Form->targetTifinaghButton(), true},  {Form->targetKavroButton(), false},
        {Form->wrapButton(), false},
    };
    for (const auto &[button, down] : buttons)
        EXPECT_EQ(button->isOn(), down) << button->objectName().toStdString();

    for (QWidget *hidden : std::initializer_list<QWidget *>{
             Form->sourceKavroButton(), Form->targetKavroButton(), Form->sourceScriptList(),
             Form->targetScriptList(), Form->convertLabel(), Form->latinPalette(),
             Form->arabicPalette(), Form->tifinaghPalette(), Form->editMenuBar()})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_FALSE(Form->editMenu()->menuAction()->isVisible());
    EXPECT_EQ(Form->sourceScriptList()->currentIndex(), 0);
    EXPECT_EQ(Form->targetScriptList()->currentIndex(), 2);

    EXPECT_EQ(QApplication::focusWidget(), Form->sourcePane());
    EXPECT_EQ(Form->activePane(), Form->sourcePane());
    // The display ends on the source pane's Arabic layout, and got there in one switch.
    EXPECT_EQ(Keyboard.activeGroup(), 1);
    EXPECT_LE(Keyboard.activations().size(), 1);
}

TEST_F(MainWindow, StartsAtTheLaidOutSize) {
    EXPECT_EQ(Form->size(), QSize(727, 432));
    EXPECT_EQ(Form->toolRow()->height(), 29);
    EXPECT_EQ(Form->bottomRow()->height(), 26);
    EXPECT_EQ(Form->sourceButtonRow()->height(), 32);
    EXPECT_EQ(Form->splitter()->handleWidth(), 3);
    EXPECT_EQ(Form->statusLine()->height(), 20);
    // Both panes fill the height between the tool row and the status line over the bottom bar.
    EXPECT_EQ(Form->sourcePane()->height(), 432 - 29 - 26 - 32 - 20);
}

// Shrinking or growing the window keeps both panes at least 200 pixels wide and every row
// in place.
TEST_F(MainWindow, StaysUsableWhenResized) {
    for (const QSize size : {QSize(300, 200), QSize(1600, 1000), QSize(727, 432)}) {
        Form->resize(size);
        QTest::qWait(0);
        const QList<int> widths = Form->splitter()->sizes();
        EXPECT_GE(widths[0], 200);
        EXPECT_GE(widths[1], 200);
        EXPECT_GT(Form->sourcePane()->height(), 0);
        EXPECT_EQ(Form->aboutLabel()->geometry().right(), Form->toolRow()->width() - 1);
        EXPECT_EQ(Form->bottomRow()->geometry().bottom(), Form->height() - 1);
    }
}

// One click and the whole state expected after it. source and target are the scripts after the
// click, not before, and the window starts from Arabic to Tifinagh in each case.
struct ButtonCase {
    const char *name;
    ButtonOf button;
    // Moves the focus to the target before the click, so that the click has to bring it back to
    // the source.
    bool focusTargetFirst;
    ScriptKind source;
    ScriptKind target;
    bool sourceRightToLeft;
    bool targetRightToLeft;
    const char *sourceFont;
    const char *targetFont;
    bool buttonDown;          // the clicked button afterwards
    QStringList namesWritten; // layouts switched to from the click on; never the active one
};

// GoogleTest finds this overload by argument lookup and uses it to print a failing parameter.
// Without it the message would show the raw bytes of the struct.
void PrintTo(const ButtonCase &c, std::ostream *os) {
    *os << c.name;
}

const ButtonCase kButtonCases[] = {
    {"SourceLatin",
     &window::MainWindow::sourceLatinButton,
     false,
     ScriptKind::skLatin,
     ScriptKind::skTifinagh,
     false,
     false,
     "Arial",
     "TifinagheVelmor Unicode",
     true,
     {"English"}},
    {"SourceTifinagh",
     &window::MainWindow::sourceTifinaghButton,
     false,
     ScriptKind::skTifinagh,
     ScriptKind::skTifinagh,
     false,
     false,
     "TifinagheVelmor Unicode",
     "TifinagheVelmor Unicode",
     true,
     {"Tamazight"}},
    {"PressedSourceStaysDownAndKeepsScript",
     &window::MainWindow::sourceArabicButton,
     false,
     ScriptKind::skArabic,
     ScriptKind::skTifinagh,
     true,
     false,
     "Arial",
     "TifinagheVelmor Unicode",
     true,
     {}},
    {"TargetArabic",
     &window::MainWindow::targetArabicButton,
     false,
     ScriptKind::skArabic,
     ScriptKind::skArabic,
     true,
     true,
     "Arial",
     "Arial",
     true,
     {}},
    {"TargetLatin",
     &window::MainWindow::targetLatinButton,
     false,
     ScriptKind::skArabic,
     ScriptKind::skLatin,
     true,
     false,
     "Arial",
     "Arial",
     true,
     {}},
    {"PressedTargetStaysDownAndKeepsScript",
     &window::MainWindow::targetTifinaghButton,
     false,
     ScriptKind::skArabic,
     ScriptKind::skTifinagh,
     true,
     false,
     "Arial",
     "TifinagheVelmor Unicode",
     true,
     {}},
    // Entering the target names its script; the click brings the focus back to the source,
    // whose entry names the old source script before the new settings name the new one.
    {"SourceLatinFromTarget",
     &window::MainWindow::sourceLatinButton,
     true,
     ScriptKind::skLatin,
     ScriptKind::skTifinagh,
     false,
     false,
     "Arial",
     "TifinagheVelmor Unicode",
     true,
     {"Tamazight", "Arabic", "English"}},
    {"TargetLatinFromTarget",
     &window::MainWindow::targetLatinButton,
     true,
     ScriptKind::skArabic,
     ScriptKind::skLatin,
     true,
     false,
     "Arial",
     "Arial",
     true,
     {"Tamazight", "Arabic"}},
};

// The fixture supplies the window and the test base class, so the parameter comes from
// WithParamInterface. TestWithParam would bring in a second copy of that base.
class ScriptButtonClick : public WindowFixture, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ScriptButtonClick, AppliesScriptsAndConverts) {
    const ButtonCase &c = GetParam();
    Form->sourcePane()->setText(Crlf("azul fellawen\nⴰⵣⵓⵍ\nأزول فلّاون"));
    if (c.focusTargetFirst) {
        Form->targetPane()->setFocus();
        EXPECT_EQ(Form->activePane(), Form->targetPane());
    }
    const qsizetype before = Keyboard.activations().size() - (c.focusTargetFirst ? 1 : 0);

    click(std::invoke(c.button, *Form));

    EXPECT_EQ(QApplication::focusWidget(), Form->sourcePane());
    EXPECT_EQ(Form->activePane(), Form->sourcePane());
    EXPECT_EQ(std::invoke(c.button, *Form)->isOn(), c.buttonDown);
    EXPECT_EQ(Form->sourceScript(), c.source);
    EXPECT_EQ(Form->targetScript(), c.target);
    EXPECT_EQ(Form->sourcePane()->rightToLeft(), c.sourceRightToLeft);
    EXPECT_EQ(Form->targetPane()->rightToLeft(), c.targetRightToLeft);
    EXPECT_EQ(Form->sourcePane()->font().family(), c.sourceFont);
    EXPECT_EQ(Form->targetPane()->font().family(), c.targetFont);
    EXPECT_EQ(Form->targetPane()->font().pointSize(), Form->sourcePane()->font().pointSize());
    EXPECT_EQ(namesWrittenSince(before), c.namesWritten);
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
}

// The case names become part of the test names, so they must be unique and hold letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(MainWindow, ScriptButtonClick, ::testing::ValuesIn(kButtonCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainWindow, ClickingAnotherButtonRaisesTheOneDown) {
    click(Form->sourceLatinButton());
    click(Form->sourceTifinaghButton());
    EXPECT_FALSE(Form->sourceArabicButton()->isOn());
    EXPECT_FALSE(Form->sourceLatinButton()->isOn());
    EXPECT_TRUE(Form->sourceTifinaghButton()->isOn());
    // The other panel's group is its own.
    EXPECT_TRUE(Form->targetTifinaghButton()->isOn());
}

// The row always shows the script in use, and the pass runs again with it.
TEST_F(MainWindow, ClickingThePressedButtonKeepsItDown) {
    click(Form->sourceLatinButton());
    Form->sourcePane()->setText("tamaziɣt");
    click(Form->sourceLatinButton());
    EXPECT_TRUE(Form->sourceLatinButton()->isOn());
    EXPECT_EQ(Form->sourceScript(), ScriptKind::skLatin);
    click(Form->targetTifinaghButton());
    EXPECT_TRUE(Form->targetTifinaghButton()->isOn());
    EXPECT_EQ(Form->targetScript(), ScriptKind::skTifinagh);
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
}

struct EnterCase {
    const char *name;
    ButtonOf sourceButton;
    ButtonOf targetButton;
    // The two moves share one list in order. For Latin to Arabic, entering the target writes
    // "Arabic" and returning to the source writes "English".
    QStringList enteringTarget; // then entering the source again
};

void PrintTo(const EnterCase &c, std::ostream *os) {
    *os << c.name;
}

const EnterCase kEnterCases[] = {
    {"ArabicToTifinagh",
     &window::MainWindow::sourceArabicButton,
     &window::MainWindow::targetTifinaghButton,
     {"Tamazight", "Arabic"}},
    {"LatinToArabic",
     &window::MainWindow::sourceLatinButton,
     &window::MainWindow::targetArabicButton,
     {"Arabic", "English"}},
    {"TifinaghToLatin",
     &window::MainWindow::sourceTifinaghButton,
     &window::MainWindow::targetLatinButton,
     {"English", "Tamazight"}},
    // Latin Kavro names no input language on entry.
    {"KavroToKavro",
     &window::MainWindow::sourceKavroButton,
     &window::MainWindow::targetKavroButton,
     {}},
};

class PaneEntry : public WindowFixture, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(PaneEntry, NamesTheEnteredPanesScript) {
    const EnterCase &c = GetParam();
    for (auto button : {c.sourceButton, c.targetButton}) {
        FlatButton *b = std::invoke(button, *Form);
        if (!b->isOn())
            b->click(); // the Kavro buttons are hidden; a click from code works all the same
    }
    const qsizetype before = Keyboard.activations().size();
    Form->targetPane()->setFocus();
    EXPECT_EQ(Form->activePane(), Form->targetPane());
    Form->sourcePane()->setFocus();
    EXPECT_EQ(Form->activePane(), Form->sourcePane());
    EXPECT_EQ(namesWrittenSince(before), c.enteringTarget);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, PaneEntry, ::testing::ValuesIn(kEnterCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainWindow, KavroSourceSettingsNameEnglish) {
    const qsizetype before = Keyboard.activations().size();
    Form->sourceKavroButton()->click();
    EXPECT_EQ(Form->sourceScript(), ScriptKind::skKavro);
    EXPECT_EQ(namesWrittenSince(before), QStringList({"English"}));
}

TEST_F(MainWindow, CtrlASelectsTheWholeSource) {
    Form->sourcePane()->setText(Crlf("أزول\nفلّاون"));
    Form->sourcePane()->setSelectionStart(2);
    QTest::keyClick(Form->sourcePane(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Form->sourcePane()->selectionStart(), 0);
    EXPECT_EQ(Form->sourcePane()->selectedText(), Form->sourcePane()->text());
    // The key was not taken away from the memo: the text is unchanged.
    EXPECT_EQ(Form->sourcePane()->text(), Crlf("أزول\nفلّاون"));
}

// The user drags the splitter's handle dx pixels sideways.
void DragSplitter(QSplitter *splitter, int dx) {
    QWidget *handle = splitter->handle(1);
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(1, 50));
    QTest::mouseMove(handle, QPoint(1 + dx, 50));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(1 + dx, 50));
}

struct ShareCase {
    const char *name;
    int drag;             // how far the user moves the splitter first; 0: not at all
    QList<QSize> resizes; // in order; the share is checked after the last
};

void PrintTo(const ShareCase &c, std::ostream *os) {
    *os << c.name;
}

const ShareCase kShareCases[] = {
    {"ShrunkToTheMinimumAndBack", 0, {QSize(300, 200), QSize(727, 432)}},
    {"HalfAndHalfMaximised", 17, {QSize(1600, 1000)}},
    {"NarrowSourceSqueezedAndBack", -130, {QSize(450, 432), QSize(1600, 1000)}},
    {"WideSourceSqueezedAndBack", 250, {QSize(500, 432), QSize(1200, 800)}},
};

class PaneShareResize : public WindowFixture, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(PaneShareResize, KeepsTheUsersShareWithinTheMinimumWidths) {
    const ShareCase &c = GetParam();
    if (c.drag != 0)
        DragSplitter(Form->splitter(), c.drag);
    const QList<int> start = Form->splitter()->sizes();
    const double share = double(start[0]) / (start[0] + start[1]);
    for (const QSize size : c.resizes) {
        Form->resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return Form->width() == std::max(size.width(), Form->minimumSizeHint().width());
        }));
        const QList<int> widths = Form->splitter()->sizes();
        EXPECT_GE(widths[0], 200);
        EXPECT_GE(widths[1], 200);
    }
    const QList<int> widths = Form->splitter()->sizes();
    EXPECT_NEAR(widths[0], share * (widths[0] + widths[1]), 1.0);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, PaneShareResize, ::testing::ValuesIn(kShareCases),
                         [](const auto &info) { return std::string(info.param.name); });

// However narrow the window and wherever the splitter, the swap button stays in view beside
// the other tools, the file commands and "About ...".
TEST_F(MainWindow, SwapButtonStaysInView) {
    for (const int drag : {0, 300, -150}) {
        DragSplitter(Form->splitter(), drag);
        for (const QSize size : {QSize(300, 200), QSize(1600, 1000), QSize(727, 432)}) {
            Form->resize(size);
            QTest::qWait(0);
            const QRect swap = Form->swapButton()->geometry();
            EXPECT_TRUE(Form->toolRow()->rect().contains(swap)) << drag << " " << size.width();
            for (const QWidget *other : std::initializer_list<const QWidget *>{
                     Form->aboutLabel(), Form->wrapButton(), Form->lettersButton(),
                     Form->files()->openButton(), Form->files()->saveButton(),
                     Form->files()->copyButton()})
                EXPECT_FALSE(swap.intersects(other->geometry()))
                    << other->objectName().toStdString() << " " << drag << " " << size.width();
        }
    }
}

TEST_F(MainWindow, SplitterMovesTheSwapButton) {
    const int left = Form->splitter()->sizes()[0] + 40;
    Form->splitter()->setSizes({left, Form->splitter()->sizes()[1] - 40});
    EXPECT_EQ(Form->swapButton()->x(), 343); // set from code: not a move of the user's
    DragSplitter(Form->splitter(), -60);
    QWidget *handle = Form->splitter()->handle(1);
    const int splLeft = handle->mapTo(Form.get(), QPoint(0, 0)).x();
    EXPECT_LT(splLeft, left);
    EXPECT_EQ(Form->swapButton()->x(), splLeft - Form->swapButton()->width() / 2);
}

// Each pane's font draws its script with real glyphs: the font named by the layout, or the
// installed fonts standing in for it.
struct FontCase {
    const char *name;
    const char *family;
    const char16_t *text;
};

void PrintTo(const FontCase &c, std::ostream *os) {
    *os << c.name;
}

const FontCase kFontCases[] = {
    {"ArialArabic", "Arial", u"أزول فلّاون پژگچ"},
    {"ArialLatin", "Arial", u"azul ḍḥɛɣṣṭẓ ČĞŠ"},
    {"TifinaghTifinagh", "TifinagheVelmor Unicode", u"ⴰⵣⵓⵍ ⴼⵍⵍⴰⵡⵏ ⵯⴻ"},
    {"TifinaghLatin", "TifinagheVelmor Unicode", u"azul"},
    {"TraditionalArabic", "Traditional Arabic", u"أزول فلّاون"},
};

// Needs no window, only the application's font system, so it derives from TestWithParam directly.
class PaneFont : public ::testing::TestWithParam<FontCase> {};

TEST_P(PaneFont, DrawsEveryLetter) {
    const FontCase &c = GetParam();
    QFont font(QString::fromLatin1(c.family));
    font.setPointSize(16);
    // Glyphs exist only once a line has been laid out between beginLayout() and endLayout(). No
    // line width is set, so the single line takes the whole text.
    QTextLayout layout(QString::fromUtf16(c.text), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    // Qt splits the runs by the font that really draws them, so substitute fonts are included and
    // the message can name the one at work. Glyph 0 is a font's sign for a missing character.
    for (const QGlyphRun &run : layout.glyphRuns())
        for (const quint32 glyph : run.glyphIndexes()) {
            ++glyphs;
            EXPECT_NE(glyph, 0u) << "missing glyph in " << run.rawFont().familyName().toStdString();
        }
    // Without this, a layout that produced no runs would pass, since the loop would check nothing.
    EXPECT_GT(glyphs, 0);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, PaneFont, ::testing::ValuesIn(kFontCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The window side of the pass

TEST_F(MainWindow, TypingConvertsAtOnce) {
    click(Form->sourceLatinButton());
    QTest::keyClicks(Form->sourcePane(), "azul");
    EXPECT_EQ(Form->targetPane()->text(), QStringLiteral("ⴰⵣⵓⵍ"));
    QTest::keyClick(Form->sourcePane(), Qt::Key_Return);
    QTest::keyClicks(Form->sourcePane(), "ass");
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
    EXPECT_EQ(Form->targetPane()->linesCount(), 2);
}

TEST_F(MainWindow, TargetAcceptsTypingUntilTheNextPass) {
    click(Form->sourceLatinButton());
    QTest::keyClicks(Form->sourcePane(), "azul");
    Form->targetPane()->setFocus();
    QTest::keyClicks(Form->targetPane(), "xyz");
    EXPECT_TRUE(Form->targetPane()->text().contains("xyz"));
    Form->sourcePane()->setFocus();
    QTest::keyClicks(Form->sourcePane(), "a");
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
}

// A paste of many lines over an empty source: the target, built beside the paste, is the
// whole pass, and stays it through undo, redo and typing; the view follows the source.
TEST_F(MainWindow, LargePasteIntoTheEmptySourceConvertsWhole) {
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines << QStringLiteral("أزول %1 فلّاون").arg(i);
    QGuiApplication::clipboard()->setText(lines.join(u'\n'));
    const QTextOption option = Form->targetPane()->document()->defaultTextOption();
    const QTextDocument *before = Form->targetPane()->document();
    Form->sourcePane()->setFocus();
    QTest::keyClick(Form->sourcePane(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_NE(Form->targetPane()->document(), before);
    EXPECT_EQ(Form->sourcePane()->linesCount(), 3000);
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
    EXPECT_EQ(Form->targetPane()->selectionStart(), Form->targetPane()->text().size() - 1);
    EXPECT_EQ(Form->targetPane()->document()->defaultTextOption().alignment(), option.alignment());
    EXPECT_EQ(Form->targetPane()->document()->defaultTextOption().textDirection(),
              option.textDirection());
    EXPECT_EQ(Form->targetPane()->font().family(), QStringLiteral("TifinagheVelmor Unicode"));
    EXPECT_EQ(Form->targetPane()->document()->defaultFont().family(),
              QStringLiteral("TifinagheVelmor Unicode"));
    // Its rows stand level with the source's, as the rows of the document it replaced did.
    const auto rowHeight = [](const controls::ScriptMemo *pane) {
        const QTextDocument *document = pane->document();
        return document->documentLayout()->blockBoundingRect(document->firstBlock()).height();
    };
    EXPECT_EQ(rowHeight(Form->targetPane()), rowHeight(Form->sourcePane()));

    Form->sourcePane()->scrollToLine(1200);
    QCoreApplication::processEvents();
    EXPECT_EQ(Form->targetPane()->firstVisibleLine(), 1200);

    Form->sourcePane()->undo();
    EXPECT_EQ(Form->targetPane()->text(), QString());
    Form->sourcePane()->redo();
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
    Type(Form->sourcePane(), QStringLiteral("ب"));
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
}

TEST_F(MainWindow, CaretStandsBeforeTheTargetsLastCharacter) {
    click(Form->sourceLatinButton());
    QTest::keyClicks(Form->sourcePane(), "azul");
    EXPECT_EQ(Form->targetPane()->selectionStart(), Form->targetPane()->text().size() - 1);
    // With a final line break the caret stands at the end of the last line.
    QTest::keyClick(Form->sourcePane(), Qt::Key_Return);
    EXPECT_EQ(Form->targetPane()->text(), QStringLiteral("ⴰⵣⵓⵍ\r\n"));
    EXPECT_EQ(Form->targetPane()->selectionStart(), 4);
    EXPECT_EQ(Form->targetPane()->selectionLength(), 0);
}

// The pass leaves the target showing at its top the line the source shows at its own, not
// the source's caret line.
TEST_F(MainWindow, PassLeavesTheTargetLevelWithTheSource) {
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("أزول %1").arg(i);
    Form->sourcePane()->setText(lines.join("\r\n"));
    for (const int line : {120, 40, 0}) {
        Form->sourcePane()->setSelectionStart(Form->sourcePane()->lineIndex(line));
        Type(Form->sourcePane(), QStringLiteral("ب"));
        EXPECT_EQ(Form->sourcePane()->caretLine(), line);
        if (line > 0) {
            EXPECT_GT(Form->sourcePane()->firstVisibleLine(), 0);
        }
        EXPECT_EQ(Form->targetPane()->firstVisibleLine(), Form->sourcePane()->firstVisibleLine());
    }
}

// Fault mended: the target ends with a line break exactly when the source does.
struct FinalBreakCase {
    const char *name;
    const char16_t *source; // under a copying pair, the target must equal it
};

void PrintTo(const FinalBreakCase &c, std::ostream *os) {
    *os << c.name;
}

// The cases vary the length of the last line and the number of breaks, down to no text and a lone
// break, where counting lines is most easily off by one.
const FinalBreakCase kFinalBreakCases[] = {
    {"Empty", u""},
    {"OneLine", u"abc"},
    {"OneLetterAndBreak", u"x\r\n"},
    {"TwoLines", u"ab\r\ncd"},
    {"LastLineOneLetter", u"ab\r\nc"},
    {"ThreeLines", u"a\r\nb\r\nc"},
    {"EmptyLastLine", u"abc\r\n\r\n"},
    {"BreakOnly", u"\r\n"},
    {"EmptyMiddleLine", u"ab\r\n\r\ncd\r\n"},
};

class FinalLineBreak : public WindowFixture,
                       public ::testing::WithParamInterface<FinalBreakCase> {};

TEST_P(FinalLineBreak, FollowsTheSource) {
    click(Form->targetArabicButton()); // Arabic to Arabic copies every line
    const QString source = QString::fromUtf16(GetParam().source);
    Form->sourcePane()->setText(source);
    EXPECT_EQ(Form->targetPane()->text(), source);
    // Typed at the end, too.
    Form->sourcePane()->setText(QString());
    Form->sourcePane()->setFocus();
    Form->sourcePane()->insertPlainText(QString(source).replace("\r\n", "\n"));
    EXPECT_EQ(Form->targetPane()->text(), source);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, FinalLineBreak, ::testing::ValuesIn(kFinalBreakCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Fault mended: wrapping changes only how the panes show the lines, never the target's text.
TEST_F(MainWindow, WrappedSourceConvertsItsOwnLines) {
    click(Form->sourceLatinButton());
    Form->sourcePane()->setWordWrap(true);
    Form->targetPane()->setWordWrap(true);
    Form->convertText(Form->sourcePane());
    const QString paragraph = QStringLiteral("azul fellawen ansuf yiswen ɣer lumaret ").repeated(8);
    Form->sourcePane()->setText(paragraph + "\r\n" + paragraph);
    ASSERT_GE(Form->sourcePane()->lineIndex(3), 0) << "the paragraphs should wrap into rows";
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
    EXPECT_EQ(Form->targetPane()->linesCount(), 2);

    Form->resize(Form->width() + 200, Form->height()); // a new width, the same text
    QTest::qWait(0);
    QTest::keyClicks(Form->sourcePane(), "a");
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
    EXPECT_EQ(Form->targetPane()->linesCount(), 2);
}

} // namespace
} // namespace lumaret::window::testing
