// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/ScriptMemo.h"
#include "engine/losses.h"

#include <QObject>
#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>
#include <QTimer>

#include <map>
#include <memory>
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
    [[nodiscard]] int NotReturningCount() const noexcept { return FNotReturning; }
    /// Lines (from 0) whose target does not convert back to them, in order.
    [[nodiscard]] std::vector<int> LinesNotReturning() const;
    /// "All converted", or "3 characters not converted: ڭ ×2, ⵕ ×1".
    [[nodiscard]] QString LossText() const;
    /// "Converts back exactly", or "Does not convert back: line 12".
    [[nodiscard]] QString RoundTripText() const;
    /// The marks of the whole source, in the order of the text; the pane holds those of the
    /// lines in view and around them.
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
    // A line with something to report; a line without is null in FLines, so that an edit
    // that adds or takes lines moves pointers only.
    struct Line {
        std::vector<char32_t> Characters; // each loss's character
        std::vector<int> Offsets;         // and where it stands in the block, in code units
        bool Returns = true;
    };
    using LinePtr = std::unique_ptr<Line>;
    void Replace(int first, int oldCount, int newCount);
    LinePtr Measure(int line) const;
    void ShowMarks();
    [[nodiscard]] QTextCharFormat MarkFormat() const;
    void Count(const Line *line, int sign);
    // The marks of lines [from, to], selecting their characters.
    void AppendMarks(int from, int to, QList<QTextEdit::ExtraSelection> &marks) const;

    LivePass &FPass;
    controls::TAbjMemo &FSource;
    controls::TAbjMemo &FTarget;
    std::vector<LinePtr> FLines;
    std::map<char32_t, int> FByCharacter;
    int FLost = 0;
    int FNotReturning = 0;
    QTimer FMarksLater;
    QTextCursor FLastLoss, FLastLine; // where the last click went, moving with the text
};

} // namespace lumaret::window
