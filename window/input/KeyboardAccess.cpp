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
    for (ScriptMemo *pane : {c.sourcePane, c.targetPane}) {
        pane->installEventFilter(this);
        connect(pane, &ScriptMemo::contextMenuAboutToShow, this, &KeyboardAccess::addPaneMenuItems);
    }
    // Keys of another letter set come last in the focus chain: back into the palettes' order.
    for (CharacterPalette *palette : c.palettes)
        connect(palette, &CharacterPalette::keysReplaced, this, &KeyboardAccess::setTabOrder);
    for (QToolButton *menuButton : {static_cast<QToolButton *>(c.keyboardButton),
                                    static_cast<QToolButton *>(c.files->saveButton()),
                                    static_cast<QToolButton *>(c.tools.letters)})
        menuButton->installEventFilter(this);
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
         m_controls.statusLine->roundTripPart(), m_controls.statusLine->undoSwitchButton()});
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
    // Alt+1 to Alt+3 in the order of the buttons: Arabic, Latin, Tifinagh.
    const std::array<Qt::Key, 3> digits = {Qt::Key_1, Qt::Key_2, Qt::Key_3};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A click, as with the mouse: the same handler, and the focus goes to the source.
        FlatButton *source = m_controls.sourceButtons->buttons[i];
        FlatButton *target = m_controls.targetButtons->buttons[i];
        add(QKeySequence(Qt::ALT | digits[i]), [source] { source->click(); });
        add(QKeySequence(Qt::ALT | Qt::SHIFT | digits[i]), [target] { target->click(); });
    }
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
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (auto *menuButton = qobject_cast<QToolButton *>(watched)) {
        const bool opens = (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier) ||
                           (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier);
        if (!opens || !menuButton->menu())
            return false;
        menuButton->showMenu();
        return true;
    }
    // Tab types a tab in a pane; with Ctrl it leaves the pane, as in every Qt text editor.
    if (!(key->modifiers() & Qt::ControlModifier))
        return false;
    const bool backwards = key->key() == Qt::Key_Backtab ||
                           (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    if (key->key() != Qt::Key_Tab && !backwards)
        return false;
    auto *pane = static_cast<QWidget *>(watched);
    nextTabStop(pane, !backwards)
        ->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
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
