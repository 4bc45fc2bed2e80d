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
int LastPageRow(const controls::ScriptMemo &memo) {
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
    qreal ascent;
    qreal below; // descent and leading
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

PaneView::PaneView(controls::ScriptMemo &source, controls::ScriptMemo &target)
    : m_source(source), m_target(target) {
    // The panes' rows differ when they wrap: the target may scroll further than its own last
    // page, so that it can show at its top whatever line the source shows at its own. Only
    // as far as that, though (limitTargetScroll).
    m_target.setCenterOnScroll(true);

    // A keystroke at the end of a long line widens the source's range first and moves it
    // afterwards; a pass widens the target's meanwhile. A change of range is followed once
    // things have settled, a move of the source at once (which makes the later follow
    // needless), so that the target scrolls once, not back and forth.
    m_sidewaysLater.setSingleShot(true);
    m_sidewaysLater.setInterval(0);
    QObject::connect(&m_sidewaysLater, &QTimer::timeout, &m_connections,
                     [this] { followSourceSideways(); });
    const QScrollBar *sourceBar = m_source.horizontalScrollBar();
    QScrollBar *targetBar = m_target.horizontalScrollBar();
    const auto later = [this] { m_sidewaysLater.start(); };
    QObject::connect(sourceBar, &QScrollBar::valueChanged, &m_connections, [this] {
        m_sidewaysLater.stop();
        followSourceSideways();
    });
    QObject::connect(sourceBar, &QScrollBar::rangeChanged, &m_connections, later);
    QObject::connect(targetBar, &QScrollBar::rangeChanged, &m_connections, later);
    // The target's caret must not drag its view away from the source's; only a user working
    // in the target moves it sideways.
    QObject::connect(targetBar, &QScrollBar::valueChanged, &m_connections, [this] {
        if (!m_target.hasFocus())
            followSourceSideways();
    });

    // Once the pane has set its ranges: the limit lays out the last lines, and a pane whose
    // text grows wider meanwhile would go on to set its sideways range from its old width.
    const auto limit = [this] { limitTargetScroll(); };
    QObject::connect(m_source.verticalScrollBar(), &QScrollBar::rangeChanged, &m_connections, limit,
                     Qt::QueuedConnection);
    QObject::connect(m_target.verticalScrollBar(), &QScrollBar::rangeChanged, &m_connections, limit,
                     Qt::QueuedConnection);
}

void PaneView::zoom(int points) {
    // The limits look at the source alone.
    const int size = m_source.font().pointSize();
    if (points > 0 ? size >= kLargestPoints : size <= kSmallestPoints)
        return;
    for (controls::ScriptMemo *memo : {&m_source, &m_target}) {
        QFont font = memo->font();
        font.setPointSize(font.pointSize() + points);
        memo->setFont(font);
    }
    levelRows();
    followSourceScroll();
}

bool PaneView::wheel(int direction, Qt::KeyboardModifiers modifiers) {
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        zoom(direction);
    // Ctrl with the wheel only zooms: Qt would turn a page as well, moving the text away
    // from under the pointer. Alt with the wheel zooms and scrolls as usual.
    return modifiers & Qt::ControlModifier;
}

void PaneView::setWrap(bool wrap) {
    for (controls::ScriptMemo *memo : {&m_source, &m_target}) {
        memo->setWordWrap(wrap);
        memo->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    }
}

void PaneView::setScripts(engine::ScriptKind source, engine::ScriptKind target) {
    m_sourceScript = source;
    m_targetScript = target;
    levelRows();
}

void PaneView::levelRows() {
    // Whole pixels, so that rows far down stay level too.
    const LineMetrics source = ScriptLineMetrics(m_source.font(), m_sourceScript);
    const LineMetrics target = ScriptLineMetrics(m_target.font(), m_targetScript);
    const qreal ascent = std::ceil(std::max(source.ascent, target.ascent));
    const qreal height = std::ceil(ascent + std::max(source.below, target.below));
    m_source.setRowMetrics(ascent, height);
    m_target.setRowMetrics(ascent, height);
    // Taller or shorter rows move the target's last page, while its range, counted in rows,
    // may stay as it was.
    QMetaObject::invokeMethod(
        &m_connections, [this] { limitTargetScroll(); }, Qt::QueuedConnection);
}

int PaneView::targetRowFor(int sourceRow) const {
    // Level by the text's own lines, which the two panes share one for one. Within a wrapped
    // line the target shows the same row, as far as its line has rows.
    const QTextBlock sourceTop = m_source.document()->findBlockByLineNumber(sourceRow);
    if (!sourceTop.isValid())
        return -1;
    const QTextDocument *target = m_target.document();
    const QTextBlock targetTop =
        target->findBlockByNumber(std::min(sourceTop.blockNumber(), target->blockCount() - 1));
    const int rowInLine = sourceRow - sourceTop.firstLineNumber();
    const int rows = std::max(1, targetTop.lineCount());
    return targetTop.firstLineNumber() + std::clamp(rowInLine, 0, rows - 1);
}

void PaneView::followSourceScroll() {
    const int row = targetRowFor(m_source.firstVisibleLine());
    if (row >= 0)
        m_target.scrollToLine(row);
    m_sidewaysLater.start(); // once the source has moved, if it still moves
}

void PaneView::followSourceSideways() {
    // The same share of the range: both scroll bars count from the lines' starts, the left
    // end of a left-to-right pane and the right end of a right-to-left one, so a source
    // showing its lines' starts puts the target's starts in view whatever the directions.
    const QScrollBar *from = m_source.horizontalScrollBar();
    QScrollBar *to = m_target.horizontalScrollBar();
    const int value =
        from->maximum() > 0
            ? int(std::lround(double(from->value()) * to->maximum() / from->maximum()))
            : 0;
    to->setValue(value);
}

void PaneView::limitTargetScroll() {
    // Scrolling on past the target's last page is only there for following the source to
    // its last page; beyond that the target would scroll to blank space.
    // Centring on scroll lets the target scroll until its last row stands alone at the top.
    const int furthest = std::max(0, m_target.document()->lineCount() - 1);
    const int needed =
        std::max(LastPageRow(m_target), targetRowFor(m_source.verticalScrollBar()->maximum()));
    QScrollBar *bar = m_target.verticalScrollBar();
    const int maximum = std::clamp(needed, 0, furthest);
    if (bar->maximum() != maximum)
        bar->setMaximum(maximum);
}

} // namespace lumaret::window
