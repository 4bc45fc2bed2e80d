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
    PasteSwitch(controls::TAbjMemo &source, std::function<engine::ScriptKind()> current,
                std::function<void(engine::ScriptKind)> switchTo, QObject *parent = nullptr);

    /// Puts back the script that the last switch replaced.
    void Undo();

  signals:
    void Switched(engine::ScriptKind from, engine::ScriptKind to);
    /// The source became empty: a note of the last switch has nothing left to speak of.
    void Emptied();

  private:
    void Pasted(const QString &text);

    controls::TAbjMemo &FSource;
    std::function<engine::ScriptKind()> FCurrent;
    std::function<void(engine::ScriptKind)> FSwitchTo;
    bool FWhole = false; // the last change replaced all of the source
    std::optional<engine::ScriptKind> FBefore;
};

} // namespace lumaret::window
