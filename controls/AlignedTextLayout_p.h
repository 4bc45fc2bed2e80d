// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextDocumentLayout>

namespace lumaret::controls::detail {

// Without wrapping, the plain-text layout aligns every line within the viewport width, so a
// right-aligned (or centred) line longer than the viewport starts at a negative x and its
// far end can never be scrolled into view. This layout moves each line so that alignment
// happens within the widest line laid out so far instead; the horizontal scroll range then
// covers every line, and a right-to-left pane starts at its right edge.
//
// It can also give every row one height, with the baseline at one depth, so that the rows of
// two documents in different fonts stand level with each other.
class AlignedTextLayout : public QPlainTextDocumentLayout {
    Q_OBJECT
  public:
    explicit AlignedTextLayout(QTextDocument *document);

    QRectF blockBoundingRect(const QTextBlock &block) const override;
    /// Whether a wider document moves lines: only unwrapped lines that are not left-aligned.
    bool movesLines() const { return m_share != 0; }
    /// Rows of height, baselines ascent below their tops; a taller line keeps its height.
    /// 0 and 0: every line as high as its fonts make it. Returns whether anything changed.
    bool setRowMetrics(qreal ascent, qreal height);
    [[nodiscard]] qreal rowAscent() const { return m_rowAscent; }
    [[nodiscard]] qreal rowHeight() const { return m_rowHeight; }

  protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

  private:
    void readTextOption();

    qreal m_share = 0; // 0 for left alignment, 0.5 centred, 1 right; only when not wrapping
    qreal m_rowAscent = 0;
    qreal m_rowHeight = 0; // 0: natural heights
};

} // namespace lumaret::controls::detail
