// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/convert.h"

#include <QObject>

#include <array>

class QAction;
class QMenu;

namespace lumaret::window {

class FlatButton;

/// The tool row's letter-set button: its menu offers the classic, extended and Kabyle sets as
/// three checkable choices, and its caption, state, tooltip and accessible name show the one
/// in use. A click on the button itself goes from the classic set to the last other set
/// chosen (the extended one at first) and back.
class LetterSetChoice : public QObject {
    Q_OBJECT

  public:
    /// Takes over button (caption, menu, tooltip), which must outlive this.
    explicit LetterSetChoice(FlatButton *button, QObject *parent = nullptr);

    [[nodiscard]] engine::LetterSet letterSet() const noexcept { return m_letterSet; }
    /// Puts letters in use, as a choice from the menu does, and emits chosen when it changes.
    void choose(engine::LetterSet letters);
    /// The menu's choice for letters.
    [[nodiscard]] QAction *action(engine::LetterSet letters) const noexcept;
    [[nodiscard]] QMenu *menu() const noexcept { return m_menu; }

    /// The button's caption for letters: two letters that only that set converts.
    [[nodiscard]] static QString caption(engine::LetterSet letters);
    /// The button's tooltip for letters.
    [[nodiscard]] static QString hint(engine::LetterSet letters);
    /// The name of letters in the menu and the accessible name.
    [[nodiscard]] static QString name(engine::LetterSet letters);

  signals:
    /// After the letter set in use changed to letters.
    void chosen(engine::LetterSet letters);

  private:
    void toggle();
    void show();

    FlatButton *m_button;
    QMenu *m_menu;
    std::array<QAction *, 3> m_actions{}; ///< in the order of LetterSet
    engine::LetterSet m_letterSet = engine::LetterSet::Classic;
    engine::LetterSet m_lastOther = engine::LetterSet::Extended; // what a click goes to
};

} // namespace lumaret::window
