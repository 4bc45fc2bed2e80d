// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/report/CounterpartHighlight.h"

#include "controls/TextRoutines.h"
#include "engine/markup.h"
#include "engine/wordmap.h"
#include "window/panes/Utf16.h"

#include <QEvent>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace lumaret::window {

using controls::ScriptMemo;

namespace {

// Tells this highlight's extra selections from those that others set on the same pane.
constexpr int kTintProperty = QTextFormat::UserProperty + 0x51;
// A line this long takes longer to pair word for word than a keystroke may add.
constexpr int kLongLine = 1 << 16;

QColor Mix(const QColor &base, const QColor &accent, float share) {
    const auto channel = [share](float from, float to) { return from + (to - from) * share; };
    return QColor::fromRgbF(channel(base.redF(), accent.redF()),
                            channel(base.greenF(), accent.greenF()),
                            channel(base.blueF(), accent.blueF()));
}

QTextCursor Stretch(QTextDocument *document, int start, int end) {
    QTextCursor cursor(document);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    return cursor;
}

// Tints [start, end) of memo, or nothing when the stretch is empty. A tint already in place
// stays: its cursor has moved with each edit of the pane, so while typing it mostly covers
// the stretch already, and a new cursor would lay the edited line out once more.
void SetTint(ScriptMemo &memo, int start, int end, bool forSelection) {
    QList<QTextEdit::ExtraSelection> selections = memo.extraSelections();
    const auto mine = std::find_if(selections.begin(), selections.end(), [](const auto &s) {
        return s.format.hasProperty(kTintProperty);
    });
    const QColor tint = CounterpartHighlight::tint(memo.palette(), forSelection);
    if (mine == selections.end()
            ? start >= end
            : mine->cursor.selectionStart() == start && mine->cursor.selectionEnd() == end &&
                  mine->format.background().color() == tint)
        return;
    if (mine != selections.end())
        selections.erase(mine);
    if (start < end) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = Stretch(memo.document(), start, end);
        selection.format.setBackground(tint);
        selection.format.setProperty(kTintProperty, true);
        selections.append(selection);
    }
    // Qt repaints only the stretches whose selection changed.
    memo.setExtraSelections(selections);
}

// The line of the pane's scroll bar that shows position: a displayed row while wrapping.
int LineOf(const ScriptMemo &memo, int position) {
    const QTextBlock block = memo.document()->findBlock(position);
    const QTextLayout *layout = block.layout();
    int row = 0;
    if (layout && layout->lineCount() > 0)
        row = std::max(0, layout->lineForTextPosition(position - block.position()).lineNumber());
    return block.firstLineNumber() + row;
}

void ScrollIntoView(ScriptMemo &memo, const QTextCursor &range) {
    QTextCursor begin(range), end(range);
    begin.setPosition(range.selectionStart());
    end.setPosition(range.selectionEnd());
    const QRect view = memo.viewport()->rect();
    // As little as will do, so that a target kept level with the source stays close to it.
    const int rows = std::max(1, view.height() / std::max(1, memo.fontMetrics().lineSpacing()));
    const int firstLine = LineOf(memo, range.selectionStart());
    if (memo.cursorRect(begin).top() < view.top()) {
        memo.scrollToLine(firstLine);
    } else if (memo.cursorRect(end).bottom() > view.bottom()) {
        memo.scrollToLine(std::min(firstLine, LineOf(memo, range.selectionEnd()) - rows + 1));
        // Rows taller than the pane's font (a fallback font's) may need a little more.
        for (int more = 0; more < 3 && memo.cursorRect(end).bottom() > view.bottom() &&
                           memo.firstVisibleLine() < firstLine;
             ++more)
            memo.lineScroll(1);
    }

    // Across, within the stretch's first row (of its two ends, whichever lies further left
    // or right, right-to-left text included).
    const QRect first = memo.cursorRect(begin), last = memo.cursorRect(end);
    const bool oneRow = first.top() == last.top();
    const int left = oneRow ? std::min(first.left(), last.left()) : first.left();
    const int right = oneRow ? std::max(first.right(), last.right()) : first.right();
    const int margin = std::min(view.width() / 4, 4 * memo.fontMetrics().averageCharWidth());
    int shift = 0; // how far the text has to move to the left
    if (left < view.left())
        shift = left - view.left() - margin;
    else if (right > view.right())
        shift = std::min(right - view.right() + margin, left - view.left());
    if (shift != 0) {
        // A right-to-left pane counts its scroll bar from the right edge of the text.
        QScrollBar *bar = memo.horizontalScrollBar();
        bar->setValue(bar->value() + (memo.isRightToLeft() ? -shift : shift));
    }
}

} // namespace

CounterpartHighlight::CounterpartHighlight(ScriptMemo &source, ScriptMemo &target,
                                           const LivePass &pass, QObject *parent)
    : QObject(parent), m_source(source), m_target(target), m_pass(pass), m_followed(&source) {
    for (ScriptMemo *memo : {&m_source, &m_target}) {
        connect(memo, &ScriptMemo::entered, this, &CounterpartHighlight::follow);
        connect(memo, &QPlainTextEdit::cursorPositionChanged, this, [this, memo] {
            if (memo == m_followed)
                followedCursorMoved();
        });
        connect(memo, &QPlainTextEdit::selectionChanged, this, [this, memo] {
            if (memo == m_followed)
                followedCursorMoved();
        });
        memo->installEventFilter(this);
        // After an edit the same selection may stand for something else.
        connect(memo->document(), &QTextDocument::contentsChange, this,
                [this] { m_computed.reset(); });
    }
    // An edit of the source moves its caret before its pass brings the target up to date;
    // the tints wait for the pass rather than vanish and come back within one keystroke.
    connect(m_source.document(), &QTextDocument::contentsChange, this,
            [this] { m_passDue = true; });
    // Typing leaves the views to the panes' own following of each other.
    connect(&m_pass, &LivePass::linesReplaced, this, [this] {
        m_passDue = false;
        update(false);
    });
}

QColor CounterpartHighlight::tint(const QPalette &palette, bool forSelection) {
    return Mix(palette.color(QPalette::Active, QPalette::Base),
               palette.color(QPalette::Active, QPalette::Highlight), forSelection ? 0.45f : 0.2f);
}

QTextCursor CounterpartHighlight::tinted(const QPlainTextEdit &memo) {
    for (const QTextEdit::ExtraSelection &selection : memo.extraSelections())
        if (selection.format.hasProperty(kTintProperty))
            return selection.cursor;
    return {};
}

bool CounterpartHighlight::eventFilter(QObject *watched, QEvent *event) {
    // A new theme gives new tints.
    if (event->type() == QEvent::PaletteChange && (watched == &m_source || watched == &m_target))
        update(false);
    return QObject::eventFilter(watched, event);
}

void CounterpartHighlight::follow(QObject *memo) {
    if (memo == m_followed)
        return;
    m_followed = memo == &m_target ? &m_target : &m_source;
    update(true);
}

void CounterpartHighlight::followedCursorMoved() {
    // A move often reports both the caret and the selection; once is enough.
    const QTextCursor cursor = m_followed->textCursor();
    if (m_computed == Computed{m_followed, cursor.selectionStart(), cursor.selectionEnd()})
        return;
    update(true);
}

void CounterpartHighlight::update(bool bringIntoView) {
    if (m_passDue)
        return;
    ScriptMemo &other = m_followed == &m_source ? m_target : m_source;
    const QTextCursor cursor = m_followed->textCursor();
    const bool caretOnly = !cursor.hasSelection();
    m_computed = Computed{m_followed, cursor.selectionStart(), cursor.selectionEnd()};
    std::pair own(-1, -1), counterpart(-1, -1);
    if (const std::optional<LivePass::FilledScripts> scripts = m_pass.currentScripts()) {
        int start = cursor.selectionStart(), end = cursor.selectionEnd();
        if (caretOnly) {
            const QTextBlock block = cursor.block();
            const QString line = controls::FromDocumentCharacters(block.text());
            const engine::TextSpan word =
                engine::WordAt(Utf16(line), static_cast<std::size_t>(cursor.positionInBlock()));
            start = block.position() + static_cast<int>(word.Begin);
            end = block.position() + static_cast<int>(word.End);
            own = {start, end};
        }
        // Typing into a very long line takes the tints away, and moving the caret brings them
        // back: Qt works out a tint's shape across its whole line whenever it paints that
        // line, which is on every keystroke, and pairing the words costs about one conversion
        // of the line on top of the keystroke's own pass.
        if (!bringIntoView && m_followed->document()->findBlock(start).length() > kLongLine) {
            SetTint(*m_followed, -1, -1, false);
            SetTint(other, -1, -1, false);
            return;
        }
        if (start < end)
            counterpart = counterpartOf(start, end, *scripts);
    }
    SetTint(*m_followed, own.first, own.second, false);
    SetTint(other, counterpart.first, counterpart.second, !caretOnly);
    if (!bringIntoView || counterpart.first >= counterpart.second)
        return;
    // Once the pane has laid out what just changed: a line that a pass replaced may still
    // move, and a right-to-left pane's scroll range still grow, when its width follows it.
    const bool queued = !m_scrollTo.isNull();
    m_scrollTo = Stretch(other.document(), counterpart.first, counterpart.second);
    m_scrollIn = &other;
    if (!queued)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_scrollTo.hasSelection())
                    ScrollIntoView(*m_scrollIn, m_scrollTo);
                m_scrollTo = QTextCursor();
            },
            Qt::QueuedConnection);
}

std::pair<int, int>
CounterpartHighlight::counterpartOf(int start, int end,
                                    const LivePass::FilledScripts &scripts) const {
    const bool fromSource = m_followed == &m_source;
    const QTextDocument *followed = m_followed->document();
    const QTextBlock first = followed->findBlock(start), last = followed->findBlock(end);
    const auto convert = [scripts](std::u16string_view piece) {
        return scripts.keepMarkup
                   ? engine::ConvertLineKeepingMarkup(piece, scripts.source, scripts.target,
                                                      scripts.letterSet)
                   : engine::ConvertLine(piece, scripts.source, scripts.target, scripts.letterSet);
    };
    // Line i of one pane is line i of the other; only the lines where the stretch begins
    // and ends need their words paired, those between are whole lines.
    const auto mapped = [&](const QTextBlock &block, engine::TextSpan span) {
        const QTextBlock sourceLine = m_source.document()->findBlockByNumber(block.blockNumber());
        const QTextBlock targetLine = m_target.document()->findBlockByNumber(block.blockNumber());
        if (!sourceLine.isValid() || !targetLine.isValid())
            return std::pair(-1, -1);
        const QString sourceText = controls::FromDocumentCharacters(sourceLine.text());
        const QString targetText = controls::FromDocumentCharacters(targetLine.text());
        const engine::WordMap map(Utf16(sourceText), Utf16(targetText), convert);
        const engine::TextSpan got = fromSource ? map.ToConverted(span) : map.ToSource(span);
        const int at = (fromSource ? targetLine : sourceLine).position();
        return std::pair(at + static_cast<int>(got.Begin), at + static_cast<int>(got.End));
    };
    const auto offset = [](const QTextBlock &block, int position) {
        return static_cast<std::size_t>(position - block.position());
    };
    int counterpartStart = 0, counterpartEnd = 0;
    if (first == last) {
        std::tie(counterpartStart, counterpartEnd) =
            mapped(first, {offset(first, start), offset(first, end)});
    } else {
        counterpartStart =
            mapped(first, {offset(first, start), static_cast<std::size_t>(first.length() - 1)})
                .first;
        counterpartEnd = mapped(last, {0, offset(last, end)}).second;
    }
    if (counterpartStart < 0 || counterpartEnd <= counterpartStart)
        return {-1, -1};
    return {counterpartStart, counterpartEnd};
}

} // namespace lumaret::window
