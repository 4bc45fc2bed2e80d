// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/input/KeyboardAccess.h"

#include "controls/ScriptMemo.h"
#include "window/files/DocumentFiles.h"
#include "window/input/CharacterPalette.h"
#include "window/look/FlatButton.h"
#include "window/panes/ScriptSettings.h"
#include "window/report/StatusLine.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QToolButton>

#include <array>

namespace lumaret::window {

using controls::ScriptMemo;
using engine::ScriptKind;

KeyboardAccess::KeyboardAccess(const KeyboardControls &controls)
    : QObject(controls.window), m_controls(controls) {
    const KeyboardControls &c = m_controls;
    // Reached with Tab; a click still leaves the focus in the pane.
    c.aboutLabel->setFocusPolicy(Qt::TabFocus);
    setTabOrder();
    addShortcuts();
    // Every key of the window passes here first, whichever control has the focus.
    QCoreApplication::instance()->installEventFilter(this);
    for (ScriptMemo *pane : {c.sourcePane, c.targetPane}) {
        connect(pane, &ScriptMemo::contextMenuAboutToShow, this, &KeyboardAccess::addPaneMenuItems);
    }
    // Keys of another letter set come last in the focus chain: back into the palettes' order.
    for (CharacterPalette *palette : c.palettes)
        connect(palette, &CharacterPalette::keysReplaced, this, &KeyboardAccess::setTabOrder);
    // Latin Kavro has no button in the rows; chosen from a menu, its button shows while it is
    // down, so that the row still says which script is in use.
    for (FlatButton *kavro : {c.sourceButtons->button(ScriptKind::skKavro),
                              c.targetButtons->button(ScriptKind::skKavro)})
        connect(kavro, &QAbstractButton::toggled, kavro, &QWidget::setVisible);
}

void KeyboardAccess::setTabOrder() {
    // The source pane first, then its script buttons and the target's, the target pane, the
    // tool row with the file commands, the status line, the palette keys and the palette
    // button.
    QList<QWidget *> order = {m_controls.sourcePane};
    for (const ScriptButtonRow *row : {m_controls.sourceButtons, m_controls.targetButtons})
        for (FlatButton *button : row->buttons)
            order.append(button);
    const ToolButtons &tools = m_controls.tools;
    order.append(
        {m_controls.targetPane, tools.zoomIn, tools.zoomOut, tools.wrap, tools.letters,
         tools.markup, tools.swap, m_controls.files->openButton(), m_controls.files->saveButton(),
         m_controls.files->copyButton(), m_controls.aboutLabel, m_controls.statusLine->lossPart(),
         m_controls.statusLine->roundTripPart(), m_controls.statusLine->extendedLettersPart(),
         m_controls.statusLine->undoSwitchButton()});
    for (QWidget *palette : m_controls.palettes)
        for (QWidget *key : palette->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            order.append(key);
    order.append(m_controls.keyboardButton);
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void KeyboardAccess::addShortcuts() {
    const auto add = [this](const QKeySequence &keys, auto action) {
        auto *shortcut = new QShortcut(keys, m_controls.window);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    // Alt+1 to Alt+3 and Alt+Shift+1 to Alt+Shift+3 follow the keys' places, which no
    // shortcut of Qt's can: eventFilter takes them.
    // Ctrl+= is Ctrl+plus without Shift on keyboards that put + over =.
    for (const QKeySequence &keys :
         {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)})
        add(keys, [this] { m_controls.tools.zoomIn->click(); });
    add(QKeySequence(QKeySequence::ZoomOut), [this] { m_controls.tools.zoomOut->click(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { resetZoom(); });
}

void KeyboardAccess::resetZoom() {
    // Step by step through the zoom buttons, so that both panes move as a zoom moves them.
    const int start = PaneFont().pointSize();
    for (int guard = 0; guard < 64; ++guard) {
        const int size = m_controls.sourcePane->font().pointSize();
        if (size == start)
            break;
        (size > start ? m_controls.tools.zoomOut : m_controls.tools.zoomIn)->click();
    }
}

QWidget *KeyboardAccess::nextTabStop(QWidget *from, bool forward) {
    QWidget *widget = from;
    do {
        widget = forward ? widget->nextInFocusChain() : widget->previousInFocusChain();
        const bool takesTab = (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
        if (takesTab && widget->isVisible() && widget->isEnabled() &&
            widget->window() == from->window())
            return widget;
    } while (widget != from);
    return from;
}

bool KeyboardAccess::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != m_controls.window)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (chooseScriptByKey(*key)) {
        event->accept(); // a ShortcutOverride taken here keeps Qt's shortcuts off the key
        return event->type() == QEvent::KeyPress;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    if (auto *menuButton = qobject_cast<QToolButton *>(watched); menuButton && menuButton->menu()) {
        const bool opens = (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier) ||
                           (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier);
        if (opens) {
            menuButton->showMenu();
            return true;
        }
    }
    // Tab types a tab in a pane; with Ctrl it leaves the pane, as in every Qt text editor,
    // and goes on from any other control, as Tab does.
    if (!(key->modifiers() & Qt::ControlModifier))
        return false;
    const bool backwards = key->key() == Qt::Key_Backtab ||
                           (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    if (key->key() != Qt::Key_Tab && !backwards)
        return false;
    nextTabStop(widget, !backwards)
        ->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

int KeyboardAccess::numberRowDigit(const QKeyEvent &key) {
    // The key's place on the keyboard, whatever its layout prints on it: on AZERTY layouts
    // the digits need Shift, and other layouts have letters or other digits there.
    if (const quint32 code = key.nativeScanCode(); code != 0) {
#ifdef Q_OS_WIN
        constexpr quint32 kFirst = 2; // the scan code of 1
#else
        constexpr quint32 kFirst = 10; // the XKB key code of 1: the kernel's KEY_1 plus 8
#endif
        return code >= kFirst && code < kFirst + 9 ? int(code - kFirst + 1) : 0;
    }
    // An event without its key's place (made up by another program): the digit it carries.
    return key.key() >= Qt::Key_1 && key.key() <= Qt::Key_9 ? key.key() - Qt::Key_0 : 0;
}

bool KeyboardAccess::chooseScriptByKey(const QKeyEvent &key) {
    const Qt::KeyboardModifiers modifiers =
        key.modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool target = modifiers == (Qt::AltModifier | Qt::ShiftModifier);
    if (modifiers != Qt::AltModifier && !target)
        return false;
    // Alt+1 to Alt+3 in the order of the buttons: Arabic, Latin, Tifinagh.
    const int digit = numberRowDigit(key);
    if (digit < 1 || digit > 3)
        return false;
    if (key.type() == QEvent::KeyPress) {
        // A click, as with the mouse: the same handler, and the focus goes to the source.
        const ScriptButtonRow &row = target ? *m_controls.targetButtons : *m_controls.sourceButtons;
        row.buttons[static_cast<std::size_t>(digit - 1)]->click();
    }
    return true;
}

void KeyboardAccess::addPaneMenuItems(QObject *emitter, QMenu *menu) {
    menu->addSeparator();
    menu->addAction(m_controls.upperCase);
    menu->addAction(m_controls.lowerCase);
    menu->addSeparator();
    const bool source = emitter == m_controls.sourcePane;
    QMenu *scripts =
        menu->addMenu(source ? QCoreApplication::translate("KeyboardAccess", "Source script")
                             : QCoreApplication::translate("KeyboardAccess", "Target script"));
    scripts->setObjectName(QStringLiteral("paneScriptsMenu"));
    const ScriptButtonRow &row = source ? *m_controls.sourceButtons : *m_controls.targetButtons;
    for (FlatButton *button : row.buttons) {
        QAction *choice = scripts->addAction(button->text());
        choice->setCheckable(true);
        choice->setChecked(button->isOn());
        connect(choice, &QAction::triggered, button, [button] { button->click(); });
    }
}

} // namespace lumaret::window
