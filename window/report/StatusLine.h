// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/convert.h"
#include "engine/letter_hint.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace lumaret::window {

class LossReport;

/// The line under the panes: what did not convert and whether the target converts back, each
/// a button that selects the next such place in the source; while the extended letters would
/// serve the source, a button that asks for them; after a paste switched the source script, a
/// note of it with a button that undoes the switch; and after a conversion replaced what the
/// user typed into the target, a note of it with a button that brings the typing back.
class StatusLine : public QWidget {
    Q_OBJECT

  public:
    StatusLine(LossReport &report, QWidget *parent = nullptr);

    [[nodiscard]] QToolButton *lossPart() const noexcept { return m_loss; }
    [[nodiscard]] QToolButton *roundTripPart() const noexcept { return m_roundTrip; }
    [[nodiscard]] QLabel *switchNote() const noexcept { return m_switchNote; }
    [[nodiscard]] QToolButton *undoSwitchButton() const noexcept { return m_undoSwitch; }
    [[nodiscard]] QLabel *editsNote() const noexcept { return m_editsNote; }
    [[nodiscard]] QToolButton *undoEditsButton() const noexcept { return m_undoEdits; }
    /// "Use extended letters", shown while the extended letters would serve the source.
    [[nodiscard]] QToolButton *extendedLettersPart() const noexcept { return m_useExtended; }

    /// Says that a paste, or a file opened (fromFile), switched the source script from `from`
    /// to `to`, with the undo button.
    void showSwitch(engine::ScriptKind from, engine::ScriptKind to, bool fromFile = false);
    /// Takes the note of the switch away.
    void hideSwitch();
    /// Says that the conversion replaced the target's own edits, with the undo button.
    void showEditsReplaced();
    void hideEditsReplaced();
    /// Shows "Use extended letters", with why as its tooltip, or (None) hides it.
    void showLettersAdvice(engine::ExtendedLettersHint why);

  signals:
    void undoSwitch();
    void undoEdits();
    /// A click on "Use extended letters".
    void extendedLettersChosen();

  private:
    void refreshText();

    LossReport &m_report;
    QToolButton *m_loss = nullptr;
    QToolButton *m_roundTrip = nullptr;
    QLabel *m_switchNote = nullptr;
    QToolButton *m_undoSwitch = nullptr;
    QLabel *m_editsNote = nullptr;
    QToolButton *m_undoEdits = nullptr;
    QToolButton *m_useExtended = nullptr;
};

} // namespace lumaret::window
