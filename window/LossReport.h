// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/TAbjMemo.h"
#include "engine/losses.h"

#include <QObject>
#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>

#include <map>
#include <vector>

namespace lumaret::window {

class LivePass;

/// What the live pass lost, line by line: the characters of the source that were dropped or
/// left unconverted, marked in the source pane with a wavy underline, and the lines whose
/// target does not convert back to them. It follows the pass's LinesReplaced, so an edit
/// costs only the lines it touched.
class LossReport : public QObject {
    Q_OBJECT

  public:
    /// source and target are the pass's panes; all three must outlive the report.
    LossReport(LivePass &pass, controls::TAbjMemo &source, controls::TAbjMemo &target,
               QObject *parent = nullptr);

    /// Characters dropped or left unconverted in the whole source.
    [[nodiscard]] int LostCount() const noexcept { return FLost; }
    /// Lines (from 0) whose target does not convert back to them, in order.
    [[nodiscard]] std::vector<int> LinesNotReturning() const;
    /// "All converted", or "3 characters not converted: ڭ ×2, ⵕ ×1".
    [[nodiscard]] QString LossText() const;
    /// "Converts back exactly", or "Does not convert back: line 12".
    [[nodiscard]] QString RoundTripText() const;
    /// The marks in the source, in the order of the text.
    [[nodiscard]] QList<QTextEdit::ExtraSelection> Marks() const;

    /// Selects in the source the first loss after the one selected last (the first at
    /// first, and the first again after the last).
    void SelectNextLoss();
    /// Selects the next line that does not convert back, in the same way.
    void SelectNextNotReturning();

  signals:
    /// The counts, the texts or the marks changed.
    void Changed();

  private:
    struct Line {
        std::vector<engine::LossPlace> Losses;
        std::vector<QTextCursor> Places; // each loss's character in the source, selected
        bool Returns = true;
    };
    void Replace(int first, int oldCount, int newCount);
    Line Measure(int line) const;
    void ShowMarks();
    void Count(const Line &line, int sign);

    LivePass &FPass;
    controls::TAbjMemo &FSource;
    controls::TAbjMemo &FTarget;
    std::vector<Line> FLines;
    std::map<char32_t, int> FByCharacter;
    int FLost = 0;
    int FNotReturning = 0;
    QTextCursor FLastLoss, FLastLine; // where the last click went, moving with the text
};

} // namespace lumaret::window
