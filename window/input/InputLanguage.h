// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/TextRoutines.h"
#include "engine/convert.h"
#include "keyboard/KeyboardBackend.h"
#include "keyboard/LayoutSwitcher.h"

#include <QObject>
#include <QPointer>

class QAbstractButton;

namespace lumaret::window {

/// The input language of the window: the keyboard layout of the focused pane's script (with
/// what the keyboard switcher does on activation and quit), the keyboard button's tooltip,
/// which also says when no layout fits, and the layout's language name for the text controls.
class InputLanguage : public QObject {
    Q_OBJECT
  public:
    /// `backend` must outlive this object or be deleted as a QObject; `keyboardButton` shows
    /// what keeps a pane from its layout.
    InputLanguage(keyboard::KeyboardBackend &backend, QAbstractButton *keyboardButton,
                  QObject *parent = nullptr);
    ~InputLanguage() override;

    /// The pane with the focus writes `script`; Latin Kavro is typed on a Latin keyboard.
    void selectFor(engine::ScriptKind script);
    /// The keyboard button's own tooltip; what keeps a pane from its layout follows it.
    void setKeyboardButtonTip(const QString &tip);
    /// Tells the English name of the active layout's language, for the panes to ask.
    [[nodiscard]] controls::KeyboardLanguageNameProvider languageNameProvider() const;

    [[nodiscard]] keyboard::LayoutSwitcher &switcher() { return m_switcher; }

  private:
    void showProblem();

    QPointer<keyboard::KeyboardBackend> m_backend;
    keyboard::LayoutSwitcher m_switcher;
    QPointer<QAbstractButton> m_keyboardButton;
    QString m_keyboardButtonTip;
};

} // namespace lumaret::window
