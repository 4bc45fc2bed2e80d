// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/ScriptMemo.h"
#include "engine/letter_hint.h"
#include "window/panes/LivePass.h"
#include "window/report/LineTexts.h"

#include <QObject>

#include <vector>

namespace lumaret::window {

/// Whether the extended letters would serve the source better than the classic ones it is
/// converted with: it holds letters that only the extended set converts, or a Latin text going
/// into Tifinagh begins a sentence with a capital T. It follows the pass's linesReplaced, line
/// by line, as the loss report does; under the extended or Kabyle set it advises nothing.
class LettersAdvice : public QObject {
    Q_OBJECT

  public:
    /// source is the pass's source pane; both must outlive this.
    LettersAdvice(LivePass &pass, const controls::ScriptMemo &source, QObject *parent = nullptr);

    /// Why the extended letters would serve the source as the last pass left it; Letters when
    /// both reasons hold.
    [[nodiscard]] engine::ExtendedLettersHint hint() const noexcept;

  signals:
    /// hint() changed.
    void changed();

  private:
    void replace(int first, int oldCount, int newCount);
    // From the line's text in the document (its conversion is of no use); any thread.
    [[nodiscard]] static engine::ExtendedLettersHint
    measure(QStringView line, QStringView, int number, const LivePass::FilledScripts &scripts);
    void count(engine::ExtendedLettersHint line, int sign);

    LivePass &m_pass;
    const controls::ScriptMemo &m_source;
    std::vector<engine::ExtendedLettersHint> m_lines; // one per line of the source
    int m_letterLines = 0;
    int m_capitalLines = 0;
    MeasuredAhead<engine::ExtendedLettersHint> m_ahead;
};

} // namespace lumaret::window
