// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/ScriptMemo.h"
#include "engine/convert.h"

#include <QObject>
#include <QTimer>

namespace lumaret::window {

/// How the source and the target pane show their text together: one zoom for both, one
/// wrapping for both, and the target kept level with the source, line for line and sideways.
class PaneView {
  public:
    /// Both panes must outlive the view.
    PaneView(controls::ScriptMemo &source, controls::ScriptMemo &target);

    /// Makes both panes points larger (or smaller, when negative), within the limits of the
    /// source's size; each pane moves from its own size.
    void zoom(int points);
    /// The wheel turned one notch (direction +1 up, -1 down) over either pane: with Ctrl or
    /// Alt it zooms. Returns whether the pane must not scroll as well (Ctrl).
    [[nodiscard]] bool wheel(int direction, Qt::KeyboardModifiers modifiers);
    /// The panes now show these scripts (in the fonts just set): both take the same row
    /// height, the larger of the two fonts' line spacings, so that line N stands level with
    /// line N across the splitter.
    void setScripts(engine::ScriptKind source, engine::ScriptKind target);
    /// Wraps both panes' lines at their width, or shows each line as one row.
    void setWrap(bool wrap);
    /// Scrolls the target to show at its top the line the source shows at its own, and, once
    /// the events at hand are handled, sideways to the same share of its lines' width.
    void followSourceScroll();

  private:
    // The target's first visible row that shows the line the source shows at sourceRow.
    [[nodiscard]] int targetRowFor(int sourceRow) const;
    void followSourceSideways();
    void limitTargetScroll();
    void levelRows();

    controls::ScriptMemo &m_source;
    controls::ScriptMemo &m_target;
    engine::ScriptKind m_sourceScript = engine::ScriptKind::skArabic;
    engine::ScriptKind m_targetScript = engine::ScriptKind::skArabic;
    QObject m_connections; // ends the view's connections with the view
    QTimer m_sidewaysLater;
};

} // namespace lumaret::window
