// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/ScriptMemo.h"
#include "window/panes/LivePass.h"

#include <QColor>
#include <QObject>
#include <QTextCursor>

#include <optional>
#include <utility>

class QPalette;
class QPlainTextEdit;

namespace lumaret::window {

/// Shows in each pane what the other pane's selection stands for. The selection in the pane
/// the user works in tints its counterpart in the other pane; with only a caret, the word
/// under it and that word's counterpart take a lighter tint. Moving the selection or the
/// caret brings the counterpart into view; typing leaves the views to the panes' own
/// following. The panes are a LivePass's source and target, whose lines pair up one for one;
/// the engine's word map finds the counterpart within the lines the selection touches.
class CounterpartHighlight : public QObject {
    Q_OBJECT

  public:
    /// Follows both panes and the pass from now on; all three must outlive the highlight.
    CounterpartHighlight(controls::ScriptMemo &source, controls::ScriptMemo &target,
                         const LivePass &pass, QObject *parent = nullptr);

    /// The tint of a selection's counterpart, or the lighter one of the caret's word, on a
    /// pane with palette: the palette's highlight over its base, so that the pane's own text
    /// colour still reads on it, in a light theme as in a dark one.
    [[nodiscard]] static QColor tint(const QPalette &palette, bool forSelection);
    /// What a highlight tints in memo now; a null cursor when nothing.
    [[nodiscard]] static QTextCursor tinted(const QPlainTextEdit &memo);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void follow(QObject *memo);
    void followedCursorMoved();
    // Tints what the followed pane's selection or caret stands for; bringIntoView scrolls
    // the other pane to it.
    void update(bool bringIntoView);
    // The stretch of the other pane that [start, end) of the followed pane stands for, as
    // document positions; {-1, -1} when nothing.
    [[nodiscard]] std::pair<int, int> counterpartOf(int start, int end,
                                                    const LivePass::FilledScripts &scripts) const;

    controls::ScriptMemo &m_source;
    controls::ScriptMemo &m_target;
    const LivePass &m_pass;
    controls::ScriptMemo *m_followed; // the pane the user works in: the last that had the focus
    // The selection the tints were last worked out for, while neither pane changed since.
    struct Computed {
        const controls::ScriptMemo *followed;
        int start;
        int End;
        friend bool operator==(const Computed &, const Computed &) = default;
    };
    std::optional<Computed> m_computed;
    bool m_passDue = false; // the source changed and its pass has not run yet
    QTextCursor m_scrollTo; // the counterpart still to bring into view, in m_scrollIn
    controls::ScriptMemo *m_scrollIn = nullptr;
};

} // namespace lumaret::window
