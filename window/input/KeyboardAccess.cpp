// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/input/KeyboardAccess.h"

#include "window/app/MainWindow.h"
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

using controls::TAbjMemo;

KeyboardAccess::KeyboardAccess(Tfrm_Tifinagh_Convert &form) : QObject(&form), FForm(form) {
    // Reached with Tab; a click still leaves the focus in the pane.
    form.lbl_About()->setFocusPolicy(Qt::TabFocus);
    SetTabOrder();
    AddShortcuts();
    for (TAbjMemo *pane : {form.txtSource(), form.txtTarget1()}) {
        pane->installEventFilter(this);
        connect(pane, &TAbjMemo::OnContextPopup, this, &KeyboardAccess::AddPaneMenuItems);
    }
    // Keys of another letter set come last in the focus chain: back into the palettes' order.
    for (CharacterPalette *palette :
         {form.pnl_Latin_Char(), form.pnl_Arabic_Char(), form.pnl_Tamz_Char()})
        connect(palette, &CharacterPalette::KeysReplaced, this, &KeyboardAccess::SetTabOrder);
    for (QToolButton *menuButton : {static_cast<QToolButton *>(form.ToolButton1()),
                                    static_cast<QToolButton *>(form.Files()->bt_Save())})
        menuButton->installEventFilter(this);
    // Latin Kavro has no button in the rows; chosen from a menu, its button shows while it is
    // down, so that the row still says which script is in use.
    for (TSpeedButton *kavro : {form.bt_Source_Kavro(), form.bt_Target_Kavro()})
        connect(kavro, &QAbstractButton::toggled, kavro, &QWidget::setVisible);
}

void KeyboardAccess::SetTabOrder() {
    // The source pane first, then its script buttons and the target's, the target pane, the
    // tool row with the file commands, the status line, the palette keys and the palette
    // button.
    QList<QWidget *> order = {FForm.txtSource(),
                              FForm.bt_Source_Arabic(),
                              FForm.bt_Source_Latin(),
                              FForm.bt_Source_Tifinagh(),
                              FForm.bt_Source_Kavro(),
                              FForm.bt_Target_Arabic(),
                              FForm.bt_Target_Latin(),
                              FForm.bt_Target_Tifinagh(),
                              FForm.bt_Target_Kavro(),
                              FForm.txtTarget1(),
                              FForm.bt_Zoom_In(),
                              FForm.bt_zoom_Out(),
                              FForm.bt_Wrap_Text(),
                              FForm.bt_Extended_Letters(),
                              FForm.btSwap_Text(),
                              FForm.Files()->bt_Open(),
                              FForm.Files()->bt_Save(),
                              FForm.Files()->bt_Copy_Target(),
                              FForm.lbl_About(),
                              FForm.statusLine()->LossPart(),
                              FForm.statusLine()->RoundTripPart(),
                              FForm.statusLine()->UndoSwitchButton()};
    for (QWidget *palette : {static_cast<QWidget *>(FForm.pnl_Latin_Char()),
                             static_cast<QWidget *>(FForm.pnl_Arabic_Char()),
                             static_cast<QWidget *>(FForm.pnl_Tamz_Char())})
        for (QWidget *key : palette->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            order.append(key);
    order.append(FForm.ToolButton1());
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void KeyboardAccess::AddShortcuts() {
    const auto add = [this](const QKeySequence &keys, auto action) {
        auto *shortcut = new QShortcut(keys, &FForm);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    const std::array<TSpeedButton *, 3> sources = {
        FForm.bt_Source_Arabic(), FForm.bt_Source_Latin(), FForm.bt_Source_Tifinagh()};
    const std::array<TSpeedButton *, 3> targets = {
        FForm.bt_Target_Arabic(), FForm.bt_Target_Latin(), FForm.bt_Target_Tifinagh()};
    const std::array<Qt::Key, 3> digits = {Qt::Key_1, Qt::Key_2, Qt::Key_3};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A click, as with the mouse: the same handler, and the focus goes to the source.
        TSpeedButton *source = sources[i];
        TSpeedButton *target = targets[i];
        add(QKeySequence(Qt::ALT | digits[i]), [source] { source->click(); });
        add(QKeySequence(Qt::ALT | Qt::SHIFT | digits[i]), [target] { target->click(); });
    }
    // Ctrl+= is Ctrl+plus without Shift on keyboards that put + over =.
    for (const QKeySequence &keys :
         {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)})
        add(keys, [this] { FForm.bt_Zoom_In()->click(); });
    add(QKeySequence(QKeySequence::ZoomOut), [this] { FForm.bt_zoom_Out()->click(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { ResetZoom(); });
}

void KeyboardAccess::ResetZoom() {
    // Step by step through the zoom buttons, so that both panes move as a zoom moves them.
    const int start = PaneFont().pointSize();
    for (int guard = 0; guard < 64; ++guard) {
        const int size = FForm.txtSource()->font().pointSize();
        if (size == start)
            break;
        (size > start ? FForm.bt_zoom_Out() : FForm.bt_Zoom_In())->click();
    }
}

QWidget *KeyboardAccess::NextTabStop(QWidget *from, bool forward) {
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
    NextTabStop(pane, !backwards)
        ->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

void KeyboardAccess::AddPaneMenuItems(QObject *Sender, QMenu *Menu) {
    Menu->addSeparator();
    Menu->addAction(FForm.MNU_uPPERCASE());
    Menu->addAction(FForm.mnu_Lowercase());
    Menu->addSeparator();
    const bool source = Sender == FForm.txtSource();
    QMenu *scripts =
        Menu->addMenu(source ? QCoreApplication::translate("KeyboardAccess", "Source script")
                             : QCoreApplication::translate("KeyboardAccess", "Target script"));
    scripts->setObjectName(QStringLiteral("mnu_Pane_Scripts"));
    const std::array<TSpeedButton *, 4> buttons =
        source ? std::array{FForm.bt_Source_Arabic(), FForm.bt_Source_Latin(),
                            FForm.bt_Source_Tifinagh(), FForm.bt_Source_Kavro()}
               : std::array{FForm.bt_Target_Arabic(), FForm.bt_Target_Latin(),
                            FForm.bt_Target_Tifinagh(), FForm.bt_Target_Kavro()};
    for (TSpeedButton *button : buttons) {
        QAction *choice = scripts->addAction(button->text());
        choice->setObjectName(button->objectName());
        choice->setCheckable(true);
        choice->setChecked(button->Down());
        connect(choice, &QAction::triggered, button, [button] { button->click(); });
    }
}

} // namespace lumaret::window
