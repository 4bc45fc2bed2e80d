// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSplitter;

namespace lumaret::window {

/// Keeps the share of the width that the user last gave the first of a splitter's two panes,
/// so that the panes keep their proportions through every resize of the window, within
/// their minimum widths.
class PaneShare : public QObject {
    Q_OBJECT

  public:
    /// Starts from the share of widths first and second; the splitter must outlive this.
    PaneShare(QSplitter &splitter, int first, int second);

    /// The first pane's share of the two panes' width, from 0 to 1.
    [[nodiscard]] double share() const noexcept { return m_share; }
    /// Takes share (between 0 and 1) as the user's and gives it to the panes.
    void setShare(double share);
    /// Gives the panes the share again, after the splitter was resized.
    void restore();

  private:
    void record();

    QSplitter &m_splitter;
    double m_share = 0.5;
};

} // namespace lumaret::window
