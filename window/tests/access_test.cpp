// SPDX-License-Identifier: GPL-3.0-or-later
// The window without a mouse: Tab reaches every control, Ctrl+Tab leaves a pane, shortcuts
// choose scripts and zoom, the panes' menus hold the case tools and every script, and screen
// readers find a name for every control.
#include "WindowFixture.h"

#include "window/input/KeyboardAccess.h"
#include "window/report/StatusLine.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <ostream>
#include <set>

namespace lumaret::window::testing {
namespace {

using controls::ScriptLabel;
using controls::ScriptMemo;
using engine::ScriptKind;

using KeyboardUse = WindowFixture;

// Every control the user can act on that is on screen now, and enabled.
std::set<QWidget *> VisibleControls(MainWindow &form) {
    std::set<QWidget *> controls;
    for (QWidget *widget : form.findChildren<QWidget *>()) {
        const bool control = qobject_cast<QAbstractButton *>(widget) ||
                             qobject_cast<ScriptMemo *>(widget) ||
                             (qobject_cast<ScriptLabel *>(widget) && widget != form.convertLabel());
        if (control && widget->isVisible() && widget->isEnabled())
            controls.insert(widget);
    }
    return controls;
}

// Walks the window from the source pane with Tab, or Shift+Tab, and Ctrl with them inside a
// pane, until the focus comes back; returns every control on the way.
std::set<QWidget *> WalkWithTab(MainWindow &form, bool forward) {
    form.sourcePane()->setFocus();
    std::set<QWidget *> reached;
    for (int step = 0; step < 200; ++step) {
        QWidget *focus = QApplication::focusWidget();
        reached.insert(focus);
        Qt::KeyboardModifiers modifiers = forward ? Qt::NoModifier : Qt::ShiftModifier;
        if (qobject_cast<ScriptMemo *>(focus))
            modifiers |= Qt::ControlModifier;
        QTest::keyClick(focus, Qt::Key_Tab, modifiers);
        if (QApplication::focusWidget() == form.sourcePane())
            break;
    }
    return reached;
}

std::string Names(const std::set<QWidget *> &widgets) {
    std::string names;
    for (const QWidget *widget : widgets)
        names += widget->objectName().toStdString() + " ";
    return names;
}

TEST_F(KeyboardUse, TabAndCtrlTabReachEveryControl) {
    // A letter that does not convert enables both parts of the status line.
    Form->sourcePane()->setText(QStringLiteral("أڭادير"));
    ASSERT_TRUE(Form->statusLine()->lossPart()->isEnabled());
    for (CharacterPalette *palette : {static_cast<CharacterPalette *>(nullptr),
                                      Form->tifinaghPalette(), Form->arabicPalette()}) {
        if (palette)
            palette->show();
        const std::set<QWidget *> controls = VisibleControls(*Form);
        for (const bool forward : {true, false}) {
            SCOPED_TRACE(forward ? "Tab" : "Shift+Tab");
            const std::set<QWidget *> reached = WalkWithTab(*Form, forward);
            std::set<QWidget *> missed;
            for (QWidget *control : controls)
                if (!reached.count(control))
                    missed.insert(control);
            EXPECT_TRUE(missed.empty()) << "not reached: " << Names(missed);
            // The walk went round to the source pane: Ctrl+Tab took it out of both panes.
            EXPECT_TRUE(reached.count(Form->targetPane()));
        }
        if (palette)
            palette->hide();
    }
    // Plain Tab in a pane still types a tab.
    Form->sourcePane()->setText(QString());
    Form->sourcePane()->setFocus();
    QTest::keyClick(Form->sourcePane(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Form->sourcePane());
    EXPECT_EQ(Form->sourcePane()->text(), QStringLiteral("\t"));
}

// A control with the focus looks different, in every kind of control that takes it.
TEST_F(KeyboardUse, FocusedControlsShowAFrame) {
    Form->latinPalette()->show();
    QWidget *const controls[] = {Form->sourceLatinButton(), Form->zoomInButton(),
                                 Form->aboutLabel(), Form->keyboardButton(),
                                 Form->latinPalette()->key(u"\u1E0D")};
    for (QWidget *control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        Form->sourcePane()->setFocus();
        const QImage before = control->grab().toImage();
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus());
        EXPECT_NE(control->grab().toImage(), before);
    }
}

TEST_F(KeyboardUse, ClicksLeaveTheFocusInThePane) {
    Form->sourcePane()->setFocus();
    click(Form->zoomInButton());
    click(Form->wrapButton());
    EXPECT_EQ(QApplication::focusWidget(), Form->sourcePane());
}

struct ShortcutCase {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    ScriptKind source;
    ScriptKind target;
};

void PrintTo(const ShortcutCase &c, std::ostream *os) {
    *os << c.name;
}

const ShortcutCase kShortcutCases[] = {
    {"Alt1", Qt::Key_1, Qt::AltModifier, ScriptKind::skArabic, ScriptKind::skTifinagh},
    {"Alt2", Qt::Key_2, Qt::AltModifier, ScriptKind::skLatin, ScriptKind::skTifinagh},
    {"Alt3", Qt::Key_3, Qt::AltModifier, ScriptKind::skTifinagh, ScriptKind::skTifinagh},
    {"AltShift1", Qt::Key_1, Qt::AltModifier | Qt::ShiftModifier, ScriptKind::skArabic,
     ScriptKind::skArabic},
    {"AltShift2", Qt::Key_2, Qt::AltModifier | Qt::ShiftModifier, ScriptKind::skArabic,
     ScriptKind::skLatin},
    {"AltShift3", Qt::Key_3, Qt::AltModifier | Qt::ShiftModifier, ScriptKind::skArabic,
     ScriptKind::skTifinagh},
};

class ScriptShortcut : public WindowFixture, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(ScriptShortcut, ChoosesTheScriptAsItsButtonDoes) {
    const ShortcutCase &c = GetParam();
    click(Form->targetLatinButton()); // so that every shortcut changes something
    click(Form->sourceTifinaghButton());
    Form->sourcePane()->setText(QStringLiteral("azul"));
    Form->targetPane()->setFocus(); // from the target pane too, back to the source
    QTest::keyClick(Form->targetPane(), c.key, c.modifiers);
    const bool sourceKey = !(c.modifiers & Qt::ShiftModifier);
    EXPECT_EQ(sourceKey ? Form->sourceScript() : Form->targetScript(),
              sourceKey ? c.source : c.target);
    EXPECT_EQ(QApplication::focusWidget(), Form->sourcePane());
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
    EXPECT_EQ(Form->sourcePane()->text(), QStringLiteral("azul")); // nothing typed
}

INSTANTIATE_TEST_SUITE_P(KeyboardUse, ScriptShortcut, ::testing::ValuesIn(kShortcutCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The script shortcuts follow the keys' places on the number row, whatever the layout puts
// there: digits only with Shift (AZERTY), letters (Tifinagh) or other digits (Arabic). The
// events carry the X key codes of the keys 1 to 3 as the X server sends them.
struct PlacedKeyCase {
    const char *name;
    quint32 keyCode;
    Qt::Key key;
    const char16_t *text;
    Qt::KeyboardModifiers modifiers;
    bool toTarget;
    ScriptKind chosen;
};

void PrintTo(const PlacedKeyCase &c, std::ostream *os) {
    *os << c.name;
}

const PlacedKeyCase kPlacedKeyCases[] = {
    {"FrenchAlt1", 10, Qt::Key_Ampersand, u"&", Qt::AltModifier, false, ScriptKind::skArabic},
    {"FrenchAlt3", 12, Qt::Key_QuoteDbl, u"\"", Qt::AltModifier, false, ScriptKind::skTifinagh},
    {"FrenchAltShift1", 10, Qt::Key_1, u"1", Qt::AltModifier | Qt::ShiftModifier, true,
     ScriptKind::skArabic},
    {"GermanAltShift3", 12, Qt::Key_section, u"§", Qt::AltModifier | Qt::ShiftModifier, true,
     ScriptKind::skTifinagh},
    {"ArabicAlt2", 11, Qt::Key_unknown, u"\u0662", Qt::AltModifier, false, ScriptKind::skLatin},
    {"TifinaghAlt2", 11, Qt::Key_unknown, u"\u2D53", Qt::AltModifier, false, ScriptKind::skLatin},
    {"TifinaghAltShift2", 11, Qt::Key_2, u"2", Qt::AltModifier | Qt::ShiftModifier, true,
     ScriptKind::skLatin},
};

class PlacedScriptShortcut : public WindowFixture,
                             public ::testing::WithParamInterface<PlacedKeyCase> {};

TEST_P(PlacedScriptShortcut, FollowsTheKeysPlace) {
    const PlacedKeyCase &c = GetParam();
    Form->sourcePane()->setText(QStringLiteral("azul"));
    // From a button too: every control of the window hands the key on.
    for (QWidget *focus : {static_cast<QWidget *>(Form->targetPane()),
                           static_cast<QWidget *>(Form->zoomInButton())}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        // So that every key changes something.
        click(Form->targetLatinButton());
        click(Form->sourceTifinaghButton());
        if ((c.toTarget ? Form->targetScript() : Form->sourceScript()) == c.chosen)
            click(c.toTarget ? Form->targetArabicButton() : Form->sourceArabicButton());
        ASSERT_NE(c.toTarget ? Form->targetScript() : Form->sourceScript(), c.chosen);
        focus->setFocus();
        for (const QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress}) {
            QKeyEvent event(type, c.key, c.modifiers, c.keyCode, 0, 0, QString::fromUtf16(c.text));
            QApplication::sendEvent(focus, &event);
        }
        EXPECT_EQ(c.toTarget ? Form->targetScript() : Form->sourceScript(), c.chosen);
        EXPECT_EQ(Form->sourcePane()->text(), QStringLiteral("azul")); // nothing typed
    }
    // Another key of the row, or one elsewhere with a digit on it, chooses nothing.
    const ScriptKind before = Form->sourceScript();
    for (const quint32 keyCode : {13u, 87u}) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_1, Qt::AltModifier, keyCode, 0, 0,
                        QStringLiteral("1"));
        QApplication::sendEvent(Form->sourcePane(), &event);
        EXPECT_EQ(Form->sourceScript(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(KeyboardUse, PlacedScriptShortcut, ::testing::ValuesIn(kPlacedKeyCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(KeyboardUse, CtrlTabGoesOnFromAButton) {
    Form->zoomInButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form->zoomInButton(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), KeyboardAccess::nextTabStop(Form->zoomInButton(), true));
    EXPECT_NE(QApplication::focusWidget(), Form->zoomInButton());
}

TEST_F(KeyboardUse, ShortcutsAreInTheTooltips) {
    EXPECT_TRUE(Form->sourceLatinButton()->toolTip().contains(
        QKeySequence(Qt::ALT | Qt::Key_2).toString(QKeySequence::NativeText)));
    EXPECT_TRUE(Form->targetTifinaghButton()->toolTip().contains(
        QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_3).toString(QKeySequence::NativeText)));
    EXPECT_TRUE(Form->zoomInButton()->toolTip().contains(
        QKeySequence(QKeySequence::ZoomIn).toString(QKeySequence::NativeText)));
}

TEST_F(KeyboardUse, CtrlPlusMinusAndZeroZoomBothPanes) {
    ScriptMemo *source = Form->sourcePane();
    source->setFocus();
    const auto sizes = [&] {
        return std::pair(source->font().pointSize(), Form->targetPane()->font().pointSize());
    };
    QTest::keyClick(source, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(sizes(), std::pair(17, 17));
    QTest::keyClick(source, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(sizes(), std::pair(18, 18));
    QTest::keyClick(source, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(sizes(), std::pair(17, 17));
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(source, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(source, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(sizes(), std::pair(16, 16));
    EXPECT_TRUE(source->text().isEmpty()); // nothing typed
}

// Opens pane's context menu from the keyboard and runs use on it while it is open.
void WithContextMenu(ScriptMemo *pane, const std::function<void(QMenu *)> &use) {
    bool used = false;
    QTimer::singleShot(0, pane, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        use(menu);
        used = true;
        menu->close();
    });
    pane->setFocus();
    const QPoint at = pane->cursorRect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, pane->mapToGlobal(at));
    QApplication::sendEvent(pane, &event);
    EXPECT_TRUE(used);
}

// The item of the menu or of one of its submenus with that caption, as a user finds it.
QAction *Item(QMenu *menu, const QString &caption) {
    QAction *found = nullptr;
    for (QMenu *within : menu->findChildren<QMenu *>())
        for (QAction *action : within->actions())
            if (action->text() == caption)
                found = action;
    for (QAction *action : menu->actions())
        if (action->text() == caption)
            found = action;
    EXPECT_NE(found, nullptr) << caption.toStdString();
    return found;
}

TEST_F(KeyboardUse, PaneMenusHoldTheCaseToolsAndEveryScript) {
    click(Form->sourceLatinButton());
    Form->sourcePane()->setText(QStringLiteral("azul fellawen"));
    Form->sourcePane()->setSelectionStart(0);
    Form->sourcePane()->setSelectionLength(4);
    WithContextMenu(Form->sourcePane(), [this](QMenu *menu) {
        Item(menu, Form->upperCaseAction()->text())->trigger();
    });
    EXPECT_EQ(Form->sourcePane()->text(), QStringLiteral("AZUL fellawen"));
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());

    // Latin Kavro is a fourth choice; its button shows while it is the script in use.
    WithContextMenu(Form->sourcePane(), [this](QMenu *menu) {
        QAction *latin = Item(menu, Form->sourceLatinButton()->text());
        EXPECT_TRUE(latin->isChecked());
        Item(menu, Form->sourceKavroButton()->text())->trigger();
    });
    EXPECT_EQ(Form->sourceScript(), ScriptKind::skKavro);
    EXPECT_TRUE(Form->sourceKavroButton()->isVisible());
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());

    WithContextMenu(Form->targetPane(), [this](QMenu *menu) {
        Item(menu, Form->targetKavroButton()->text())->trigger();
    });
    EXPECT_EQ(Form->targetScript(), ScriptKind::skKavro);
    click(Form->targetArabicButton());
    EXPECT_FALSE(Form->targetKavroButton()->isVisible());
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
}

// The keys of the other letter set take the place of the old ones in the Tab order, between
// "About ..." and the palette button.
TEST_F(KeyboardUse, KeysOfAnotherLetterSetKeepTheirPlaceForTab) {
    Form->latinPalette()->show();
    click(Form->lettersButton());
    const QList<ScriptLabel *> keys =
        Form->latinPalette()->findChildren<ScriptLabel *>(Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(keys.isEmpty());
    EXPECT_EQ(KeyboardAccess::nextTabStop(Form->aboutLabel(), true), keys.front());
    EXPECT_EQ(KeyboardAccess::nextTabStop(keys.back(), true), Form->keyboardButton());
}

// A button with a menu opens it from the keyboard, as a combo box opens its list.
TEST_F(KeyboardUse, AltDownOrF4OpensAButtonsMenu) {
    const std::pair<QToolButton *, QKeyCombination> cases[] = {
        {Form->files()->saveButton(), QKeyCombination(Qt::AltModifier, Qt::Key_Down)},
        {Form->keyboardButton(), QKeyCombination(Qt::NoModifier, Qt::Key_F4)}};
    for (const auto &[button, keys] : cases) {
        SCOPED_TRACE(button->objectName().toStdString());
        QMenu *opened = nullptr;
        QTimer::singleShot(0, button, [&] {
            opened = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (opened)
                opened->close();
        });
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, keys.key(), keys.keyboardModifiers());
        EXPECT_EQ(opened, button->menu());
    }
    // Alt+F4 is the window manager's, and Down alone moves nothing here.
    QTest::keyClick(Form->files()->saveButton(), Qt::Key_F4, Qt::AltModifier);
    QTest::keyClick(Form->files()->saveButton(), Qt::Key_Down);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Every interface under the window that stands for something on screen has a name, and every
// control a tooltip as well.
void CollectUnnamed(QAccessibleInterface *node, QStringList &unnamed) {
    if (!node || node->state().invisible)
        return;
    static const std::set<QAccessible::Role> kContainers = {
        QAccessible::Client, QAccessible::Pane,    QAccessible::Grouping,
        QAccessible::Window, QAccessible::ToolBar, QAccessible::Separator};
    const QString name = node->text(QAccessible::Name);
    if (!kContainers.count(node->role()) && name.trimmed().isEmpty())
        unnamed << QStringLiteral("%1 (role %2)")
                       .arg(node->object() ? node->object()->objectName() : QString())
                       .arg(int(node->role()));
    for (int i = 0; i < node->childCount(); ++i)
        CollectUnnamed(node->child(i), unnamed);
}

TEST_F(KeyboardUse, ScreenReadersFindANameForEveryControl) {
    Form->arabicPalette()->show();
    QStringList unnamed;
    CollectUnnamed(QAccessible::queryAccessibleInterface(Form.get()), unnamed);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QStringLiteral(", ")).toStdString();
    for (QWidget *control : VisibleControls(*Form))
        EXPECT_FALSE(control->toolTip().isEmpty()) << control->objectName().toStdString();
}

} // namespace
} // namespace lumaret::window::testing
