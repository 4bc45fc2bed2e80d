// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/ScriptMemo.h"
#include "engine/convert.h"

#include <QObject>

#include <functional>
#include <optional>

namespace lumaret::window {

/// Switches the source script when text pasted into an empty source (or over all of it) is
/// plainly in another script than the source's: Arabic, Latin or Tifinagh, told from its
/// letters. Latin and Kavro share their letters, so one never switches to the other.
class PasteSwitch : public QObject {
    Q_OBJECT

  public:
    /// current gives the source script; switchTo selects another and converts again.
    PasteSwitch(controls::ScriptMemo &source, std::function<engine::ScriptKind()> current,
                std::function<void(engine::ScriptKind)> switchTo, QObject *parent = nullptr);

    /// Puts back the script that the last switch replaced.
    void undo();

  signals:
    void switched(engine::ScriptKind from, engine::ScriptKind to);
    /// The source became empty: a note of the last switch has nothing left to speak of.
    void emptied();

  private:
    void pasted(const QString &text);

    controls::ScriptMemo &m_source;
    std::function<engine::ScriptKind()> m_current;
    std::function<void(engine::ScriptKind)> m_switchTo;
    bool m_whole = false; // the last change replaced all of the source
    std::optional<engine::ScriptKind> m_before;
};

} // namespace lumaret::window
