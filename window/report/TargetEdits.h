// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

namespace lumaret::controls {
class ScriptMemo;
} // namespace lumaret::controls

namespace lumaret::window {

class LivePass;

/// Keeps what the user typed into the target when a conversion replaces it, so that it can
/// be brought back: the replacement is one undo step of the target, and restore() puts the
/// edited text back even after later passes have cleared that step.
class TargetEdits : public QObject {
    Q_OBJECT

  public:
    /// Both must outlive this object.
    TargetEdits(LivePass &pass, controls::ScriptMemo &target, QObject *parent = nullptr);

    /// Whether a pass replaced typing in the target that has not come back since.
    [[nodiscard]] bool hasReplaced() const noexcept { return m_replaced; }
    /// Puts the replaced text back into the target, as one edit of the target.
    void restore();

  signals:
    /// A pass replaced the target's own edits.
    void replaced();
    /// They came back, or the target was edited again: the note of them has had its moment.
    void settled();

  private:
    void forget();

    controls::ScriptMemo &m_target;
    QString m_edited;
    bool m_replaced = false;
};

} // namespace lumaret::window
