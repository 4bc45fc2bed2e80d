// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "keyboard/KeyboardBackend.h"
#include "keyboard/LayoutScript.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace lumaret::keyboard {

/// Gives the pane with the focus a keyboard layout of its script, and leaves the desktop's layout
/// as it found it: the layout in use when the program started, or when its window was last
/// activated, comes back when another program takes the focus and when the program quits.
///
/// The layout a script gets is the user's own: the one active at start when it types that
/// script, else the first installed one that does. A script with no layout switches nothing.
class LayoutSwitcher : public QObject {
    Q_OBJECT
  public:
    /// Remembers the layout active now. Follows the application's activation and quit when
    /// there is an application object, and switches only while the application is active.
    /// `backend` must outlive the switcher or be deleted as a QObject.
    explicit LayoutSwitcher(KeyboardBackend &backend, QObject *parent = nullptr);
    /// Puts the remembered layout back, as Quit() does.
    ~LayoutSwitcher() override;

    /// The focused pane writes `script`; selects its layout now if the program is active, else
    /// when it is activated.
    void select(LayoutScript script);
    /// The group Select(script) would choose; -1 when no installed layout types that script.
    [[nodiscard]] int groupFor(LayoutScript script) const;

    /// The program became active: remember the layout in use, then select the pane's.
    void activate();
    /// Another program took the focus: put back the layout remembered.
    void deactivate();
    /// The program ends: put back the layout remembered and switch nothing from now on.
    void quit();

    /// For the user: why the pane gets no layout of its script; empty when it gets one.
    [[nodiscard]] QString problem() const { return m_problem; }

  signals:
    void problemChanged(const QString &problem);

  private:
    void applicationStateChanged(Qt::ApplicationState state);
    void switchTo(int group);
    void updateProblem();
    [[nodiscard]] static QString noLayoutProblem(LayoutScript script);

    QPointer<KeyboardBackend> m_backend;
    LayoutScript m_wanted = LayoutScript::Unknown;
    int m_startGroup = -1;
    int m_remembered = -1;
    bool m_active = true;
    bool m_quit = false;
    QString m_problem;
};

} // namespace lumaret::keyboard
