// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QMenu;
class QWidget;

namespace lumaret::window {

class MainWindow;

/// The main window without a mouse: an order for Tab that reaches every control, Ctrl+Tab and
/// Ctrl+Shift+Tab out of a pane (where Tab types a tab), Alt+1 to Alt+3 for the source's
/// script and Alt+Shift+1 to Alt+Shift+3 for the target's, Ctrl+plus, Ctrl+minus and Ctrl+0
/// for the text size, the case tools and every script, Latin Kavro too, in the panes' context
/// menus, and Alt+Down or F4 on a button with a menu opens the menu.
class KeyboardAccess : public QObject {
    Q_OBJECT

  public:
    /// Sets it all up on form, whose controls must all exist; form must outlive this.
    explicit KeyboardAccess(MainWindow &form);

    /// The control that Tab (forward) or Shift+Tab would give the focus to after from.
    [[nodiscard]] static QWidget *nextTabStop(QWidget *from, bool forward);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void setTabOrder();
    void addShortcuts();
    void addPaneMenuItems(QObject *emitter, QMenu *menu);
    void resetZoom();

    MainWindow &m_form;
};

} // namespace lumaret::window
