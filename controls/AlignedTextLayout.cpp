// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/AlignedTextLayout_p.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace lumaret::controls::detail {

AlignedTextLayout::AlignedTextLayout(QTextDocument *document) : QPlainTextDocumentLayout(document) {
    ReadTextOption();
}

void AlignedTextLayout::ReadTextOption() {
    const QTextOption option = document()->defaultTextOption();
    const Qt::Alignment horizontal = option.alignment() & Qt::AlignHorizontal_Mask;
    if (option.wrapMode() != QTextOption::NoWrap)
        FShare = 0;
    else if (horizontal & Qt::AlignRight)
        FShare = 1;
    else if (horizontal & Qt::AlignHCenter)
        FShare = 0.5;
    else
        FShare = 0;
}

void AlignedTextLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    // A new default text option reaches the layout as a change of the whole document.
    ReadTextOption();
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
}

QRectF AlignedTextLayout::blockBoundingRect(const QTextBlock &block) const {
    QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block); // lays the block out
    if (FShare == 0 || !block.isValid())
        return rect;
    QTextLayout *layout = block.layout();
    const qreal margin = document()->documentMargin();
    bool moved = false;
    for (int i = 0; i < layout->lineCount(); ++i) {
        QTextLine line = layout->lineAt(i);
        // The line aligns its text within line.width(), the viewport's share; widen that to
        // the document's width by moving the line.
        const qreal width = std::max(line.width() + 2 * margin, documentSize().width());
        const qreal x = margin + FShare * (width - 2 * margin - line.width());
        if (line.x() != x) {
            line.setPosition(QPointF(x, line.y()));
            moved = true;
        }
    }
    return moved ? QPlainTextDocumentLayout::blockBoundingRect(block) : rect;
}

} // namespace lumaret::controls::detail
