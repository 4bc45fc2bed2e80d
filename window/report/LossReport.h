// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/ScriptMemo.h"
#include "engine/losses.h"
#include "window/panes/LivePass.h"
#include "window/report/LineTexts.h"

#include <QObject>
#include <QPlainTextEdit>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace lumaret::window {

/// What the live pass lost, line by line: the characters of the source that were dropped or
/// left unconverted, marked in the source pane with a wavy underline, and the lines whose
/// target does not convert back to them. It follows the pass's linesReplaced, so an edit
/// costs only the lines it touched.
class LossReport : public QObject {
    Q_OBJECT

  public:
    /// source and target are the pass's panes; all three must outlive the report.
    LossReport(LivePass &pass, controls::ScriptMemo &source, controls::ScriptMemo &target,
               QObject *parent = nullptr);

    /// Characters dropped or left unconverted in the whole source.
    [[nodiscard]] int lostCount() const noexcept { return m_lost; }
    [[nodiscard]] int notReturningCount() const noexcept { return m_notReturning; }
    /// Lines (from 0) whose target does not convert back to them, in order.
    [[nodiscard]] std::vector<int> linesNotReturning() const;
    /// "All converted", or "3 characters not converted: ڭ ×2, ⵕ ×1".
    [[nodiscard]] QString lossText() const;
    /// "Converts back exactly", or "Does not convert back: line 12".
    [[nodiscard]] QString roundTripText() const;
    /// The marks of the whole source, in the order of the text; the pane holds those of the
    /// lines in view and around them.
    [[nodiscard]] QList<QTextEdit::ExtraSelection> marks() const;

    /// Selects in the source the first loss after the one selected last (the first at
    /// first, and the first again after the last).
    void selectNextLoss();
    /// Selects the next line that does not convert back, in the same way.
    void selectNextNotReturning();

  signals:
    /// The counts, the texts or the marks changed.
    void changed();

  private:
    // A line with something to report; a line without is null in m_lines, so that an edit
    // that adds or takes lines moves pointers only.
    struct LineLosses {
        std::vector<char32_t> characters; // each loss's character
        std::vector<int> offsets;         // and where it stands in the block, in code units
        bool returns = true;
    };
    using LinePtr = std::unique_ptr<LineLosses>;
    void replace(int first, int oldCount, int newCount);
    // The texts of every block of the source and of the target, read at once for a large
    // change; the lines are then measured on several threads.
    struct Blocks {
        std::unique_ptr<BlockTexts> source, target;
    };
    [[nodiscard]] std::unique_ptr<Blocks> readBlocks() const;
    // Reads the documents when blocks is null, and is then for this thread only.
    LinePtr measure(int line, const Blocks *blocks) const;
    // The losses of a line as the document holds it; null when it has none. Any thread.
    static LinePtr lossesOf(QStringView line, int number, const LivePass::FilledScripts &scripts);
    // Notes in line that target, the conversion of source, does not convert back to it.
    static void checkReturn(LinePtr &line, QStringView source, QStringView target,
                            const LivePass::FilledScripts &scripts);
    // Both, for the lines of a paste measured ahead.
    static LinePtr measureAhead(QStringView source, QStringView target, int number,
                                const LivePass::FilledScripts &scripts);
    // Takes the lines measured ahead of a paste whose target the pass took; false when
    // there are none for this pass.
    bool replaceWithLinesAhead();
    void showMarks();
    [[nodiscard]] QTextCharFormat markFormat() const;
    void count(const LineLosses *line, int sign);
    // The marks of lines [from, to], selecting their characters; of a long line, only those
    // within what visibleStretch gives.
    void appendMarks(int from, int to, QList<QTextEdit::ExtraSelection> &marks,
                     bool inView = false) const;
    // The offsets [first, last) of a long line's block that are in view, with a margin.
    [[nodiscard]] std::pair<int, int> visibleStretch(const QTextBlock &block) const;

    LivePass &m_pass;
    controls::ScriptMemo &m_source;
    controls::ScriptMemo &m_target;
    std::vector<LinePtr> m_lines;
    std::map<char32_t, int> m_byCharacter;
    int m_lost = 0;
    int m_notReturning = 0;
    MeasuredAhead<LinePtr> m_ahead;
    QTimer m_marksLater;
    QTextCursor m_lastLoss, m_lastLine; // where the last click went, moving with the text
};

} // namespace lumaret::window
