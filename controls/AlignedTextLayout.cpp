// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/AlignedTextLayout_p.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace lumaret::controls::detail {

AlignedTextLayout::AlignedTextLayout(QTextDocument *document) : QPlainTextDocumentLayout(document) {
    readTextOption();
}

void AlignedTextLayout::readTextOption() {
    const QTextOption option = document()->defaultTextOption();
    const Qt::Alignment horizontal = option.alignment() & Qt::AlignHorizontal_Mask;
    if (option.wrapMode() != QTextOption::NoWrap)
        m_share = 0;
    else if (horizontal & Qt::AlignRight)
        m_share = 1;
    else if (horizontal & Qt::AlignHCenter)
        m_share = 0.5;
    else
        m_share = 0;
}

void AlignedTextLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    // A new default text option reaches the layout as a change of the whole document.
    readTextOption();
    // A long line keeps its shaped glyphs once laid out: otherwise placing a caret in it,
    // finding its rectangle and painting it shape the line again up to where they look.
    // Beyond a few million characters the glyphs would hold too much memory.
    constexpr int kLongLine = 1 << 12, kLongestKept = 1 << 22;
    const QTextDocument *changed = document();
    const QTextBlock last = changed->findBlock(from + charsAdded);
    for (QTextBlock block = changed->findBlock(from); block.isValid(); block = block.next()) {
        if (block.length() > kLongLine && block.length() <= kLongestKept)
            block.layout()->setCacheEnabled(true);
        if (block == last)
            break;
    }
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
}

bool AlignedTextLayout::setRowMetrics(qreal ascent, qreal height) {
    if (ascent == m_rowAscent && height == m_rowHeight)
        return false;
    m_rowAscent = ascent;
    m_rowHeight = height;
    return true;
}

QRectF AlignedTextLayout::blockBoundingRect(const QTextBlock &block) const {
    QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block); // lays the block out
    if ((m_share == 0 && m_rowHeight <= 0) || !block.isValid() || !block.isVisible())
        return rect;
    QTextLayout *layout = block.layout();
    const qreal margin = document()->documentMargin();
    bool moved = false;
    qreal rowTop = 0;
    for (int i = 0; i < layout->lineCount(); ++i) {
        QTextLine line = layout->lineAt(i);
        QPointF position = line.position();
        if (m_share != 0) {
            // The line aligns its text within line.width(), the viewport's share; widen that
            // to the document's width by moving the line.
            const qreal width = std::max(line.width() + 2 * margin, documentSize().width());
            position.setX(margin + m_share * (width - 2 * margin - line.width()));
        }
        if (m_rowHeight > 0) {
            // On a whole pixel, as the plain layout puts lines.
            position.setY(rowTop + std::max<qreal>(0, std::round(m_rowAscent - line.ascent())));
            rowTop += std::max(m_rowHeight, position.y() - rowTop + line.height());
        }
        if (position != line.position()) {
            line.setPosition(position);
            moved = true;
        }
    }
    if (moved)
        rect = QPlainTextDocumentLayout::blockBoundingRect(block);
    if (m_rowHeight > 0) // the rows' height, not the lines': the last row's space below counts
        rect.setHeight(rowTop + (block.next().isValid() ? 0 : margin));
    return rect;
}

} // namespace lumaret::controls::detail
