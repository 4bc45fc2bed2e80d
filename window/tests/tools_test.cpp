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

using controls::TAbjLabel;
using controls::TAbjMemo;
using engine::ScriptKind;

std::u16string U16(const QString &s) {
    return s.toStdU16String();
}

TAbjLabel *Key(QWidget *panel, const char *name) {
    auto *key = panel->findChild<TAbjLabel *>(QLatin1StringView(name));
    EXPECT_NE(key, nullptr) << name;
    return key;
}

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
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("azul %1").arg(i);
    return lines.join(QStringLiteral("\r\n"));
}

// Palettes

using Palettes = WindowFixture;

TEST_F(Palettes, KeysFitTheirPanelsAndDrawEveryLetter) {
    const std::pair<QWidget *, int> panels[] = {
        {Form->pnl_Latin_Char(), 24}, {Form->pnl_Arabic_Char(), 4}, {Form->pnl_Tamz_Char(), 32}};
    std::set<std::u16string> captions;
    int keys = 0;
    for (const auto &[panel, count] : panels) {
        const auto found = panel->findChildren<TAbjLabel *>();
        EXPECT_EQ(found.size(), count) << panel->objectName().toStdString();
        for (const TAbjLabel *key : found) {
            SCOPED_TRACE(key->objectName().toStdString());
            ++keys;
            captions.insert(U16(key->Caption()));
            EXPECT_EQ(key->width(), 33);
            EXPECT_GE(key->height(), 34);
            EXPECT_LE(key->geometry().bottom(), panel->height());
            EXPECT_LE(key->geometry().right(), Form->width());
            EXPECT_EQ(key->focusPolicy(), Qt::TabFocus); // not from a click
            for (const TAbjLabel *other : found) {
                if (other != key) {
                    EXPECT_FALSE(key->geometry().intersects(other->geometry()))
                        << other->objectName().toStdString();
                }
            }
            // The caption stands inside the key's frame and insets, with real glyphs.
            EXPECT_LE(key->fontMetrics().horizontalAdvance(key->Caption()), 33 - 4);
            QTextLayout layout(key->Caption(), key->font());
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
    QWidget *latin = Form->pnl_Latin_Char();
    QWidget *arabic = Form->pnl_Arabic_Char();
    QWidget *tifinagh = Form->pnl_Tamz_Char();
    const struct {
        QAction *item;
        QWidget *shown; // the one palette visible afterwards, or none
    } steps[] = {
        {Form->mnu_Kb_Latin(), latin},       {Form->mnu_Kb_Arabic(), arabic},
        {Form->mnu_Kb_Arabic(), nullptr},    {Form->mnu_Kb_Tifinagh(), tifinagh},
        {Form->mnu_Kb_Latin(), latin},       {Form->mnu_Kb_Latin(), nullptr},
        {Form->mnu_Kb_Tifinagh(), tifinagh}, {Form->mnu_Kb_Tifinagh(), nullptr},
    };
    int step = 0;
    for (const auto &s : steps) {
        SCOPED_TRACE(step++);
        s.item->trigger();
        for (QWidget *panel : {latin, arabic, tifinagh})
            EXPECT_EQ(panel->isVisible(), panel == s.shown) << panel->objectName().toStdString();
    }
}

struct ButtonCase {
    const char *name;
    ButtonOf source; // the source button put down first
    PaletteOf palette;
};

void PrintTo(const ButtonCase &c, std::ostream *os) {
    *os << c.name;
}

const ButtonCase kButtonCases[] = {
    {"Arabic", &Tfrm_Tifinagh_Convert::bt_Source_Arabic, &Tfrm_Tifinagh_Convert::pnl_Arabic_Char},
    {"Latin", &Tfrm_Tifinagh_Convert::bt_Source_Latin, &Tfrm_Tifinagh_Convert::pnl_Latin_Char},
    {"Tifinagh", &Tfrm_Tifinagh_Convert::bt_Source_Tifinagh, &Tfrm_Tifinagh_Convert::pnl_Tamz_Char},
};

class PaletteButton : public WindowFixture, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PaletteButton, TogglesThePaletteOfTheSourceScript) {
    TSpeedButton *source = std::invoke(GetParam().source, *Form);
    if (!source->Down())
        Click(source);
    QWidget *palette = std::invoke(GetParam().palette, *Form);
    // The button part, left of the arrow.
    const QPoint buttonPart(4, Form->ToolButton1()->height() / 2);
    QTest::mouseClick(Form->ToolButton1(), Qt::LeftButton, {}, buttonPart);
    EXPECT_TRUE(palette->isVisible());
    int shown = 0;
    for (QWidget *panel : {Form->pnl_Latin_Char(), Form->pnl_Arabic_Char(), Form->pnl_Tamz_Char()})
        shown += panel->isVisible();
    EXPECT_EQ(shown, 1);
    QTest::mouseClick(Form->ToolButton1(), Qt::LeftButton, {}, buttonPart);
    EXPECT_FALSE(palette->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Palettes, PaletteButton, ::testing::ValuesIn(kButtonCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct InsertCase {
    const char *name;
    const char16_t *source;
    int selStart;
    int selLength;
    const char *key;
    const char16_t *expected;
    int caret;
};

const InsertCase kInsertCases[] = {
    {"CaretInTheMiddle", u"abcdef", 3, 0, "XLabel39", u"abcⵎdef", 4},
    {"PairAtTheEnd", u"a", 1, 0, "XLabel25", u"atc", 3},
    {"InFrontOfASelection", u"axyzb", 1, 3, "XLabel19", u"aḍxyzb", 2},
    {"EmptySource", u"", 0, 0, "XLabel3", u"گ", 1},
    {"SecondLine", u"ab\r\ncd", 5, 0, "XLabel31", u"ab\r\ncdzd", 7},
    {"AtTheStart", u"zul", 0, 0, "XLabel35", u"ⴰzul", 1},
};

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
    Form->txtSource()->SetText(QString::fromUtf16(c.source));
    Form->txtSource()->SetSelStart(c.selStart);
    Form->txtSource()->SetSelLength(c.selLength);
    if (targetActive)
        Form->txtTarget1()->setFocus();
    QWidget *focus = QApplication::focusWidget();

    TAbjLabel *key = nullptr;
    for (QWidget *panel : {Form->pnl_Latin_Char(), Form->pnl_Arabic_Char(), Form->pnl_Tamz_Char()})
        if (auto *found = panel->findChild<TAbjLabel *>(QLatin1StringView(c.key)))
            key = found;
    ASSERT_NE(key, nullptr);
    key->parentWidget()->show();
    QTest::mouseClick(key, button);

    EXPECT_EQ(Form->txtSource()->Text(), QString::fromUtf16(c.expected));
    EXPECT_EQ(Form->txtSource()->SelStart(), c.caret);
    EXPECT_EQ(Form->txtSource()->SelLength(), 0);
    EXPECT_EQ(Form->txtTarget1()->Text(), ExpectedTarget());
    EXPECT_EQ(QApplication::focusWidget(), focus) << "the key took the focus";
}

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
                             return std::string(info.param.c.name) +
                                    (info.param.button == Qt::LeftButton ? "Left" : "Right") +
                                    (info.param.targetActive ? "TargetActive" : "");
                         });

// On its own, a palette hands out the caption of whichever key is pressed, by either button.
TEST(CharacterPaletteWidget, ChoosesThePressedKeysCaption) {
    for (const TPalette *keys : {&kLatinPalette, &kArabicPalette, &kTifinaghPalette}) {
        CharacterPalette palette(*keys);
        palette.resize(640, keys->Height);
        palette.show();
        QStringList chosen;
        QObject::connect(&palette, &CharacterPalette::CharacterChosen,
                         [&chosen](const QString &text) { chosen << text; });
        QStringList expected;
        for (const TPaletteKey &k : keys->Keys) {
            QTest::mouseClick(Key(&palette, k.Name), Qt::LeftButton);
            QTest::mouseClick(Key(&palette, k.Name), Qt::RightButton);
            const QString caption = ToQString(k.Caption);
            expected << caption << caption;
        }
        EXPECT_EQ(chosen, expected) << keys->PanelName;
    }
}

// The key inserts as an edit of its own, so the user keeps what there was to undo.
TEST_F(Palettes, InsertionIsOneEditToUndo) {
    Type(Form->txtSource(), QStringLiteral("ab"));
    Form->txtSource()->SetSelStart(0);
    Form->pnl_Tamz_Char()->show();
    QTest::mouseClick(Key(Form->pnl_Tamz_Char(), "XLabel39"), Qt::LeftButton);
    ASSERT_EQ(Form->txtSource()->Text(), QStringLiteral("ⵎab"));
    Press(Form->txtSource(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form->txtSource()->Text(), QStringLiteral("ab"));
    EXPECT_EQ(Form->txtTarget1()->Text(), ExpectedTarget());
}

struct HoverCase {
    const char *name;
    PaletteOf panel;
    const char *key;
    engine::Converter first, second;
    int pixels;
};

void PrintTo(const HoverCase &c, std::ostream *os) {
    *os << c.name;
}

const HoverCase kHoverCases[] = {
    {"ArabicGaf", &Tfrm_Tifinagh_Convert::pnl_Arabic_Char, "XLabel3", &engine::ArabicToLatin,
     &engine::ArabicToTifinagh, 19},
    {"ArabicPeh", &Tfrm_Tifinagh_Convert::pnl_Arabic_Char, "XLabel10", &engine::ArabicToLatin,
     &engine::ArabicToTifinagh, 19},
    {"LatinPair", &Tfrm_Tifinagh_Convert::pnl_Latin_Char, "XLabel25", &engine::LatinToTifinagh,
     &engine::LatinToArabic, 19},
    {"TifinaghYam", &Tfrm_Tifinagh_Convert::pnl_Tamz_Char, "XLabel39", &engine::TifinaghToLatin,
     &engine::TifinaghToArabic, 21},
};

class KeyHover : public WindowFixture, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(KeyHover, EnlargesAndHintsBothConversionsUntilLeft) {
    const HoverCase &c = GetParam();
    QWidget *panel = std::invoke(c.panel, *Form);
    panel->show();
    TAbjLabel *key = Key(panel, c.key);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->font().pixelSize(), c.pixels);
    const std::u16string caption = U16(key->Caption());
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
        key->fontMetrics().boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft, key->Caption());
    EXPECT_GE(key->height(), text.height() + 4); // the panel leaves it room
    EXPECT_EQ(key->ShadowColor(), QColor(Qt::white));
    Enter(key); // a second enter without a leave does not grow it again
    EXPECT_EQ(key->font().pixelSize(), c.pixels + 8);

    QFont bold = key->font();
    bold.setBold(true);
    key->setFont(bold);
    Leave(key);
    EXPECT_EQ(key->geometry(), home);
    EXPECT_EQ(key->font().pixelSize(), c.pixels);
    EXPECT_FALSE(key->font().bold());
    EXPECT_FALSE(key->ShadowColor().isValid());
}

INSTANTIATE_TEST_SUITE_P(Palettes, KeyHover, ::testing::ValuesIn(kHoverCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Zoom

enum class ZoomAction { In, Out, WheelUp, WheelDown };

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

void SetPoints(TAbjMemo *memo, int points) {
    QFont font = memo->font();
    font.setPointSize(points);
    memo->setFont(font);
}

void Wheel(TAbjMemo *memo, int delta, Qt::KeyboardModifiers modifiers) {
    const QPointF at(20, 20);
    QWheelEvent wheel(at, memo->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(memo->viewport(), &wheel);
}

class Zoom : public WindowFixture, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(Zoom, MovesBothPanesWithinTheSourcesLimits) {
    const ZoomCase &c = GetParam();
    SetPoints(Form->txtSource(), c.sourcePoints);
    SetPoints(Form->txtTarget1(), c.targetPoints);
    TAbjMemo *pane = c.overTarget ? Form->txtTarget1() : Form->txtSource();
    switch (c.action) {
    case ZoomAction::In:
        Click(Form->bt_Zoom_In());
        break;
    case ZoomAction::Out:
        Click(Form->bt_zoom_Out());
        break;
    case ZoomAction::WheelUp:
        Wheel(pane, 120, c.modifiers);
        break;
    case ZoomAction::WheelDown:
        Wheel(pane, -120, c.modifiers);
        break;
    }
    EXPECT_EQ(Form->txtSource()->font().pointSize(), c.sourceAfter);
    EXPECT_EQ(Form->txtTarget1()->font().pointSize(), c.targetAfter);
}

INSTANTIATE_TEST_SUITE_P(Tools, Zoom, ::testing::ValuesIn(kZoomCases),
                         [](const auto &info) { return std::string(info.param.name); });

using Tools = WindowFixture;

TEST_F(Tools, EachWheelNotchIsOneStepAndCtrlDoesNotTurnAPage) {
    Form->txtSource()->SetText(ManyLines(300));
    Form->txtSource()->ScrollToLine(0);
    for (int notch = 0; notch < 3; ++notch)
        Wheel(Form->txtSource(), 120, Qt::ControlModifier);
    EXPECT_EQ(Form->txtSource()->font().pointSize(), 19);
    EXPECT_EQ(Form->txtTarget1()->font().pointSize(), 19);
    Wheel(Form->txtSource(), -120, Qt::ControlModifier);
    EXPECT_EQ(Form->txtSource()->FirstVisibleLine(), 0);
    EXPECT_EQ(Form->txtSource()->font().pointSize(), 18);
    // Without Ctrl the wheel scrolls as usual and the size stays.
    Wheel(Form->txtSource(), -120, {});
    EXPECT_GT(Form->txtSource()->FirstVisibleLine(), 0);
    EXPECT_EQ(Form->txtSource()->font().pointSize(), 18);
}

// Text wrap

TEST_F(Tools, WrapShowsRowsButTheTargetKeepsTheSourcesLines) {
    Click(Form->bt_Source_Latin());
    const QString paragraph = QStringLiteral("azul fellawen ansuf yiswen ɣer lumaret ").repeated(8);
    Form->txtSource()->SetText(paragraph + QStringLiteral("\r\n") + paragraph);
    const QString unwrapped = Form->txtTarget1()->Text();
    ASSERT_EQ(unwrapped, ExpectedTarget());

    Click(Form->bt_Wrap_Text());
    ASSERT_TRUE(Form->bt_Wrap_Text()->Down());
    for (TAbjMemo *memo : {Form->txtSource(), Form->txtTarget1()}) {
        EXPECT_TRUE(memo->WordWrap());
        EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }
    EXPECT_GE(Form->txtSource()->LineIndex(3), 0) << "the paragraphs should show as rows";
    EXPECT_EQ(Form->txtTarget1()->Text(), unwrapped);
    EXPECT_EQ(Form->txtTarget1()->document()->blockCount(), 2);

    Click(Form->bt_Wrap_Text());
    for (TAbjMemo *memo : {Form->txtSource(), Form->txtTarget1()}) {
        EXPECT_FALSE(memo->WordWrap());
        EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }
    EXPECT_EQ(Form->txtSource()->LineIndex(2), -1);
    EXPECT_EQ(Form->txtTarget1()->Text(), unwrapped);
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

using F = Tfrm_Tifinagh_Convert;
const SwapCase kSwapCases[] = {
    {"ArabicToArabic", &F::bt_Source_Arabic, &F::bt_Target_Arabic, u"أزول", ScriptKind::skArabic,
     ScriptKind::skArabic},
    {"ArabicToLatin", &F::bt_Source_Arabic, &F::bt_Target_Latin, u"أزول\r\nفلاون",
     ScriptKind::skLatin, ScriptKind::skArabic},
    {"ArabicToTifinagh", &F::bt_Source_Arabic, &F::bt_Target_Tifinagh, u"أزول فلاون",
     ScriptKind::skTifinagh, ScriptKind::skArabic},
    {"LatinToArabic", &F::bt_Source_Latin, &F::bt_Target_Arabic, u"azul fellawen",
     ScriptKind::skArabic, ScriptKind::skLatin},
    {"LatinToLatin", &F::bt_Source_Latin, &F::bt_Target_Latin, u"azul", ScriptKind::skLatin,
     ScriptKind::skLatin},
    {"LatinToTifinagh", &F::bt_Source_Latin, &F::bt_Target_Tifinagh, u"azul\r\nfellawen\r\n",
     ScriptKind::skTifinagh, ScriptKind::skLatin},
    {"TifinaghToArabic", &F::bt_Source_Tifinagh, &F::bt_Target_Arabic, u"ⴰⵣⵓⵍ",
     ScriptKind::skArabic, ScriptKind::skTifinagh},
    {"TifinaghToLatin", &F::bt_Source_Tifinagh, &F::bt_Target_Latin, u"ⴰⵣⵓⵍ ⴼⵍⵍⴰⵡⵏ",
     ScriptKind::skLatin, ScriptKind::skTifinagh},
    {"TifinaghToTifinagh", &F::bt_Source_Tifinagh, &F::bt_Target_Tifinagh, u"ⴰⵣⵓⵍ",
     ScriptKind::skTifinagh, ScriptKind::skTifinagh},
    // Arabic stays the source's script with its button raised; it goes to the target only
    // through a button that is down.
    {"NoSourceButtonDown", nullptr, &F::bt_Target_Latin, u"أزول", ScriptKind::skLatin,
     ScriptKind::skLatin},
    {"NoTargetButtonDown", &F::bt_Source_Latin, nullptr, u"azul", ScriptKind::skLatin,
     ScriptKind::skLatin},
};

class Swap : public WindowFixture, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(Swap, ExchangesTextsAndScripts) {
    const SwapCase &c = GetParam();
    // Down first, then raised where the case wants no button down (a click keeps a pressed
    // script button down; Latin Kavro, which the swap leaves alone, may be the one down).
    TSpeedButton *source = std::invoke(c.source ? c.source : &F::bt_Source_Arabic, *Form);
    TSpeedButton *target = std::invoke(c.target ? c.target : &F::bt_Target_Tifinagh, *Form);
    for (TSpeedButton *button : {source, target})
        if (!button->Down())
            Click(button);
    if (!c.source)
        source->SetDown(false);
    if (!c.target)
        target->SetDown(false);
    Form->txtSource()->SetText(QString::fromUtf16(c.text));
    const QString oldTarget = Form->txtTarget1()->Text();
    Form->txtTarget1()->setFocus();

    Click(Form->btSwap_Text());

    EXPECT_EQ(Form->txtSource()->Text(), oldTarget);
    EXPECT_EQ(Form->SourceScript(), c.sourceAfter);
    EXPECT_EQ(Form->TargetScript(), c.targetAfter);
    EXPECT_EQ(Form->txtTarget1()->Text(), ExpectedTarget());
    EXPECT_EQ(QApplication::focusWidget(), Form->txtSource());
    const auto downCount = [](std::initializer_list<TSpeedButton *> buttons) {
        int down = 0;
        for (const TSpeedButton *button : buttons)
            down += button->Down();
        return down;
    };
    EXPECT_EQ(
        downCount({Form->bt_Source_Arabic(), Form->bt_Source_Latin(), Form->bt_Source_Tifinagh()}),
        c.target ? 1 : int(c.source != nullptr));
    EXPECT_EQ(
        downCount({Form->bt_Target_Arabic(), Form->bt_Target_Latin(), Form->bt_Target_Tifinagh()}),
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
    Click(Form->bt_Source_Latin());
    Click(Form->bt_Target_Latin());
    Form->txtSource()->SetText(QString::fromUtf16(c.text));
    TAbjMemo *memo = c.inTarget ? Form->txtTarget1() : Form->txtSource();
    memo->setFocus();
    ASSERT_EQ(Form->ActiveMemo(), memo);
    memo->SetSelStart(c.selStart);
    memo->SetSelLength(c.selLength);
    const QString sourceBefore = Form->txtSource()->Text();

    (c.upper ? Form->MNU_uPPERCASE() : Form->mnu_Lowercase())->trigger();

    EXPECT_EQ(memo->Text(), QString::fromUtf16(c.expected));
    if (c.inTarget) {
        EXPECT_EQ(Form->txtSource()->Text(), sourceBefore);
        Type(Form->txtSource(), QStringLiteral("x")); // the next pass replaces it
    }
    EXPECT_EQ(Form->txtTarget1()->Text(), ExpectedTarget());
}

INSTANTIATE_TEST_SUITE_P(Tools, CaseTools, ::testing::ValuesIn(kCaseToolCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Labels of the tool row

TEST_F(Tools, AboutLabelBoldensUnderThePointerAndOpensTheBox) {
    auto *about = new Tfrm_T_About(Form.get());
    about->SetUrlOpener([](const QUrl &) { return true; });
    Enter(Form->lbl_About());
    EXPECT_TRUE(Form->lbl_About()->font().bold());
    Leave(Form->lbl_About());
    EXPECT_FALSE(Form->lbl_About()->font().bold());

    Form->move(40, 30);
    // The click handles no other pending event: whatever that would start must not run in
    // the middle of it.
    bool pendingRan = false;
    QMetaObject::invokeMethod(
        Form.get(), [&pendingRan] { pendingRan = true; }, Qt::QueuedConnection);
    QTest::mouseClick(Form->lbl_About(), Qt::LeftButton);
    EXPECT_FALSE(pendingRan);
    ASSERT_TRUE(about->isVisible());
    EXPECT_FALSE(about->isModal());
    const QRect screen = Form->screen()->geometry();
    const QPoint placed = AboutBoxPosition(Form->frameGeometry().topLeft(), about->size(), screen);
    EXPECT_EQ(about->pos(), placed);
    // Clicked again while open, the box stays where it is.
    Form->move(80, 60);
    QTest::mouseClick(Form->lbl_About(), Qt::LeftButton);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->pos(), placed);
    // The main window stays usable meanwhile.
    Form->txtSource()->setFocus();
    Type(Form->txtSource(), QStringLiteral("ب"));
    EXPECT_EQ(Form->txtTarget1()->Text(), ExpectedTarget());
}

TEST_F(Tools, HiddenConvertLabelShadowsUnderThePointer) {
    Enter(Form->lbl_Convert());
    EXPECT_EQ(Form->lbl_Convert()->ShadowColor(), QColor(128, 128, 128));
    Leave(Form->lbl_Convert());
    EXPECT_FALSE(Form->lbl_Convert()->ShadowColor().isValid());
    EXPECT_FALSE(Form->lbl_Convert()->isVisible());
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
    void (*scroll)(Tfrm_Tifinagh_Convert &);
};

void PrintTo(const ScrollCase &c, std::ostream *os) {
    *os << c.name;
}

void DragScrollBox(Tfrm_Tifinagh_Convert &form) {
    QScrollBar *bar = form.txtSource()->verticalScrollBar();
    const QPoint from = ScrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    for (int dy = 10; dy <= 60; dy += 10)
        QTest::mouseMove(bar, from + QPoint(0, dy));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, from + QPoint(0, 60));
}

void ClickArrow(Tfrm_Tifinagh_Convert &form) {
    QScrollBar *bar = form.txtSource()->verticalScrollBar();
    bar->setValue(40);
    const QPoint arrow = ScrollBarPart(bar, QStyle::SC_ScrollBarAddLine).center();
    QTest::mouseClick(bar, Qt::LeftButton, {}, arrow);
}

void ClickBelowTheBox(Tfrm_Tifinagh_Convert &form) {
    QScrollBar *bar = form.txtSource()->verticalScrollBar();
    const QPoint page = ScrollBarPart(bar, QStyle::SC_ScrollBarAddPage).center();
    QTest::mouseClick(bar, Qt::LeftButton, {}, page);
}

void TurnTheWheel(Tfrm_Tifinagh_Convert &form) {
    for (int notch = 0; notch < 4; ++notch)
        Wheel(form.txtSource(), -120, {});
}

void PageDown(Tfrm_Tifinagh_Convert &form) {
    form.txtSource()->setFocus();
    form.txtSource()->SetSelStart(0);
    Press(form.txtSource(), Qt::Key_PageDown);
    Press(form.txtSource(), Qt::Key_PageDown);
}

void MoveTheCaret(Tfrm_Tifinagh_Convert &form) {
    form.txtSource()->SetSelStart(form.txtSource()->LineIndex(150));
}

void ToTheEnd(Tfrm_Tifinagh_Convert &form) {
    form.txtSource()->setFocus();
    Press(form.txtSource(), Qt::Key_End, Qt::ControlModifier);
}

void TypeFarDown(Tfrm_Tifinagh_Convert &form) {
    form.txtSource()->SetSelStart(form.txtSource()->LineIndex(120));
    Type(form.txtSource(), QStringLiteral("z"));
}

void ZoomIn(Tfrm_Tifinagh_Convert &form) {
    form.txtSource()->ScrollToLine(60);
    for (int step = 0; step < 6; ++step)
        QTest::mouseClick(form.bt_Zoom_In(), Qt::LeftButton);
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
        Click(Form->bt_Source_Latin());
        Click(Form->bt_Wrap_Text());
        QStringList lines;
        for (int i = 0; i < 200; ++i)
            lines << QStringLiteral("azul %1 ").arg(i).repeated(i % 3 == 0 ? 12 : 1);
        Form->txtSource()->SetText(lines.join(QStringLiteral("\r\n")));
    } else {
        // Arabic lines stand taller than Latin ones: the target shows more lines at a time,
        // and must still follow the source to its last page.
        Click(Form->bt_Target_Latin());
        QStringList lines;
        for (int i = 0; i < 300; ++i)
            lines << QStringLiteral("أزول %1").arg(i);
        Form->txtSource()->SetText(lines.join(QStringLiteral("\r\n")));
    }
    Form->txtSource()->ScrollToLine(0);
    ASSERT_EQ(Form->txtTarget1()->FirstVisibleLine(), 0);

    c.scroll(*Form);

    const int sourceRow = Form->txtSource()->FirstVisibleLine();
    EXPECT_GT(sourceRow, 0) << "the source should have scrolled";
    const QTextBlock sourceTop = Form->txtSource()->document()->findBlockByLineNumber(sourceRow);
    const QTextBlock targetTop = Form->txtTarget1()->document()->findBlockByLineNumber(
        Form->txtTarget1()->FirstVisibleLine());
    EXPECT_EQ(targetTop.blockNumber(), sourceTop.blockNumber());
    if (!c.wrap) {
        EXPECT_EQ(Form->txtTarget1()->FirstVisibleLine(), sourceRow);
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, ScrollFollowing, ::testing::ValuesIn(kScrollCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace lumaret::window::testing
