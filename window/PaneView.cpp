// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/PaneView.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace lumaret::window {

namespace {

constexpr int kSmallestPoints = 8;
constexpr int kLargestPoints = 48;

} // namespace

PaneView::PaneView(controls::TAbjMemo &source, controls::TAbjMemo &target)
    : FSource(source), FTarget(target) {
    // The panes' lines differ in height: the target may scroll its last line to the top,
    // so that it can show at its top whatever line the source shows at its own.
    FTarget.setCenterOnScroll(true);
}

void PaneView::Zoom(int points) {
    // The limits look at the source alone.
    const int size = FSource.font().pointSize();
    if (points > 0 ? size >= kLargestPoints : size <= kSmallestPoints)
        return;
    for (controls::TAbjMemo *memo : {&FSource, &FTarget}) {
        QFont font = memo->font();
        font.setPointSize(font.pointSize() + points);
        memo->setFont(font);
    }
    FollowSourceScroll();
}

bool PaneView::Wheel(int direction, Qt::KeyboardModifiers modifiers) {
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        Zoom(direction);
    // Ctrl with the wheel only zooms: Qt would turn a page as well, moving the text away
    // from under the pointer. Alt with the wheel zooms and scrolls as usual.
    return modifiers & Qt::ControlModifier;
}

void PaneView::SetWrap(bool wrap) {
    for (controls::TAbjMemo *memo : {&FSource, &FTarget}) {
        memo->SetWordWrap(wrap);
        memo->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    }
}

void PaneView::FollowSourceScroll() {
    // Level by the text's own lines, which the two panes share one for one. Within a wrapped
    // line the target shows the same row, as far as its line has rows.
    const int sourceRow = FSource.FirstVisibleLine();
    const QTextBlock sourceTop = FSource.document()->findBlockByLineNumber(sourceRow);
    if (!sourceTop.isValid())
        return;
    const QTextDocument *target = FTarget.document();
    const QTextBlock targetTop =
        target->findBlockByNumber(std::min(sourceTop.blockNumber(), target->blockCount() - 1));
    const int rowInLine = sourceRow - sourceTop.firstLineNumber();
    const int rows = std::max(1, targetTop.lineCount());
    FTarget.ScrollToLine(targetTop.firstLineNumber() + std::clamp(rowInLine, 0, rows - 1));
}

} // namespace lumaret::window
