// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/convert.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace lumaret::window {

class LossReport;

/// The line under the panes: what did not convert and whether the target converts back, each
/// a button that selects the next such place in the source; and, after a paste switched the
/// source script, a note of it with a button that undoes the switch.
class StatusLine : public QWidget {
    Q_OBJECT

  public:
    StatusLine(LossReport &report, QWidget *parent = nullptr);

    [[nodiscard]] QToolButton *LossPart() const noexcept { return FLoss; }
    [[nodiscard]] QToolButton *RoundTripPart() const noexcept { return FRoundTrip; }
    [[nodiscard]] QLabel *SwitchNote() const noexcept { return FSwitchNote; }
    [[nodiscard]] QToolButton *UndoSwitchButton() const noexcept { return FUndoSwitch; }

    /// Says that a paste switched the source script from `from` to `to`, with the undo button.
    void ShowSwitch(engine::ScriptKind from, engine::ScriptKind to);
    /// Takes the note of the switch away.
    void HideSwitch();

  signals:
    void UndoSwitch();

  private:
    void Refresh();

    LossReport &FReport;
    QToolButton *FLoss = nullptr;
    QToolButton *FRoundTrip = nullptr;
    QLabel *FSwitchNote = nullptr;
    QToolButton *FUndoSwitch = nullptr;
};

} // namespace lumaret::window
