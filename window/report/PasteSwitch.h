// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/ScriptMemo.h"
#include "engine/convert.h"
#include "engine/detect.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string_view>

namespace lumaret::window {

/// The letters of text, counted as engine::LetterCount::Add counts them; a long text in
/// pieces on several threads.
[[nodiscard]] engine::LetterCount CountLetters(std::u16string_view text);

/// Switches the source script when text pasted into an empty source (or over all of it), or a
/// file opened into it, is plainly in another script than the source's: Arabic, Latin or
/// Tifinagh, told from its letters. Latin and Kavro share their letters, so one never
/// switches to the other.
class PasteSwitch : public QObject {
    Q_OBJECT

  public:
    /// current gives the source script; switchTo selects another and converts again.
    PasteSwitch(controls::ScriptMemo &source, std::function<engine::ScriptKind()> current,
                std::function<void(engine::ScriptKind)> switchTo, QObject *parent = nullptr);

    /// Puts back the script that the last switch replaced.
    void undo();
    /// A file's text is about to replace the whole source: the script switches now, before
    /// the text is converted, and `switched` comes once the text stands in the source.
    void followOpening(const QString &text);
    void followOpened();

    enum class Cause { Paste, Opening };

  signals:
    void switched(engine::ScriptKind from, engine::ScriptKind to, Cause cause);
    /// The source was edited after a switch: its note has had its moment.
    void outdated();

  private:
    void pasted(const QString &text);
    /// The script that text is plainly in, when the source should switch to it.
    [[nodiscard]] std::optional<engine::ScriptKind> otherScriptOf(const QString &text) const;

    controls::ScriptMemo &m_source;
    std::function<engine::ScriptKind()> m_current;
    std::function<void(engine::ScriptKind)> m_switchTo;
    bool m_whole = false; // the last change replaced all of the source
    std::optional<engine::ScriptKind> m_before;
    std::optional<engine::ScriptKind> m_openedInto; // the switch made for a file being opened
    bool m_noted = false; // a switch has been reported since the last edit
};

} // namespace lumaret::window
