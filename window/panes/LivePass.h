// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/ScriptMemo.h"
#include "engine/convert.h"
#include "window/panes/PreparedTarget.h"

#include <QObject>

#include <future>
#include <memory>
#include <optional>

namespace lumaret::window {

/// Keeps a target pane equal to ConvertWholeText of a source pane's Text, cheaply enough to
/// run on every keystroke.
///
/// A rebuild runs the whole-text pass on Text, whose lines the memo joins with CR LF. A change
/// of the source reconverts only the lines it touched, as the document's blocks (exactly the
/// lines of Text), and replaces just those lines of the target; anything else (new scripts,
/// typing in the target, another source memo) rebuilds the whole target. A large paste that
/// replaces the whole source has its target document built on another thread while the
/// source takes the paste, and that document then replaces the target's. Wrapping changes
/// neither pass. Afterwards block i of the target is always the conversion of block i of the
/// source, which is what lets a line's report or a word's counterpart be looked up by line.
class LivePass : public QObject {
    Q_OBJECT

  public:
    /// Follows the changes of both panes from now on; both must outlive the pass.
    LivePass(controls::ScriptMemo &source, controls::ScriptMemo &target, QObject *parent = nullptr);

    /// Brings the target up to the conversion of sourceMemo (the source pane, as a rule)
    /// under the two scripts and the letter set, and puts the target's caret before its last
    /// character.
    void run(const controls::ScriptMemo &sourceMemo, engine::ScriptKind sourceScript,
             engine::ScriptKind targetScript,
             engine::LetterSet letters = engine::LetterSet::Classic, bool keepMarkup = false);

    /// The scripts and letter set the coming passes will run under, for work started ahead of
    /// a pass; each pass also takes its own as the expected ones.
    void expectScripts(engine::ScriptKind sourceScript, engine::ScriptKind targetScript,
                       engine::LetterSet letters = engine::LetterSet::Classic,
                       bool keepMarkup = false);

    /// The scripts and the letter set of a conversion.
    struct FilledScripts {
        engine::ScriptKind source;
        engine::ScriptKind target;
        engine::LetterSet letterSet;
        bool keepMarkup = false; ///< placeholders, tags and the like copied (engine/markup.h)
        friend bool operator==(const FilledScripts &, const FilledScripts &) = default;
    };
    /// What the target was last filled with: the conversion of the source under these
    /// scripts and letter set. Before the first pass, nothing.
    [[nodiscard]] const std::optional<FilledScripts> &filled() const noexcept { return m_filled; }
    /// The scripts under which each line of the target is now the conversion of the same
    /// line of the source; nothing before the first pass, while a change of the source waits
    /// for its pass, and after typing in the target.
    [[nodiscard]] std::optional<FilledScripts> currentScripts() const;

    /// Whether the target holds typing of its own since the last pass.
    [[nodiscard]] bool targetEdited() const noexcept { return m_targetEdited; }

    /// While linesReplaced of a pass that took a target built ahead (pasteComing) is
    /// delivered: the text that target was built for, in the document's line breaks; null
    /// otherwise.
    [[nodiscard]] const QString *adoptedPaste() const noexcept {
        return m_adoptedPaste.isNull() ? nullptr : &m_adoptedPaste;
    }

  signals:
    /// A paste of text (in the document's line breaks) is about to replace the whole source,
    /// and its target is being built ahead under scripts, whose text comes in converted: what
    /// follows the pass line by line may measure the lines ahead too, and use that if the pass
    /// takes the target.
    void pasteComing(const QString &text, const lumaret::window::LivePass::FilledScripts &scripts,
                     const std::shared_future<lumaret::window::TargetText> &converted);
    /// A pass replaced oldCount lines of the target from line first on with newCount
    /// freshly converted ones; the lines after them only moved. A rebuild reports all lines.
    void linesReplaced(int first, int oldCount, int newCount);
    /// The target was edited by hand after the last pass (once until the next pass).
    void targetEditedByHand();
    /// A pass replaced a target edited by hand, whose text was edited; the replacement is
    /// one undo step of the target.
    void targetEditsReplaced(const QString &edited);

  private:
    void noteSourceChange(int position, int removed, int added);
    void prepareForInsertion(int from, int to, const QString &text);
    // The prepared target when it holds the conversion of the source as it is now.
    std::unique_ptr<QTextDocument> takePrepared(const controls::ScriptMemo &sourceMemo,
                                                engine::ScriptKind sourceScript,
                                                engine::ScriptKind targetScript);
    void adoptTarget(std::unique_ptr<QTextDocument> document);
    void noteTargetChange();
    void placeTargetCaret();
    struct Replaced {
        int first;
        int oldCount;
        int newCount;
    };
    // Replaces the lines of the source's changed stretch; nothing when only a rebuild will do.
    std::optional<Replaced> patchTarget(engine::ScriptKind sourceScript,
                                        engine::ScriptKind targetScript);
    void fillWholeTarget(const controls::ScriptMemo &sourceMemo, engine::ScriptKind sourceScript,
                         engine::ScriptKind targetScript, bool undoable);

    controls::ScriptMemo &m_source;
    controls::ScriptMemo &m_target;

    // What the target holds: the conversion of the source under these scripts, except
    // for the source's changes since (m_changeStart, m_changeEnd) and typing in the target;
    // nothing after a pass over another memo.
    std::optional<FilledScripts> m_filled;
    std::optional<FilledScripts> m_expected;                    // the scripts of the coming passes
    engine::LetterSet m_letterSet = engine::LetterSet::Classic; // that of the pass running
    bool m_keepMarkup = false;                                  // that of the pass running
    int m_changeStart = -1; // first source position changed since the last pass; -1: none
    int m_changeEnd = 0;    // end of the changed stretch in the source as it is now
    int m_targetLines = 1;  // the target's lines after the last pass; an empty one has one
    bool m_targetEdited = false;
    bool m_fillingTarget = false;
    // The target for a paste that replaces the whole source, built while the paste goes in.
    std::future<PreparedTarget> m_prepared;
    QString m_preparedText; // the text m_prepared is built for
    QString m_adoptedPaste; // see adoptedPaste()
};

} // namespace lumaret::window
