// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/panes/PaneView.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace lumaret::window {

namespace {

constexpr int kSmallestPoints = 8;
constexpr int kLargestPoints = 48;

// The first row from which memo shows its last row at the bottom of its viewport: how far
// it scrolls on its own without showing blank space below its text.
int LastPageRow(const controls::TAbjMemo &memo) {
    const QTextDocument *document = memo.document();
    const QAbstractTextDocumentLayout *layout = document->documentLayout();
    const qreal visible = memo.viewport()->height() - document->documentMargin() - 1;
    qreal height = 0;
    int rows = 0;
    for (QTextBlock block = document->lastBlock(); block.isValid(); block = block.previous()) {
        const QRectF bounds = layout->blockBoundingRect(block); // lays the block out
        const QTextLayout *lines = block.layout();
        if (height + bounds.height() <= visible) {
            height += bounds.height();
            rows += std::max(1, lines->lineCount());
            continue;
        }
        // Of a block taller than what is left, the rows that still fit, from its end.
        for (int i = lines->lineCount() - 1; i >= 0; --i) {
            if (bounds.height() - lines->lineAt(i).y() > visible - height)
                break;
            ++rows;
        }
        break;
    }
    return std::max(0, document->lineCount() - rows);
}

// The height of a line of script in font, from the fonts that really draw the script, and
// how far its baseline lies below its top.
struct LineMetrics {
    qreal Ascent;
    qreal Below; // descent and leading
};

LineMetrics ScriptLineMetrics(const QFont &font, engine::ScriptKind script) {
    // Letters that reach high and low in each script, marks and dots included.
    const QString sample = script == engine::ScriptKind::skArabic ? QStringLiteral("أبپجگئ")
                           : script == engine::ScriptKind::skTifinagh ? QStringLiteral("ⴰⵣⵓⵍⵯ")
                                                                      : QStringLiteral("ÉḍgjʷÏ");
    QTextLayout layout(sample, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true); // as the panes lay their lines out
    layout.endLayout();
    return {line.ascent(), line.height() - line.ascent()};
}

} // namespace

PaneView::PaneView(controls::TAbjMemo &source, controls::TAbjMemo &target)
    : FSource(source), FTarget(target) {
    // The panes' rows differ when they wrap: the target may scroll further than its own last
    // page, so that it can show at its top whatever line the source shows at its own. Only
    // as far as that, though (LimitTargetScroll).
    FTarget.setCenterOnScroll(true);

    // A keystroke at the end of a long line widens the source's range first and moves it
    // afterwards; a pass widens the target's meanwhile. A change of range is followed once
    // things have settled, a move of the source at once (which makes the later follow
    // needless), so that the target scrolls once, not back and forth.
    FSidewaysLater.setSingleShot(true);
    FSidewaysLater.setInterval(0);
    QObject::connect(&FSidewaysLater, &QTimer::timeout, &FConnections,
                     [this] { FollowSourceSideways(); });
    const QScrollBar *sourceBar = FSource.horizontalScrollBar();
    QScrollBar *targetBar = FTarget.horizontalScrollBar();
    const auto later = [this] { FSidewaysLater.start(); };
    QObject::connect(sourceBar, &QScrollBar::valueChanged, &FConnections, [this] {
        FSidewaysLater.stop();
        FollowSourceSideways();
    });
    QObject::connect(sourceBar, &QScrollBar::rangeChanged, &FConnections, later);
    QObject::connect(targetBar, &QScrollBar::rangeChanged, &FConnections, later);
    // The target's caret must not drag its view away from the source's; only a user working
    // in the target moves it sideways.
    QObject::connect(targetBar, &QScrollBar::valueChanged, &FConnections, [this] {
        if (!FTarget.hasFocus())
            FollowSourceSideways();
    });

    // Once the pane has set its ranges: the limit lays out the last lines, and a pane whose
    // text grows wider meanwhile would go on to set its sideways range from its old width.
    const auto limit = [this] { LimitTargetScroll(); };
    QObject::connect(FSource.verticalScrollBar(), &QScrollBar::rangeChanged, &FConnections, limit,
                     Qt::QueuedConnection);
    QObject::connect(FTarget.verticalScrollBar(), &QScrollBar::rangeChanged, &FConnections, limit,
                     Qt::QueuedConnection);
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
    LevelRows();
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

void PaneView::SetScripts(engine::ScriptKind source, engine::ScriptKind target) {
    FSourceScript = source;
    FTargetScript = target;
    LevelRows();
}

void PaneView::LevelRows() {
    // Whole pixels, so that rows far down stay level too.
    const LineMetrics source = ScriptLineMetrics(FSource.font(), FSourceScript);
    const LineMetrics target = ScriptLineMetrics(FTarget.font(), FTargetScript);
    const qreal ascent = std::ceil(std::max(source.Ascent, target.Ascent));
    const qreal height = std::ceil(ascent + std::max(source.Below, target.Below));
    FSource.SetRowMetrics(ascent, height);
    FTarget.SetRowMetrics(ascent, height);
    // Taller or shorter rows move the target's last page, while its range, counted in rows,
    // may stay as it was.
    QMetaObject::invokeMethod(
        &FConnections, [this] { LimitTargetScroll(); }, Qt::QueuedConnection);
}

int PaneView::TargetRowFor(int sourceRow) const {
    // Level by the text's own lines, which the two panes share one for one. Within a wrapped
    // line the target shows the same row, as far as its line has rows.
    const QTextBlock sourceTop = FSource.document()->findBlockByLineNumber(sourceRow);
    if (!sourceTop.isValid())
        return -1;
    const QTextDocument *target = FTarget.document();
    const QTextBlock targetTop =
        target->findBlockByNumber(std::min(sourceTop.blockNumber(), target->blockCount() - 1));
    const int rowInLine = sourceRow - sourceTop.firstLineNumber();
    const int rows = std::max(1, targetTop.lineCount());
    return targetTop.firstLineNumber() + std::clamp(rowInLine, 0, rows - 1);
}

void PaneView::FollowSourceScroll() {
    const int row = TargetRowFor(FSource.FirstVisibleLine());
    if (row >= 0)
        FTarget.ScrollToLine(row);
    FSidewaysLater.start(); // once the source has moved, if it still moves
}

void PaneView::FollowSourceSideways() {
    // The same share of the range: both scroll bars count from the lines' starts, the left
    // end of a left-to-right pane and the right end of a right-to-left one, so a source
    // showing its lines' starts puts the target's starts in view whatever the directions.
    const QScrollBar *from = FSource.horizontalScrollBar();
    QScrollBar *to = FTarget.horizontalScrollBar();
    const int value =
        from->maximum() > 0
            ? int(std::lround(double(from->value()) * to->maximum() / from->maximum()))
            : 0;
    to->setValue(value);
}

void PaneView::LimitTargetScroll() {
    // Scrolling on past the target's last page is only there for following the source to
    // its last page; beyond that the target would scroll to blank space.
    // Centring on scroll lets the target scroll until its last row stands alone at the top.
    const int furthest = std::max(0, FTarget.document()->lineCount() - 1);
    const int needed =
        std::max(LastPageRow(FTarget), TargetRowFor(FSource.verticalScrollBar()->maximum()));
    QScrollBar *bar = FTarget.verticalScrollBar();
    const int maximum = std::clamp(needed, 0, furthest);
    if (bar->maximum() != maximum)
        bar->setMaximum(maximum);
}

} // namespace lumaret::window
