// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/TAbjMemo.h"

namespace lumaret::window {

/// How the source and the target pane show their text together: one zoom for both, one
/// wrapping for both, and the target kept scrolled level with the source, line for line.
class PaneView {
  public:
    /// Both panes must outlive the view.
    PaneView(controls::TAbjMemo &source, controls::TAbjMemo &target);

    /// Makes both panes points larger (or smaller, when negative), within the limits of the
    /// source's size; each pane moves from its own size.
    void Zoom(int points);
    /// The wheel turned one notch (direction +1 up, -1 down) over either pane: with Ctrl or
    /// Alt it zooms. Returns whether the pane must not scroll as well (Ctrl).
    [[nodiscard]] bool Wheel(int direction, Qt::KeyboardModifiers modifiers);
    /// Wraps both panes' lines at their width, or shows each line as one row.
    void SetWrap(bool wrap);
    /// Scrolls the target to show at its top the line the source shows at its own.
    void FollowSourceScroll();

  private:
    controls::TAbjMemo &FSource;
    controls::TAbjMemo &FTarget;
};

} // namespace lumaret::window
