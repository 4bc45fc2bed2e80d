// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: start state, script buttons, input languages, keys, resizing, fonts and
// the window side of the conversion pass.
#include "WindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGlyphRun>
#include <QMenuBar>
#include <QSplitter>
#include <QTest>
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

using MainWindow = WindowFixture;

// Nothing is clicked or typed here, so every value checked is what the window sets up by itself.
// The two panes differ: the Arabic source reads right to left in Arial, the Tifinagh target left
// to right in its own font.
TEST_F(MainWindow, StartState) {
    EXPECT_EQ(Form->windowTitle(), "Lumaret");
    EXPECT_EQ(Form->SourceScript(), ScriptKind::skArabic);
    EXPECT_EQ(Form->TargetScript(), ScriptKind::skTifinagh);
    EXPECT_TRUE(Form->txtSource()->Text().isEmpty());
    EXPECT_TRUE(Form->txtTarget1()->Text().isEmpty());
    EXPECT_TRUE(Form->txtSource()->RightToLeft());
    EXPECT_FALSE(Form->txtTarget1()->RightToLeft());
    EXPECT_EQ(Form->txtSource()->font().family(), kArial);
    EXPECT_EQ(Form->txtTarget1()->font().family(), kTifinaghFont);
    EXPECT_EQ(Form->txtSource()->font().pointSize(), 16);
    EXPECT_EQ(Form->txtTarget1()->font().pointSize(), 16);
    EXPECT_FALSE(Form->txtSource()->WordWrap());
    EXPECT_FALSE(Form->txtTarget1()->WordWrap());

    // One button is down in each script group, matching the two scripts checked above. The wrap
    // button is up, matching the two memos that do not wrap.
    const std::pair<TSpeedButton *, bool> buttons[] = {
        {Form->bt_Source_Arabic(), true},    {Form->bt_Source_Latin(), false},
        {Form->bt_Source_Tifinagh(), false}, {Form->bt_Source_Kavro(), false},
        {Form->bt_Target_Arabic(), false},   {Form->bt_Target_Latin(), false},
        {Form->bt_Target_Tifinagh(), true},  {Form->bt_Target_Kavro(), false},
        {Form->bt_Wrap_Text(), false},
    };
    for (const auto &[button, down] : buttons)
        EXPECT_EQ(button->Down(), down) << button->objectName().toStdString();

    // The list's type is spelled out because the pointers have different classes and must all
    // convert to QWidget *. isVisible() is also false for a child of a hidden parent, so a control
    // passes whether it or its panel is hidden.
    for (QWidget *hidden : std::initializer_list<QWidget *>{
             Form->bt_Source_Kavro(), Form->bt_Target_Kavro(), Form->cmb_Source(),
             Form->cmb_Target1(), Form->lbl_Convert(), Form->pnl_Latin_Char(),
             Form->pnl_Arabic_Char(), Form->pnl_Tamz_Char(), Form->MainMenu1()})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    // A QMenu is a popup and stays invisible until it is opened, so asking the menu itself would
    // prove nothing. Its entry in the menu bar is the menu action.
    EXPECT_FALSE(Form->mnu_Edit()->menuAction()->isVisible());
    EXPECT_EQ(Form->cmb_Source()->currentIndex(), 0);
    EXPECT_EQ(Form->cmb_Target1()->currentIndex(), 2);

    // Qt reports a focus widget only while one of the application's windows is active, so this
    // check also depends on the window having been activated.
    EXPECT_EQ(QApplication::focusWidget(), Form->txtSource());
    EXPECT_EQ(Form->ActiveMemo(), Form->txtSource());
    // The display ends on the source pane's Arabic layout, and got there in one switch.
    EXPECT_EQ(Keyboard.activeGroup(), 1);
    // No switch at all passes too, as when the display already stands on the layout wanted. Two
    // would mean that another layout was chosen on the way.
    EXPECT_LE(Keyboard.activations().size(), 1);
}

// The fixed rows decide what is left for the panes: 432 - 29 - 26 - 32 - 20 = 325 pixels. A change
// to one row's height therefore has to show up in the last check as well.
TEST_F(MainWindow, StartsAtTheLaidOutSize) {
    EXPECT_EQ(Form->size(), QSize(727, 432));
    EXPECT_EQ(Form->pnl_Top()->height(), 29);
    EXPECT_EQ(Form->Panel4()->height(), 26);
    EXPECT_EQ(Form->Panel2()->height(), 32);
    EXPECT_EQ(Form->spl()->handleWidth(), 3);
    EXPECT_EQ(Form->statusLine()->height(), 20);
    // Both panes fill the height between the tool row and the status line over the bottom bar.
    EXPECT_EQ(Form->txtSource()->height(), 432 - 29 - 26 - 32 - 20);
}

// Shrinking or growing the window keeps both panes at least 200 pixels wide and every row
// in place.
TEST_F(MainWindow, StaysUsableWhenResized) {
    // The first size asks for less than the panes can take: two of 200 and the handle of 3 need
    // 403 pixels. That is why the checks read the widths the window really has instead of the size
    // requested. The last size returns to the start, after both extremes.
    for (const QSize size : {QSize(300, 200), QSize(1600, 1000), QSize(727, 432)}) {
        Form->resize(size);
        // One turn of the event loop lets pending layout work finish before the geometry is read.
        QTest::qWait(0);
        const QList<int> widths = Form->spl()->sizes();
        EXPECT_GE(widths[0], 200);
        EXPECT_GE(widths[1], 200);
        EXPECT_GT(Form->txtSource()->height(), 0);
        // QRect::right() and bottom() give the last pixel inside, x + width - 1, so touching the
        // edge means equality with the width or height less one.
        EXPECT_EQ(Form->lbl_About()->geometry().right(), Form->pnl_Top()->width() - 1);
        EXPECT_EQ(Form->Panel4()->geometry().bottom(), Form->height() - 1);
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

// Clicking the button that is already down raises it and changes neither script, so those cases
// expect buttonDown false and no layout switch. Target buttons name no layout of their own: with
// the focus in the source the list is empty, and coming from the target it holds just the two
// focus moves.
const ButtonCase kButtonCases[] = {
    {"SourceLatin",
     &Tfrm_Tifinagh_Convert::bt_Source_Latin,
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
     &Tfrm_Tifinagh_Convert::bt_Source_Tifinagh,
     false,
     ScriptKind::skTifinagh,
     ScriptKind::skTifinagh,
     false,
     false,
     "TifinagheVelmor Unicode",
     "TifinagheVelmor Unicode",
     true,
     {"Tamazight"}},
    {"PressedSourceRisesAndKeepsScript",
     &Tfrm_Tifinagh_Convert::bt_Source_Arabic,
     false,
     ScriptKind::skArabic,
     ScriptKind::skTifinagh,
     true,
     false,
     "Arial",
     "TifinagheVelmor Unicode",
     false,
     {}},
    {"TargetArabic",
     &Tfrm_Tifinagh_Convert::bt_Target_Arabic,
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
     &Tfrm_Tifinagh_Convert::bt_Target_Latin,
     false,
     ScriptKind::skArabic,
     ScriptKind::skLatin,
     true,
     false,
     "Arial",
     "Arial",
     true,
     {}},
    {"PressedTargetRisesAndKeepsScript",
     &Tfrm_Tifinagh_Convert::bt_Target_Tifinagh,
     false,
     ScriptKind::skArabic,
     ScriptKind::skTifinagh,
     true,
     false,
     "Arial",
     "TifinagheVelmor Unicode",
     false,
     {}},
    // Entering the target names its script; the click brings the focus back to the source,
    // whose entry names the old source script before the new settings name the new one.
    {"SourceLatinFromTarget",
     &Tfrm_Tifinagh_Convert::bt_Source_Latin,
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
     &Tfrm_Tifinagh_Convert::bt_Target_Latin,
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
    // One line in each of three scripts, so whatever pair the click selects, the pass meets text
    // in its source script as well as text foreign to it.
    Form->txtSource()->SetText(Crlf("azul fellawen\nⴰⵣⵓⵍ\nأزول فلّاون"));
    if (c.focusTargetFirst) {
        Form->txtTarget1()->setFocus();
        EXPECT_EQ(Form->ActiveMemo(), Form->txtTarget1());
    }
    // Focusing the target has already logged one switch, which namesWritten lists first. Stepping
    // back by one includes it: with one entry at the start and "Tamazight" added, the size is 2
    // and the count begins at 1.
    const qsizetype before = Keyboard.activations().size() - (c.focusTargetFirst ? 1 : 0);

    // The case holds a pointer to the accessor, so std::invoke calls it on this test's window to
    // get the button.
    Click(std::invoke(c.button, *Form));

    EXPECT_EQ(QApplication::focusWidget(), Form->txtSource());
    EXPECT_EQ(Form->ActiveMemo(), Form->txtSource());
    EXPECT_EQ(std::invoke(c.button, *Form)->Down(), c.buttonDown);
    EXPECT_EQ(Form->SourceScript(), c.source);
    EXPECT_EQ(Form->TargetScript(), c.target);
    EXPECT_EQ(Form->txtSource()->RightToLeft(), c.sourceRightToLeft);
    EXPECT_EQ(Form->txtTarget1()->RightToLeft(), c.targetRightToLeft);
    EXPECT_EQ(Form->txtSource()->font().family(), c.sourceFont);
    EXPECT_EQ(Form->txtTarget1()->font().family(), c.targetFont);
    // Changing the family must leave the size alone, or the two panes would no longer match.
    EXPECT_EQ(Form->txtTarget1()->font().pointSize(), Form->txtSource()->font().pointSize());
    EXPECT_EQ(NamesWrittenSince(before), c.namesWritten);
    // The text was set before the click, so the target is right only if the click itself ran a new
    // pass with the new scripts.
    EXPECT_EQ(Form->txtTarget1()->Text(), ExpectedTarget());
}

// The case names become part of the test names, so they must be unique and hold letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(MainWindow, ScriptButtonClick, ::testing::ValuesIn(kButtonCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Two clicks in a row show that the group lets go of the starting button and also of one pressed
// later.
TEST_F(MainWindow, ClickingAnotherButtonRaisesTheOneDown) {
    Click(Form->bt_Source_Latin());
    Click(Form->bt_Source_Tifinagh());
    EXPECT_FALSE(Form->bt_Source_Arabic()->Down());
    EXPECT_FALSE(Form->bt_Source_Latin()->Down());
    EXPECT_TRUE(Form->bt_Source_Tifinagh()->Down());
    // The other panel's group is its own.
    EXPECT_TRUE(Form->bt_Target_Tifinagh()->Down());
}

// The scripts are remembered apart from the buttons. With none down, a later edit still converts
// from Latin, the last script chosen, and does not fall back to the starting Arabic.
TEST_F(MainWindow, WithEveryButtonUpTheScriptsStay) {
    Click(Form->bt_Source_Latin());
    Click(Form->bt_Source_Latin()); // raised: no source button is down
    EXPECT_FALSE(Form->bt_Source_Latin()->Down());
    EXPECT_EQ(Form->SourceScript(), ScriptKind::skLatin);
    Form->txtSource()->SetText("tamaziɣt");
    EXPECT_EQ(Form->txtTarget1()->Text(), ExpectedTarget());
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
     &Tfrm_Tifinagh_Convert::bt_Source_Arabic,
     &Tfrm_Tifinagh_Convert::bt_Target_Tifinagh,
     {"Tamazight", "Arabic"}},
    {"LatinToArabic",
     &Tfrm_Tifinagh_Convert::bt_Source_Latin,
     &Tfrm_Tifinagh_Convert::bt_Target_Arabic,
     {"Arabic", "English"}},
    {"TifinaghToLatin",
     &Tfrm_Tifinagh_Convert::bt_Source_Tifinagh,
     &Tfrm_Tifinagh_Convert::bt_Target_Latin,
     {"English", "Tamazight"}},
    // Latin Kavro names no input language on entry.
    {"KavroToKavro",
     &Tfrm_Tifinagh_Convert::bt_Source_Kavro,
     &Tfrm_Tifinagh_Convert::bt_Target_Kavro,
     {}},
};

class PaneEntry : public WindowFixture, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(PaneEntry, NamesTheEnteredPanesScript) {
    const EnterCase &c = GetParam();
    // A button is clicked only when it is up, because a click on one that is down would raise it.
    // In the first case both are down from the start and neither is clicked.
    for (auto button : {c.sourceButton, c.targetButton}) {
        TSpeedButton *b = std::invoke(button, *Form);
        if (!b->Down())
            b->click(); // the Kavro buttons are hidden; a click from code works all the same
    }
    // Read after the setup clicks, so that the layouts those switched to are not counted as coming
    // from the focus moves.
    const qsizetype before = Keyboard.activations().size();
    Form->txtTarget1()->setFocus();
    EXPECT_EQ(Form->ActiveMemo(), Form->txtTarget1());
    Form->txtSource()->setFocus();
    EXPECT_EQ(Form->ActiveMemo(), Form->txtSource());
    EXPECT_EQ(NamesWrittenSince(before), c.enteringTarget);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, PaneEntry, ::testing::ValuesIn(kEnterCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Choosing Kavro as the source names a layout, although entering a Kavro pane does not, so the two
// paths need separate checks. The button is hidden, hence click() from code.
TEST_F(MainWindow, KavroSourceSettingsNameEnglish) {
    const qsizetype before = Keyboard.activations().size();
    Form->bt_Source_Kavro()->click();
    EXPECT_EQ(Form->SourceScript(), ScriptKind::skKavro);
    EXPECT_EQ(NamesWrittenSince(before), QStringList({"English"}));
}

TEST_F(MainWindow, CtrlASelectsTheWholeSource) {
    Form->txtSource()->SetText(Crlf("أزول\nفلّاون"));
    // The caret starts inside the text with nothing selected, so the selection found afterwards
    // comes from the key. It must run from 0 over the line break to the end.
    Form->txtSource()->SetSelStart(2);
    QTest::keyClick(Form->txtSource(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Form->txtSource()->SelStart(), 0);
    EXPECT_EQ(Form->txtSource()->SelText(), Form->txtSource()->Text());
    // The key was not taken away from the memo: the text is unchanged.
    EXPECT_EQ(Form->txtSource()->Text(), Crlf("أزول\nفلّاون"));
}

struct ResizeCase {
    const char *name;
    int offset; // the source pane's width minus half the window's new outer width
    bool followsHalf;
};

void PrintTo(const ResizeCase &c, std::ostream *os) {
    *os << c.name;
}

// The limit is exclusive and the same on both sides: a pane less than 30 pixels from half follows,
// one exactly 30 away keeps its width.
const ResizeCase kResizeCases[] = {
    {"TenWiderFollows", 10, true},       {"TenNarrowerFollows", -10, true},
    {"TwentyNineFollows", 29, true},     {"ThirtyWiderStays", 30, false},
    {"ThirtyNarrowerStays", -30, false},
};

class FormResize : public WindowFixture, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(FormResize, RecentresOnlyNearHalf) {
    const ResizeCase &c = GetParam();
    const int newWidth = 900;
    // The half is taken from the outer width, so the frame is measured first. Without a frame,
    // half is 450: a pane of 479 goes back to 450, one of 480 stays.
    const int frame = Form->frameGeometry().width() - Form->width();
    const int half = (newWidth + frame) / 2;
    const QList<int> sizes = Form->spl()->sizes();
    // The second size keeps the sum unchanged, because QSplitter rescales sizes that do not add up
    // to its room and the offset would be lost.
    Form->spl()->setSizes({half + c.offset, sizes[0] + sizes[1] - half - c.offset});
    // Stops the test if the splitter did not take the width, for instance because of a pane's
    // minimum. The result after the resize would then say nothing about the limit.
    ASSERT_EQ(Form->spl()->sizes()[0], half + c.offset);

    Form->resize(newWidth, Form->height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form->width() == newWidth; }));
    EXPECT_EQ(Form->spl()->sizes()[0], c.followsHalf ? half : half + c.offset);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, FormResize, ::testing::ValuesIn(kResizeCases),
                         [](const auto &info) { return std::string(info.param.name); });

// QSplitter emits splitterMoved when its handle is dragged, not when setSizes() is called, so the
// test tries both ways and expects the button to move for the drag alone.
TEST_F(MainWindow, SplitterMovesTheSwapButton) {
    const int left = Form->spl()->sizes()[0] + 40;
    Form->spl()->setSizes({left, Form->spl()->sizes()[1] - 40});
    EXPECT_EQ(Form->btSwap_Text()->x(), 343); // set from code: not a move of the user's
    // The user drags the handle.
    QWidget *handle = Form->spl()->handle(1);
    // Handle 1 lies between the two panes. Its positions are relative to itself, so going from x 1
    // to -59 drags 60 pixels left, further than the 40 added above.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(1, 50));
    QTest::mouseMove(handle, QPoint(-59, 50));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(-59, 50));
    // The drag's end is read from the handle, mapped to the window's coordinates, because a
    // minimum width could stop it early. The button is then centred on the handle's left edge.
    const int splLeft = handle->mapTo(Form.get(), QPoint(0, 0)).x();
    EXPECT_LT(splLeft, left);
    EXPECT_EQ(Form->btSwap_Text()->x(), splLeft - Form->btSwap_Text()->width() / 2);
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
    // No wait stands between the keys and the checks, so the pass must run within the edit itself.
    // One put off to a timer would fail here.
    Click(Form->bt_Source_Latin());
    QTest::keyClicks(Form->txtSource(), "azul");
    EXPECT_EQ(Form->txtTarget1()->Text(), QStringLiteral("ⴰⵣⵓⵍ"));
    QTest::keyClick(Form->txtSource(), Qt::Key_Return);
    QTest::keyClicks(Form->txtSource(), "ass");
    EXPECT_EQ(Form->txtTarget1()->Text(), ExpectedTarget());
    EXPECT_EQ(Form->txtTarget1()->LinesCount(), 2);
}

// Text typed into the target lasts only until the source next changes. The single letter typed
// there rebuilds the target, and the equality at the end shows that "xyz" is gone.
TEST_F(MainWindow, TargetAcceptsTypingUntilTheNextPass) {
    Click(Form->bt_Source_Latin());
    QTest::keyClicks(Form->txtSource(), "azul");
    Form->txtTarget1()->setFocus();
    QTest::keyClicks(Form->txtTarget1(), "xyz");
    EXPECT_TRUE(Form->txtTarget1()->Text().contains("xyz"));
    Form->txtSource()->setFocus();
    QTest::keyClicks(Form->txtSource(), "a");
    EXPECT_EQ(Form->txtTarget1()->Text(), ExpectedTarget());
}

// A paste of many lines over an empty source: the target, built beside the paste, is the
// whole pass, and stays it through undo, redo and typing; the view follows the source.
TEST_F(MainWindow, LargePasteIntoTheEmptySourceConvertsWhole) {
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines << QStringLiteral("أزول %1 فلّاون").arg(i);
    QGuiApplication::clipboard()->setText(lines.join(u'\n'));
    // The paste replaces the target's document, so the text option is copied beforehand for
    // comparison. The old document is kept only as an address and is not read again.
    const QTextOption option = Form->txtTarget1()->document()->defaultTextOption();
    const QTextDocument *before = Form->txtTarget1()->document();
    Form->txtSource()->setFocus();
    QTest::keyClick(Form->txtSource(), Qt::Key_V, Qt::ControlModifier);
    // A different document object shows that the target was built apart and then put in place, not
    // edited line by line.
    EXPECT_NE(Form->txtTarget1()->document(), before);
    EXPECT_EQ(Form->txtSource()->LinesCount(), 3000);
    EXPECT_EQ(Form->txtTarget1()->Text(), ExpectedTarget());
    EXPECT_EQ(Form->txtTarget1()->SelStart(), Form->txtTarget1()->Text().size() - 1);
    // A new QTextDocument starts with default options and font. Alignment, direction and family
    // must be carried over, or the target would change its look after a large paste.
    EXPECT_EQ(Form->txtTarget1()->document()->defaultTextOption().alignment(), option.alignment());
    EXPECT_EQ(Form->txtTarget1()->document()->defaultTextOption().textDirection(),
              option.textDirection());
    EXPECT_EQ(Form->txtTarget1()->font().family(), QStringLiteral("TifinagheVelmor Unicode"));
    EXPECT_EQ(Form->txtTarget1()->document()->defaultFont().family(),
              QStringLiteral("TifinagheVelmor Unicode"));

    // Scrolling after the replacement checks that the view is still tied to the source with the
    // new document in place.
    Form->txtSource()->ScrollToLine(1200);
    QCoreApplication::processEvents();
    EXPECT_EQ(Form->txtTarget1()->FirstVisibleLine(), 1200);

    // A single undo takes the whole paste back and empties both panes. Redo and a typed letter
    // then go through passes over the replaced document.
    Form->txtSource()->undo();
    EXPECT_EQ(Form->txtTarget1()->Text(), QString());
    Form->txtSource()->redo();
    EXPECT_EQ(Form->txtTarget1()->Text(), ExpectedTarget());
    Type(Form->txtSource(), QStringLiteral("ب"));
    EXPECT_EQ(Form->txtTarget1()->Text(), ExpectedTarget());
}

TEST_F(MainWindow, CaretStandsBeforeTheTargetsLastCharacter) {
    Click(Form->bt_Source_Latin());
    QTest::keyClicks(Form->txtSource(), "azul");
    // The four letters take one UTF-16 unit each, so the caret stands at 3.
    EXPECT_EQ(Form->txtTarget1()->SelStart(), Form->txtTarget1()->Text().size() - 1);
    // With a final line break the caret stands at the end of the last line.
    QTest::keyClick(Form->txtSource(), Qt::Key_Return);
    EXPECT_EQ(Form->txtTarget1()->Text(), QStringLiteral("ⴰⵣⵓⵍ\r\n"));
    // The text is now 6 units long, and one before its end would be 5, between the carriage return
    // and the line feed. The caret goes to 4 instead, in front of the whole break.
    EXPECT_EQ(Form->txtTarget1()->SelStart(), 4);
    EXPECT_EQ(Form->txtTarget1()->SelLength(), 0);
}

// The pass leaves the target showing at its top the line the source shows at its own, not
// the source's caret line.
TEST_F(MainWindow, PassLeavesTheTargetLevelWithTheSource) {
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("أزول %1").arg(i);
    Form->txtSource()->SetText(lines.join("\r\n"));
    // The lines run from the bottom up, so each step makes the source scroll back and the target
    // has to follow upwards too.
    for (const int line : {120, 40, 0}) {
        // LineIndex turns a line number into the offset of its first character. Typing there runs
        // the pass and brings the caret's line into view.
        Form->txtSource()->SetSelStart(Form->txtSource()->LineIndex(line));
        Type(Form->txtSource(), QStringLiteral("ب"));
        EXPECT_EQ(Form->txtSource()->CurLine(), line);
        // Makes sure the source really scrolled, since otherwise both panes would stand at 0 and
        // the comparison below would hold for nothing.
        if (line > 0) {
            EXPECT_GT(Form->txtSource()->FirstVisibleLine(), 0);
        }
        EXPECT_EQ(Form->txtTarget1()->FirstVisibleLine(), Form->txtSource()->FirstVisibleLine());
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
    Click(Form->bt_Target_Arabic()); // Arabic to Arabic copies every line
    const QString source = QString::fromUtf16(GetParam().source);
    Form->txtSource()->SetText(source);
    EXPECT_EQ(Form->txtTarget1()->Text(), source);
    // Typed at the end, too.
    Form->txtSource()->SetText(QString());
    Form->txtSource()->setFocus();
    Form->txtSource()->insertPlainText(QString(source).replace("\r\n", "\n"));
    EXPECT_EQ(Form->txtTarget1()->Text(), source);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, FinalLineBreak, ::testing::ValuesIn(kFinalBreakCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Fault mended: wrapping changes only how the panes show the lines, never the target's text.
TEST_F(MainWindow, WrappedSourceConvertsItsOwnLines) {
    Click(Form->bt_Source_Latin());
    // Wrapping is switched on in the memos directly, without the wrap button, so the pass is asked
    // for by hand afterwards.
    Form->txtSource()->SetWordWrap(true);
    Form->txtTarget1()->SetWordWrap(true);
    Form->ConvertText(Form->txtSource());
    const QString paragraph = QStringLiteral("azul fellawen ansuf yiswen ɣer lumaret ").repeated(8);
    Form->txtSource()->SetText(paragraph + "\r\n" + paragraph);
    // LineIndex counts rows as shown, so a fourth row in a text of two lines proves that wrapping
    // took place. Without it the checks below would not test wrapping.
    ASSERT_GE(Form->txtSource()->LineIndex(3), 0) << "the paragraphs should wrap into rows";
    EXPECT_EQ(Form->txtTarget1()->Text(), ExpectedTarget());
    // Two lines in the source give two in the target, however many rows they fill. Taking each row
    // for a line would add breaks that the source does not have.
    EXPECT_EQ(Form->txtTarget1()->LinesCount(), 2);

    // The new width moves the points where rows break. The letter typed afterwards runs a pass
    // over the new rows, which must again give two lines.
    Form->resize(Form->width() + 200, Form->height()); // a new width, the same text
    QTest::qWait(0);
    QTest::keyClicks(Form->txtSource(), "a");
    EXPECT_EQ(Form->txtTarget1()->Text(), ExpectedTarget());
    EXPECT_EQ(Form->txtTarget1()->LinesCount(), 2);
}

} // namespace
} // namespace lumaret::window::testing
