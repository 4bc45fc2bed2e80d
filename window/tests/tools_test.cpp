// SPDX-License-Identifier: GPL-3.0-or-later
// The character palettes, the view and editing tools, the scroll following and the About link.
#include "WindowFixture.h"

#include "window/about/AboutBox.h"
#include "window/panes/Utf16.h"

#include <QAction>
#include <QApplication>
#include <QGlyphRun>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <ostream>
#include <set>

namespace lumaret::window::testing {
namespace {

using controls::ScriptLabel;
using controls::ScriptMemo;
using engine::ScriptKind;

// Captions go through this to reach the engine's converters, which take UTF-16 views, and to be
// kept in a std::set for counting.
std::u16string U16(const QString &s) {
    return s.toStdU16String();
}

// The palette's key with that caption, as a user picks it out.
ScriptLabel *Key(const CharacterPalette *palette, std::u16string_view caption) {
    ScriptLabel *key = palette->key(QStringView(caption));
    EXPECT_NE(key, nullptr) << QStringView(caption).toString().toStdString();
    return key;
}

// Sends the enter event straight to the widget, so hovering does not depend on where the real
// pointer is. sendEvent is synchronous: the widget's handler has finished when this returns, and
// the test can check the effect on the next line.
void Enter(QWidget *widget) {
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), widget->mapToGlobal(QPointF(3, 3)));
    QApplication::sendEvent(widget, &enter);
}

void Leave(QWidget *widget) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

// Many lines, each one row high in either pane.
QString ManyLines(int count) {
    // The break stands only between lines, so ManyLines(3) gives "azul 0", "azul 1" and "azul 2"
    // with no empty line after them. A count of 0 gives an empty text.
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("azul %1").arg(i);
    return lines.join(QStringLiteral("\r\n"));
}

// Palettes

using Palettes = WindowFixture;

TEST_F(Palettes, KeysFitTheirPanelsAndDrawEveryLetter) {
    const std::pair<QWidget *, int> panels[] = {
        {Form->latinPalette(), 24}, {Form->arabicPalette(), 4}, {Form->tifinaghPalette(), 32}};
    std::set<std::u16string> captions;
    int keys = 0;
    for (const auto &[panel, count] : panels) {
        const auto found = panel->findChildren<ScriptLabel *>();
        EXPECT_EQ(found.size(), count) << panel->objectName().toStdString();
        for (const ScriptLabel *key : found) {
            SCOPED_TRACE(key->objectName().toStdString());
            ++keys;
            captions.insert(U16(key->caption()));
            EXPECT_EQ(key->width(), 33);
            EXPECT_GE(key->height(), 34);
            EXPECT_LE(key->geometry().bottom(), panel->height());
            EXPECT_LE(key->geometry().right(), Form->width());
            EXPECT_EQ(key->focusPolicy(), Qt::TabFocus); // not from a click
            for (const ScriptLabel *other : found) {
                if (other != key) {
                    EXPECT_FALSE(key->geometry().intersects(other->geometry()))
                        << other->objectName().toStdString();
                }
            }
            // The caption stands inside the key's frame and insets, with real glyphs.
            EXPECT_LE(key->fontMetrics().horizontalAdvance(key->caption()), 33 - 4);
            QTextLayout layout(key->caption(), key->font());
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            for (const QGlyphRun &run : layout.glyphRuns())
                for (const quint32 glyph : run.glyphIndexes())
                    EXPECT_NE(glyph, 0u) << run.rawFont().familyName().toStdString();
            // Its whole line, from the ascent and descent of the fonts that draw it, so that
            // no dot below or above a letter is cut.
            const QTextLine line = layout.lineAt(0);
            EXPECT_LE(std::ceil(line.ascent() + line.descent()), key->height() - 4);
        }
    }
    EXPECT_EQ(keys, 60);
    EXPECT_EQ(captions.size(), 58u);
}

TEST_F(Palettes, MenuTogglesOnePaletteAtATime) {
    QWidget *latin = Form->latinPalette();
    QWidget *arabic = Form->arabicPalette();
    QWidget *tifinagh = Form->tifinaghPalette();
    const struct {
        QAction *item;
        QWidget *shown; // the one palette visible afterwards, or none
    } steps[] = {
        {Form->latinPaletteAction(), latin},       {Form->arabicPaletteAction(), arabic},
        {Form->arabicPaletteAction(), nullptr},    {Form->tifinaghPaletteAction(), tifinagh},
        {Form->latinPaletteAction(), latin},       {Form->latinPaletteAction(), nullptr},
        {Form->tifinaghPaletteAction(), tifinagh}, {Form->tifinaghPaletteAction(), nullptr},
    };
    int step = 0;
    for (const auto &s : steps) {
        SCOPED_TRACE(step++);
        s.item->trigger();
        for (QWidget *panel : {latin, arabic, tifinagh})
            EXPECT_EQ(panel->isVisible(), panel == s.shown) << panel->objectName().toStdString();
    }
}

// An open palette changes with the source script, however that changes; a closed one stays
// closed.
TEST_F(Palettes, AnOpenPaletteFollowsTheSourceScript) {
    QWidget *latin = Form->latinPalette();
    QWidget *arabic = Form->arabicPalette();
    QWidget *tifinagh = Form->tifinaghPalette();
    click(Form->sourceLatinButton());
    for (QWidget *panel : {latin, arabic, tifinagh})
        EXPECT_FALSE(panel->isVisible());

    Form->arabicPaletteAction()->trigger();
    click(Form->sourceTifinaghButton());
    EXPECT_TRUE(tifinagh->isVisible());
    EXPECT_FALSE(arabic->isVisible());
    click(Form->targetArabicButton());
    click(Form->swapButton()); // the source becomes Arabic
    EXPECT_TRUE(arabic->isVisible());
    EXPECT_FALSE(tifinagh->isVisible());
    EXPECT_FALSE(latin->isVisible());
}

// Holds accessors of the form instead of widgets, because the table is built before a form exists.
// Each test applies them to its own form with std::invoke.
struct ButtonCase {
    const char *name;
    ButtonOf source; // the source button put down first
    PaletteOf palette;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct, so it has to stay in the namespace of the struct. The same goes for the
// other PrintTo functions here.
void PrintTo(const ButtonCase &c, std::ostream *os) {
    *os << c.name;
}

const ButtonCase kButtonCases[] = {
    {"Arabic", &window::MainWindow::sourceArabicButton, &window::MainWindow::arabicPalette},
    {"Latin", &window::MainWindow::sourceLatinButton, &window::MainWindow::latinPalette},
    {"Tifinagh", &window::MainWindow::sourceTifinaghButton, &window::MainWindow::tifinaghPalette},
};

class PaletteButton : public WindowFixture, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PaletteButton, TogglesThePaletteOfTheSourceScript) {
    FlatButton *source = std::invoke(GetParam().source, *Form);
    if (!source->isOn())
        click(source);
    QWidget *palette = std::invoke(GetParam().palette, *Form);
    // The button part, left of the arrow.
    const QPoint buttonPart(4, Form->keyboardButton()->height() / 2);
    QTest::mouseClick(Form->keyboardButton(), Qt::LeftButton, {}, buttonPart);
    EXPECT_TRUE(palette->isVisible());
    int shown = 0;
    for (QWidget *panel : {Form->latinPalette(), Form->arabicPalette(), Form->tifinaghPalette()})
        shown += panel->isVisible();
    EXPECT_EQ(shown, 1);
    QTest::mouseClick(Form->keyboardButton(), Qt::LeftButton, {}, buttonPart);
    EXPECT_FALSE(palette->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Palettes, PaletteButton, ::testing::ValuesIn(kButtonCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct InsertCase {
    const char *name;
    const char16_t *source;
    int selStart;
    int selLength;
    const char16_t *key; // its caption
    const char16_t *expected;
    int caret;
};

const InsertCase kInsertCases[] = {
    {"CaretInTheMiddle", u"abcdef", 3, 0, u"\u2D4E", u"abcⵎdef", 4},
    {"PairAtTheEnd", u"a", 1, 0, u"tc", u"atc", 3},
    {"InFrontOfASelection", u"axyzb", 1, 3, u"\u1E0D", u"aḍxyzb", 2},
    {"EmptySource", u"", 0, 0, u"\u06AF", u"گ", 1},
    {"SecondLine", u"ab\r\ncd", 5, 0, u"dz", u"ab\r\ncdzd", 7},
    {"AtTheStart", u"zul", 0, 0, u"\u2D30", u"ⴰzul", 1},
};

// One insertion case combined with a mouse button and with which pane had the focus, because
// neither of the two may change the result.
struct InsertParam {
    InsertCase c;
    Qt::MouseButton button;
    bool targetActive; // the target pane had the focus
};

void PrintTo(const InsertParam &p, std::ostream *os) {
    *os << p.c.name;
}

class KeyInsertion : public WindowFixture, public ::testing::WithParamInterface<InsertParam> {};

TEST_P(KeyInsertion, GoesIntoTheSourceAtTheCaret) {
    const auto &[c, button, targetActive] = GetParam();
    Form->sourcePane()->setText(QString::fromUtf16(c.source));
    Form->sourcePane()->setSelectionStart(c.selStart);
    Form->sourcePane()->setSelectionLength(c.selLength);
    if (targetActive)
        Form->targetPane()->setFocus();
    QWidget *focus = QApplication::focusWidget();

    ScriptLabel *key = nullptr;
    for (CharacterPalette *panel :
         {Form->latinPalette(), Form->arabicPalette(), Form->tifinaghPalette()})
        if (auto *found = panel->key(QStringView(c.key)))
            key = found;
    ASSERT_NE(key, nullptr);
    key->parentWidget()->show();
    QTest::mouseClick(key, button);

    EXPECT_EQ(Form->sourcePane()->text(), QString::fromUtf16(c.expected));
    EXPECT_EQ(Form->sourcePane()->selectionStart(), c.caret);
    EXPECT_EQ(Form->sourcePane()->selectionLength(), 0);
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
    EXPECT_EQ(QApplication::focusWidget(), focus) << "the key took the focus";
}

// Crosses the tables: 6 cases, 2 buttons and 2 focus states make 24 tests. A new row in
// kInsertCases adds four.
std::vector<InsertParam> InsertParams() {
    std::vector<InsertParam> params;
    for (const InsertCase &c : kInsertCases)
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton})
            for (const bool targetActive : {false, true})
                params.push_back({c, button, targetActive});
    return params;
}

INSTANTIATE_TEST_SUITE_P(Palettes, KeyInsertion, ::testing::ValuesIn(InsertParams()),
                         [](const auto &info) {
                             // GoogleTest needs unique names made of letters, digits and
                             // underscores. The suffixes keep the four variants of a case apart,
                             // for example AtTheStartLeft and AtTheStartRightTargetActive.
                             return std::string(info.param.c.name) +
                                    (info.param.button == Qt::LeftButton ? "Left" : "Right") +
                                    (info.param.targetActive ? "TargetActive" : "");
                         });

// On its own, a palette hands out the caption of whichever key is pressed, by either button.
TEST(CharacterPaletteWidget, ChoosesThePressedKeysCaption) {
    for (const KeyPalette *keys : {&kLatinPalette, &kArabicPalette, &kTifinaghPalette}) {
        CharacterPalette palette(*keys);
        palette.resize(640, keys->height);
        palette.show();
        QStringList chosen;
        QObject::connect(&palette, &CharacterPalette::characterChosen,
                         [&chosen](const QString &text) { chosen << text; });
        QStringList expected;
        for (ScriptLabel *key : palette.keys()) {
            QTest::mouseClick(key, Qt::LeftButton);
            QTest::mouseClick(key, Qt::RightButton);
        }
        for (const PaletteKey &k : keys->keys) {
            const QString caption = ToQString(k.caption);
            expected << caption << caption;
        }
        EXPECT_EQ(chosen, expected) << keys->panelName;
    }
}

// The key inserts as an edit of its own, so the user keeps what there was to undo.
TEST_F(Palettes, InsertionIsOneEditToUndo) {
    Type(Form->sourcePane(), QStringLiteral("ab"));
    Form->sourcePane()->setSelectionStart(0);
    Form->tifinaghPalette()->show();
    QTest::mouseClick(Key(Form->tifinaghPalette(), u"\u2D4E"), Qt::LeftButton);
    ASSERT_EQ(Form->sourcePane()->text(), QStringLiteral("ⵎab"));
    Press(Form->sourcePane(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form->sourcePane()->text(), QStringLiteral("ab"));
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
}

struct HoverCase {
    const char *name;
    PaletteOf panel;
    const char16_t *key; // its caption
    engine::Converter first, second;
    int pixels;
};

void PrintTo(const HoverCase &c, std::ostream *os) {
    *os << c.name;
}

const HoverCase kHoverCases[] = {
    {"ArabicGaf", &window::MainWindow::arabicPalette, u"\u06AF", &engine::ArabicToLatin,
     &engine::ArabicToTifinagh, 19},
    {"ArabicPeh", &window::MainWindow::arabicPalette, u"\u067E", &engine::ArabicToLatin,
     &engine::ArabicToTifinagh, 19},
    {"LatinPair", &window::MainWindow::latinPalette, u"tc", &engine::LatinToTifinagh,
     &engine::LatinToArabic, 19},
    {"TifinaghYam", &window::MainWindow::tifinaghPalette, u"\u2D4E", &engine::TifinaghToLatin,
     &engine::TifinaghToArabic, 21},
};

class KeyHover : public WindowFixture, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(KeyHover, EnlargesAndHintsBothConversionsUntilLeft) {
    const HoverCase &c = GetParam();
    CharacterPalette *panel = std::invoke(c.panel, *Form);
    panel->show();
    ScriptLabel *key = Key(panel, c.key);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->font().pixelSize(), c.pixels);
    const std::u16string caption = U16(key->caption());
    const QString hint = QString::fromStdU16String(c.first(caption, engine::LetterSet::Classic)) +
                         QStringLiteral(" , ") +
                         QString::fromStdU16String(c.second(caption, engine::LetterSet::Classic));

    const QRect home = key->geometry();
    Enter(key);
    EXPECT_EQ(key->toolTip(), hint);
    EXPECT_EQ(key->font().pixelSize(), c.pixels + 8); // 6 points larger
    // The key grows to hold the larger caption, as far as its panel lets it.
    EXPECT_TRUE(key->geometry().contains(home));
    EXPECT_TRUE(panel->rect().contains(key->geometry()));
    const QRect text =
        key->fontMetrics().boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft, key->caption());
    EXPECT_GE(key->height(), text.height() + 4); // the panel leaves it room
    EXPECT_EQ(key->shadowColor(), QColor(Qt::white));
    Enter(key); // a second enter without a leave does not grow it again
    EXPECT_EQ(key->font().pixelSize(), c.pixels + 8);

    QFont bold = key->font();
    bold.setBold(true);
    key->setFont(bold);
    Leave(key);
    EXPECT_EQ(key->geometry(), home);
    EXPECT_EQ(key->font().pixelSize(), c.pixels);
    EXPECT_FALSE(key->font().bold());
    EXPECT_FALSE(key->shadowColor().isValid());
}

INSTANTIATE_TEST_SUITE_P(Palettes, KeyHover, ::testing::ValuesIn(kHoverCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Zoom

enum class ZoomAction { In, Out, WheelUp, WheelDown };

// modifiers and overTarget matter only for the two wheel actions; the button cases leave them
// empty and false.
struct ZoomCase {
    const char *name;
    int sourcePoints;
    int targetPoints;
    ZoomAction action;
    Qt::KeyboardModifiers modifiers; // for the wheel
    bool overTarget;                 // the wheel turns over the target pane
    int sourceAfter;
    int targetAfter;
};

void PrintTo(const ZoomCase &c, std::ostream *os) {
    *os << c.name;
}

// The range is 8 to 48 points and only the source is held to it. The target moves by the same
// step, whatever its own size: 20 and 48 become 21 and 49, while 47 and 30 stop at 48 and 31. At
// 48 and 48 neither pane moves. Ctrl and Alt both turn the wheel into a zoom over either pane;
// Shift or no modifier leaves the sizes alone.
const ZoomCase kZoomCases[] = {
    {"InFrom47", 47, 47, ZoomAction::In, {}, false, 48, 48},
    {"InAt48", 48, 48, ZoomAction::In, {}, false, 48, 48},
    {"OutFrom9", 9, 9, ZoomAction::Out, {}, false, 8, 8},
    {"OutAt8", 8, 8, ZoomAction::Out, {}, false, 8, 8},
    {"LimitIsTheSources", 47, 30, ZoomAction::In, {}, false, 48, 31},
    {"TargetAtLimitStillMoves", 20, 48, ZoomAction::In, {}, false, 21, 49},
    {"CtrlWheelUpFrom47", 47, 47, ZoomAction::WheelUp, Qt::ControlModifier, false, 48, 48},
    {"CtrlWheelUpAt48", 48, 48, ZoomAction::WheelUp, Qt::ControlModifier, false, 48, 48},
    {"CtrlWheelDownFrom9", 9, 9, ZoomAction::WheelDown, Qt::ControlModifier, false, 8, 8},
    {"AltWheelUp", 16, 16, ZoomAction::WheelUp, Qt::AltModifier, false, 17, 17},
    {"AltWheelDownOverTarget", 16, 16, ZoomAction::WheelDown, Qt::AltModifier, true, 15, 15},
    {"CtrlWheelUpOverTarget", 16, 16, ZoomAction::WheelUp, Qt::ControlModifier, true, 17, 17},
    {"WheelAlone", 16, 16, ZoomAction::WheelUp, {}, false, 16, 16},
    {"ShiftWheel", 16, 16, ZoomAction::WheelDown, Qt::ShiftModifier, false, 16, 16},
};

void SetPoints(ScriptMemo *memo, int points) {
    QFont font = memo->font();
    font.setPointSize(points);
    memo->setFont(font);
}

void wheel(ScriptMemo *memo, int delta, Qt::KeyboardModifiers modifiers) {
    const QPointF at(20, 20);
    QWheelEvent wheel(at, memo->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(memo->viewport(), &wheel);
}

class Zoom : public WindowFixture, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(Zoom, MovesBothPanesWithinTheSourcesLimits) {
    const ZoomCase &c = GetParam();
    SetPoints(Form->sourcePane(), c.sourcePoints);
    SetPoints(Form->targetPane(), c.targetPoints);
    ScriptMemo *pane = c.overTarget ? Form->targetPane() : Form->sourcePane();
    switch (c.action) {
    case ZoomAction::In:
        click(Form->zoomInButton());
        break;
    case ZoomAction::Out:
        click(Form->zoomOutButton());
        break;
    case ZoomAction::WheelUp:
        wheel(pane, 120, c.modifiers);
        break;
    case ZoomAction::WheelDown:
        wheel(pane, -120, c.modifiers);
        break;
    }
    EXPECT_EQ(Form->sourcePane()->font().pointSize(), c.sourceAfter);
    EXPECT_EQ(Form->targetPane()->font().pointSize(), c.targetAfter);
}

INSTANTIATE_TEST_SUITE_P(Tools, Zoom, ::testing::ValuesIn(kZoomCases),
                         [](const auto &info) { return std::string(info.param.name); });

using Tools = WindowFixture;

TEST_F(Tools, EachWheelNotchIsOneStepAndCtrlDoesNotTurnAPage) {
    Form->sourcePane()->setText(ManyLines(300));
    Form->sourcePane()->scrollToLine(0);
    for (int notch = 0; notch < 3; ++notch)
        wheel(Form->sourcePane(), 120, Qt::ControlModifier);
    EXPECT_EQ(Form->sourcePane()->font().pointSize(), 19);
    EXPECT_EQ(Form->targetPane()->font().pointSize(), 19);
    wheel(Form->sourcePane(), -120, Qt::ControlModifier);
    EXPECT_EQ(Form->sourcePane()->firstVisibleLine(), 0);
    EXPECT_EQ(Form->sourcePane()->font().pointSize(), 18);
    // Without Ctrl the wheel scrolls as usual and the size stays.
    wheel(Form->sourcePane(), -120, {});
    EXPECT_GT(Form->sourcePane()->firstVisibleLine(), 0);
    EXPECT_EQ(Form->sourcePane()->font().pointSize(), 18);
}

// Text wrap

TEST_F(Tools, WrapShowsRowsButTheTargetKeepsTheSourcesLines) {
    click(Form->sourceLatinButton());
    const QString paragraph = QStringLiteral("azul fellawen ansuf yiswen ɣer lumaret ").repeated(8);
    Form->sourcePane()->setText(paragraph + QStringLiteral("\r\n") + paragraph);
    const QString unwrapped = Form->targetPane()->text();
    ASSERT_EQ(unwrapped, expectedTarget());

    click(Form->wrapButton());
    ASSERT_TRUE(Form->wrapButton()->isOn());
    for (ScriptMemo *memo : {Form->sourcePane(), Form->targetPane()}) {
        EXPECT_TRUE(memo->wordWrap());
        EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }
    EXPECT_GE(Form->sourcePane()->lineIndex(3), 0) << "the paragraphs should show as rows";
    EXPECT_EQ(Form->targetPane()->text(), unwrapped);
    EXPECT_EQ(Form->targetPane()->document()->blockCount(), 2);

    click(Form->wrapButton());
    for (ScriptMemo *memo : {Form->sourcePane(), Form->targetPane()}) {
        EXPECT_FALSE(memo->wordWrap());
        EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }
    EXPECT_EQ(Form->sourcePane()->lineIndex(2), -1);
    EXPECT_EQ(Form->targetPane()->text(), unwrapped);
}

// Swap

struct SwapCase {
    const char *name;
    ButtonOf source; // nullptr: every source button up
    ButtonOf target; // nullptr: every target button up
    const char16_t *text;
    ScriptKind sourceAfter;
    ScriptKind targetAfter;
};

void PrintTo(const SwapCase &c, std::ostream *os) {
    *os << c.name;
}

using F = MainWindow;
const SwapCase kSwapCases[] = {
    {"ArabicToArabic", &F::sourceArabicButton, &F::targetArabicButton, u"أزول",
     ScriptKind::skArabic, ScriptKind::skArabic},
    {"ArabicToLatin", &F::sourceArabicButton, &F::targetLatinButton, u"أزول\r\nفلاون",
     ScriptKind::skLatin, ScriptKind::skArabic},
    {"ArabicToTifinagh", &F::sourceArabicButton, &F::targetTifinaghButton, u"أزول فلاون",
     ScriptKind::skTifinagh, ScriptKind::skArabic},
    {"LatinToArabic", &F::sourceLatinButton, &F::targetArabicButton, u"azul fellawen",
     ScriptKind::skArabic, ScriptKind::skLatin},
    {"LatinToLatin", &F::sourceLatinButton, &F::targetLatinButton, u"azul", ScriptKind::skLatin,
     ScriptKind::skLatin},
    {"LatinToTifinagh", &F::sourceLatinButton, &F::targetTifinaghButton, u"azul\r\nfellawen\r\n",
     ScriptKind::skTifinagh, ScriptKind::skLatin},
    {"TifinaghToArabic", &F::sourceTifinaghButton, &F::targetArabicButton, u"ⴰⵣⵓⵍ",
     ScriptKind::skArabic, ScriptKind::skTifinagh},
    {"TifinaghToLatin", &F::sourceTifinaghButton, &F::targetLatinButton, u"ⴰⵣⵓⵍ ⴼⵍⵍⴰⵡⵏ",
     ScriptKind::skLatin, ScriptKind::skTifinagh},
    {"TifinaghToTifinagh", &F::sourceTifinaghButton, &F::targetTifinaghButton, u"ⴰⵣⵓⵍ",
     ScriptKind::skTifinagh, ScriptKind::skTifinagh},
    // Arabic stays the source's script with its button raised; it goes to the target only
    // through a button that is down.
    {"NoSourceButtonDown", nullptr, &F::targetLatinButton, u"أزول", ScriptKind::skLatin,
     ScriptKind::skLatin},
    {"NoTargetButtonDown", &F::sourceLatinButton, nullptr, u"azul", ScriptKind::skLatin,
     ScriptKind::skLatin},
};

class Swap : public WindowFixture, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(Swap, ExchangesTextsAndScripts) {
    const SwapCase &c = GetParam();
    // Down first, then raised where the case wants no button down (a click keeps a pressed
    // script button down; Latin Kavro, which the swap leaves alone, may be the one down).
    FlatButton *source = std::invoke(c.source ? c.source : &F::sourceArabicButton, *Form);
    FlatButton *target = std::invoke(c.target ? c.target : &F::targetTifinaghButton, *Form);
    for (FlatButton *button : {source, target})
        if (!button->isOn())
            click(button);
    if (!c.source)
        source->setOn(false);
    if (!c.target)
        target->setOn(false);
    Form->sourcePane()->setText(QString::fromUtf16(c.text));
    const QString oldTarget = Form->targetPane()->text();
    Form->targetPane()->setFocus();

    click(Form->swapButton());

    EXPECT_EQ(Form->sourcePane()->text(), oldTarget);
    EXPECT_EQ(Form->sourceScript(), c.sourceAfter);
    EXPECT_EQ(Form->targetScript(), c.targetAfter);
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
    EXPECT_EQ(QApplication::focusWidget(), Form->sourcePane());
    const auto downCount = [](std::initializer_list<FlatButton *> buttons) {
        int down = 0;
        for (const FlatButton *button : buttons)
            down += button->isOn();
        return down;
    };
    EXPECT_EQ(downCount({Form->sourceArabicButton(), Form->sourceLatinButton(),
                         Form->sourceTifinaghButton()}),
              c.target ? 1 : int(c.source != nullptr));
    EXPECT_EQ(downCount({Form->targetArabicButton(), Form->targetLatinButton(),
                         Form->targetTifinaghButton()}),
              c.source ? 1 : int(c.target != nullptr));
}

INSTANTIATE_TEST_SUITE_P(Tools, Swap, ::testing::ValuesIn(kSwapCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Case tools

struct CaseToolCase {
    const char *name;
    bool inTarget; // the target pane is the active one
    const char16_t *text;
    int selStart;
    int selLength;
    bool upper;
    const char16_t *expected;
};

void PrintTo(const CaseToolCase &c, std::ostream *os) {
    *os << c.name;
}

// LowerAcrossLines selects 8 units from offset 2: U, L, the two of the break, then F, E, L, L. So
// "AZUL\r\nFELLAWEN" becomes "AZul\r\nfellAWEN" and the break is untouched. Without a selection
// the text stays as it is, and the caret's word is not taken instead.
const CaseToolCase kCaseToolCases[] = {
    {"UpperPartOfTheSource", false, u"azul fellawen", 0, 4, true, u"AZUL fellawen"},
    {"UpperLettersWithMarks", false, u"ɣer ḍ ṭ ẓ", 0, 9, true, u"ƔER Ḍ Ṭ Ẓ"},
    {"LowerAcrossLines", false, u"AZUL\r\nFELLAWEN", 2, 8, false, u"AZul\r\nfellAWEN"},
    {"UpperWithoutSelection", false, u"azul", 2, 0, true, u"azul"},
    {"LowerWithoutSelection", false, u"AZUL", 2, 0, false, u"AZUL"},
    {"UpperInTheTarget", true, u"azul", 0, 2, true, u"AZul"},
};

class CaseTools : public WindowFixture, public ::testing::WithParamInterface<CaseToolCase> {};

TEST_P(CaseTools, ReplaceTheActivePanesSelection) {
    const CaseToolCase &c = GetParam();
    click(Form->sourceLatinButton());
    click(Form->targetLatinButton());
    Form->sourcePane()->setText(QString::fromUtf16(c.text));
    ScriptMemo *memo = c.inTarget ? Form->targetPane() : Form->sourcePane();
    memo->setFocus();
    ASSERT_EQ(Form->activePane(), memo);
    memo->setSelectionStart(c.selStart);
    memo->setSelectionLength(c.selLength);
    const QString sourceBefore = Form->sourcePane()->text();

    (c.upper ? Form->upperCaseAction() : Form->lowerCaseAction())->trigger();

    EXPECT_EQ(memo->text(), QString::fromUtf16(c.expected));
    if (c.inTarget) {
        EXPECT_EQ(Form->sourcePane()->text(), sourceBefore);
        Type(Form->sourcePane(), QStringLiteral("x")); // the next pass replaces it
    }
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
}

INSTANTIATE_TEST_SUITE_P(Tools, CaseTools, ::testing::ValuesIn(kCaseToolCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Labels of the tool row

TEST_F(Tools, AboutLabelBoldensUnderThePointerAndOpensTheBox) {
    auto *about = new AboutBox(Form.get());
    about->setUrlOpener([](const QUrl &) { return true; });
    Enter(Form->aboutLabel());
    EXPECT_TRUE(Form->aboutLabel()->font().bold());
    Leave(Form->aboutLabel());
    EXPECT_FALSE(Form->aboutLabel()->font().bold());

    Form->move(40, 30);
    // The click handles no other pending event: whatever that would start must not run in
    // the middle of it.
    bool pendingRan = false;
    QMetaObject::invokeMethod(
        Form.get(), [&pendingRan] { pendingRan = true; }, Qt::QueuedConnection);
    QTest::mouseClick(Form->aboutLabel(), Qt::LeftButton);
    EXPECT_FALSE(pendingRan);
    ASSERT_TRUE(about->isVisible());
    EXPECT_FALSE(about->isModal());
    const QRect screen = Form->screen()->geometry();
    const QPoint placed = AboutBoxPosition(Form->frameGeometry().topLeft(), about->size(), screen);
    EXPECT_EQ(about->pos(), placed);
    // Clicked again while open, the box stays where it is.
    Form->move(80, 60);
    QTest::mouseClick(Form->aboutLabel(), Qt::LeftButton);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->pos(), placed);
    // The main window stays usable meanwhile.
    Form->sourcePane()->setFocus();
    Type(Form->sourcePane(), QStringLiteral("ب"));
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
}

TEST_F(Tools, HiddenConvertLabelShadowsUnderThePointer) {
    Enter(Form->convertLabel());
    EXPECT_EQ(Form->convertLabel()->shadowColor(), QColor(128, 128, 128));
    Leave(Form->convertLabel());
    EXPECT_FALSE(Form->convertLabel()->shadowColor().isValid());
    EXPECT_FALSE(Form->convertLabel()->isVisible());
}

// Scroll following: whatever scrolls the source, the target shows the same line at its top.

QRect ScrollBarPart(QScrollBar *bar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

struct ScrollCase {
    const char *name;
    bool wrap;
    void (*scroll)(MainWindow &);
};

void PrintTo(const ScrollCase &c, std::ostream *os) {
    *os << c.name;
}

void DragScrollBox(MainWindow &form) {
    QScrollBar *bar = form.sourcePane()->verticalScrollBar();
    const QPoint from = ScrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    for (int dy = 10; dy <= 60; dy += 10)
        QTest::mouseMove(bar, from + QPoint(0, dy));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, from + QPoint(0, 60));
}

void ClickArrow(MainWindow &form) {
    QScrollBar *bar = form.sourcePane()->verticalScrollBar();
    bar->setValue(40);
    const QPoint arrow = ScrollBarPart(bar, QStyle::SC_ScrollBarAddLine).center();
    QTest::mouseClick(bar, Qt::LeftButton, {}, arrow);
}

void ClickBelowTheBox(MainWindow &form) {
    QScrollBar *bar = form.sourcePane()->verticalScrollBar();
    const QPoint page = ScrollBarPart(bar, QStyle::SC_ScrollBarAddPage).center();
    QTest::mouseClick(bar, Qt::LeftButton, {}, page);
}

void TurnTheWheel(MainWindow &form) {
    for (int notch = 0; notch < 4; ++notch)
        wheel(form.sourcePane(), -120, {});
}

void PageDown(MainWindow &form) {
    form.sourcePane()->setFocus();
    form.sourcePane()->setSelectionStart(0);
    Press(form.sourcePane(), Qt::Key_PageDown);
    Press(form.sourcePane(), Qt::Key_PageDown);
}

void MoveTheCaret(MainWindow &form) {
    form.sourcePane()->setSelectionStart(form.sourcePane()->lineIndex(150));
}

void ToTheEnd(MainWindow &form) {
    form.sourcePane()->setFocus();
    Press(form.sourcePane(), Qt::Key_End, Qt::ControlModifier);
}

void TypeFarDown(MainWindow &form) {
    form.sourcePane()->setSelectionStart(form.sourcePane()->lineIndex(120));
    Type(form.sourcePane(), QStringLiteral("z"));
}

void ZoomIn(MainWindow &form) {
    form.sourcePane()->scrollToLine(60);
    for (int step = 0; step < 6; ++step)
        QTest::mouseClick(form.zoomInButton(), Qt::LeftButton);
}

const ScrollCase kScrollCases[] = {
    {"Drag", false, &DragScrollBox},
    {"ArrowClick", false, &ClickArrow},
    {"PageClick", false, &ClickBelowTheBox},
    {"Wheel", false, &TurnTheWheel},
    {"Keyboard", false, &PageDown},
    {"Caret", false, &MoveTheCaret},
    {"LastPage", false, &ToTheEnd},
    {"Typing", false, &TypeFarDown},
    {"Zoom", false, &ZoomIn},
    {"WrappedDrag", true, &DragScrollBox},
    {"WrappedArrowClick", true, &ClickArrow},
    {"WrappedZoom", true, &ZoomIn},
};

class ScrollFollowing : public WindowFixture, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollFollowing, TargetShowsTheSourcesFirstLine) {
    const ScrollCase &c = GetParam();
    if (c.wrap) {
        click(Form->sourceLatinButton());
        click(Form->wrapButton());
        QStringList lines;
        for (int i = 0; i < 200; ++i)
            lines << QStringLiteral("azul %1 ").arg(i).repeated(i % 3 == 0 ? 12 : 1);
        Form->sourcePane()->setText(lines.join(QStringLiteral("\r\n")));
    } else {
        // Arabic lines stand taller than Latin ones: the target shows more lines at a time,
        // and must still follow the source to its last page.
        click(Form->targetLatinButton());
        QStringList lines;
        for (int i = 0; i < 300; ++i)
            lines << QStringLiteral("أزول %1").arg(i);
        Form->sourcePane()->setText(lines.join(QStringLiteral("\r\n")));
    }
    Form->sourcePane()->scrollToLine(0);
    ASSERT_EQ(Form->targetPane()->firstVisibleLine(), 0);

    c.scroll(*Form);

    const int sourceRow = Form->sourcePane()->firstVisibleLine();
    EXPECT_GT(sourceRow, 0) << "the source should have scrolled";
    const QTextBlock sourceTop = Form->sourcePane()->document()->findBlockByLineNumber(sourceRow);
    const QTextBlock targetTop = Form->targetPane()->document()->findBlockByLineNumber(
        Form->targetPane()->firstVisibleLine());
    EXPECT_EQ(targetTop.blockNumber(), sourceTop.blockNumber());
    if (!c.wrap) {
        EXPECT_EQ(Form->targetPane()->firstVisibleLine(), sourceRow);
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, ScrollFollowing, ::testing::ValuesIn(kScrollCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace lumaret::window::testing
