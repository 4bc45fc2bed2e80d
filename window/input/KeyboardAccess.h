// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/look/ButtonRows.h"

#include <QObject>

#include <array>

class QAction;
class QKeyEvent;
class QMenu;
class QToolButton;
class QWidget;

namespace lumaret::controls {
class ScriptMemo;
} // namespace lumaret::controls

namespace lumaret::window {

class CharacterPalette;
class DocumentFiles;
class StatusLine;

/// The controls of a main window that the keyboard reaches, all of which must exist.
struct KeyboardControls {
    QWidget *window = nullptr; ///< where the shortcuts live
    controls::ScriptMemo *sourcePane = nullptr;
    controls::ScriptMemo *targetPane = nullptr;
    const ScriptButtonRow *sourceButtons = nullptr;
    const ScriptButtonRow *targetButtons = nullptr;
    ToolButtons tools;
    const DocumentFiles *files = nullptr;
    QWidget *aboutLabel = nullptr;
    const StatusLine *statusLine = nullptr;
    std::array<CharacterPalette *, 3> palettes{}; ///< in the order their keys take the focus
    QToolButton *keyboardButton = nullptr;
    QAction *upperCase = nullptr;
    QAction *lowerCase = nullptr;
};

/// The main window without a mouse: an order for Tab that reaches every control, Ctrl+Tab and
/// Ctrl+Shift+Tab out of a pane (where Tab types a tab), Alt+1 to Alt+3 for the source's
/// script and Alt+Shift+1 to Alt+Shift+3 for the target's, Ctrl+plus, Ctrl+minus and Ctrl+0
/// for the text size, the case tools and every script, Latin Kavro too, in the panes' context
/// menus, and Alt+Down or F4 on a button with a menu opens the menu.
class KeyboardAccess : public QObject {
    Q_OBJECT

  public:
    /// Sets it all up; the controls' window owns this and must outlive nothing else.
    explicit KeyboardAccess(const KeyboardControls &controls);

    /// The control that Tab (forward) or Shift+Tab would give the focus to after from.
    [[nodiscard]] static QWidget *nextTabStop(QWidget *from, bool forward);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void setTabOrder();
    void addShortcuts();
    void addPaneMenuItems(QObject *emitter, QMenu *menu);
    void resetZoom();
    /// Alt or Alt+Shift with a key of the number row's first three: true when it chooses a
    /// script (which a key press does at once).
    bool chooseScriptByKey(const QKeyEvent &key);
    /// Which digit's place on the number row the key has, 1 to 9; 0 for any other key.
    [[nodiscard]] static int numberRowDigit(const QKeyEvent &key);

    KeyboardControls m_controls;
};

} // namespace lumaret::window
