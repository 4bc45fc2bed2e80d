// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/report/LossReport.h"

#include "controls/TextRoutines.h"
#include "engine/markup.h"
#include "window/panes/LivePass.h"
#include "window/panes/Utf16.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <tuple>
#include <utility>

namespace lumaret::window {

namespace {

// Marks this report sets carry this property, so that other marks on the pane stay.
constexpr int kLossMark = QTextFormat::UserProperty + 13;
constexpr int kShownCharacters = 5;
// A line longer than this gets the marks of its stretch in view only: every mark on a line
// costs the pane a walk along the line's layout, both to place it and to paint it.
constexpr int kLongLine = 1 << 12;

// The character isolated, so that an Arabic letter keeps its count on its right in a line
// that reads from left to right.
QString CharacterText(char32_t c) {
    return QChar(0x2068) + QString::fromUcs4(&c, 1) + QChar(0x2069);
}

// Selects the first cursor after `last` in `places` (in the order of the text), or the first.
bool SelectAfter(controls::ScriptMemo &memo, const std::vector<QTextCursor> &places,
                 QTextCursor &last) {
    if (places.empty())
        return false;
    auto next = places.begin();
    if (!last.isNull())
        next = std::find_if(places.begin(), places.end(), [&](const QTextCursor &c) {
            return c.selectionStart() > last.selectionStart();
        });
    if (next == places.end())
        next = places.begin();
    last = *next;
    memo.setTextCursor(*next);
    memo.ensureCursorVisible();
    return true;
}

} // namespace

LossReport::LossReport(LivePass &pass, controls::ScriptMemo &source, controls::ScriptMemo &target,
                       QObject *parent)
    : QObject(parent), m_pass(pass), m_source(source), m_target(target) {
    connect(&m_pass, &LivePass::linesReplaced, this, &LossReport::replace);
    connect(&m_pass, &LivePass::pasteComing, this,
            [this](const QString &text, const LivePass::FilledScripts &scripts,
                   const std::shared_future<TargetText> &converted) {
                m_ahead.start(text, scripts, &LossReport::measureAhead, converted);
            });
    // The pane gets the marks of the lines in view and around them only: it looks at every
    // mark it holds whenever it paints or the marks change. They are set once the event at
    // hand is done: a pass may run inside an edit of the source, whose document must not
    // gain or lose cursors until the edit is finished.
    m_marksLater.setSingleShot(true);
    m_marksLater.setInterval(0);
    connect(&m_marksLater, &QTimer::timeout, this, &LossReport::showMarks);
    connect(m_source.verticalScrollBar(), &QScrollBar::valueChanged, &m_marksLater,
            qOverload<>(&QTimer::start));
    connect(m_source.horizontalScrollBar(), &QScrollBar::valueChanged, &m_marksLater,
            qOverload<>(&QTimer::start));
}

std::vector<int> LossReport::linesNotReturning() const {
    std::vector<int> lines;
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i] && !m_lines[i]->returns)
            lines.push_back(static_cast<int>(i));
    return lines;
}

QString LossReport::lossText() const {
    if (m_lost == 0)
        return tr("All converted");
    std::vector<std::pair<char32_t, int>> counts(m_byCharacter.begin(), m_byCharacter.end());
    std::stable_sort(counts.begin(), counts.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    QStringList parts;
    for (std::size_t i = 0; i < counts.size() && i < kShownCharacters; ++i)
        parts << CharacterText(counts[i].first) + QStringLiteral(" \u00D7") +
                     QString::number(counts[i].second);
    if (counts.size() > kShownCharacters)
        parts << QStringLiteral("\u2026");
    const QString count = m_lost == 1 ? tr("1 character not converted: ")
                                      : tr("%1 characters not converted: ").arg(m_lost);
    return count + parts.join(QStringLiteral(", "));
}

QString LossReport::roundTripText() const {
    if (m_notReturning == 0)
        return tr("Converts back exactly");
    const auto first = std::find_if(m_lines.begin(), m_lines.end(),
                                    [](const LinePtr &l) { return l && !l->returns; });
    const int line = static_cast<int>(first - m_lines.begin()) + 1;
    if (m_notReturning == 1)
        return tr("Does not convert back: line %1").arg(line);
    return tr("Does not convert back: line %1 and %2 more").arg(line).arg(m_notReturning - 1);
}

QTextCharFormat LossReport::markFormat() const {
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    // Red that stands out from the pane's background, light or dark.
    const bool dark = m_source.palette().color(QPalette::Base).lightnessF() < 0.5;
    format.setUnderlineColor(dark ? QColor(255, 110, 110) : QColor(204, 0, 0));
    format.setProperty(kLossMark, true);
    return format;
}

std::pair<int, int> LossReport::visibleStretch(const QTextBlock &block) const {
    const QTextLayout *layout = block.layout();
    const int length = block.length() - 1;
    if (!layout || layout->lineCount() == 0)
        return {0, length};
    const QWidget *view = m_source.viewport();
    const int start = block.position();
    const auto offsetAt = [&](QPoint point) {
        return std::clamp(m_source.cursorForPosition(point).position() - start, 0, length);
    };
    if (layout->lineCount() > 1) {
        // Wrapped: the rows in view, and as many again above and below them. Each row holds
        // a stretch of the text of its own, whatever the directions within it.
        const int top = offsetAt(QPoint(0, 0)),
                  bottom = offsetAt(QPoint(view->width(), view->height()));
        const QTextLine first = layout->lineForTextPosition(top);
        const QTextLine last = layout->lineForTextPosition(bottom);
        const int from = first.isValid() ? first.textStart() : 0;
        const int to = last.isValid() ? last.textStart() + last.textLength() : length;
        const int margin = std::max(to - from, 1);
        return {std::max(from - margin, 0), std::min(to + margin, length)};
    }
    // One row across: the characters at the view's two edges, widened by more characters
    // than fit across it twice over (no glyph is narrower than a pixel), which also covers
    // what a run of the other direction brings in from beyond either edge.
    const QRect row = m_source.cursorRect(QTextCursor(block));
    const int y = row.center().y();
    const int left = offsetAt(QPoint(0, y)), right = offsetAt(QPoint(view->width(), y));
    const int margin = 2 * std::max(view->width(), 1) + 2;
    return {std::max(std::min(left, right) - margin, 0),
            std::min(std::max(left, right) + margin, length)};
}

void LossReport::appendMarks(int from, int to, QList<QTextEdit::ExtraSelection> &marks,
                             bool inView) const {
    const QTextCharFormat format = markFormat();
    QTextBlock block = m_source.document()->findBlockByNumber(from);
    for (int i = from; i <= to && block.isValid(); ++i, block = block.next()) {
        const LineLosses *line = m_lines[static_cast<std::size_t>(i)].get();
        if (!line)
            continue;
        auto [first, last] = std::pair{0, block.length()};
        if (inView && block.length() > kLongLine)
            std::tie(first, last) = visibleStretch(block);
        const auto begin = std::lower_bound(line->offsets.begin(), line->offsets.end(), first);
        for (auto k = static_cast<std::size_t>(begin - line->offsets.begin());
             k < line->offsets.size() && line->offsets[k] < last; ++k) {
            const int width = line->characters[k] > 0xFFFF ? 2 : 1;
            // Between an edit and the pass that follows it a line may be shorter than it was.
            if (line->offsets[k] + width > block.length() - 1)
                break;
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + line->offsets[k]);
            cursor.setPosition(block.position() + line->offsets[k] + width,
                               QTextCursor::KeepAnchor);
            marks.append({cursor, format});
        }
    }
}

QList<QTextEdit::ExtraSelection> LossReport::marks() const {
    QList<QTextEdit::ExtraSelection> marks;
    appendMarks(0, static_cast<int>(m_lines.size()) - 1, marks);
    return marks;
}

void LossReport::selectNextLoss() {
    std::vector<QTextCursor> places;
    for (const auto &mark : marks())
        places.push_back(mark.cursor);
    SelectAfter(m_source, places, m_lastLoss);
}

void LossReport::selectNextNotReturning() {
    std::vector<QTextCursor> lines;
    const QTextDocument *document = m_source.document();
    for (const int i : linesNotReturning()) {
        const QTextBlock block = document->findBlockByNumber(i);
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        lines.push_back(cursor);
    }
    SelectAfter(m_source, lines, m_lastLine);
}

std::unique_ptr<LossReport::Blocks> LossReport::readBlocks() const {
    auto blocks = std::make_unique<Blocks>();
    blocks->source = ReadBlockTexts(*m_source.document());
    blocks->target = ReadBlockTexts(*m_target.document());
    if (!blocks->source || !blocks->target)
        return nullptr;
    return blocks;
}

LossReport::LinePtr LossReport::lossesOf(QStringView line, int number,
                                         const LivePass::FilledScripts &scripts) {
    const QString text = controls::FromDocumentCharacters(line.toString());
    const std::u16string_view units = Utf16(text);
    thread_local std::vector<engine::LossPlace> losses;
    losses.clear();
    (scripts.keepMarkup ? engine::AppendLineLossesKeepingMarkup : engine::AppendLineLosses)(
        units, scripts.source, scripts.target, scripts.letterSet, static_cast<std::size_t>(number),
        losses);
    if (losses.empty())
        return nullptr;
    auto lost = std::make_unique<LineLosses>();
    // Columns count characters; the pane counts code units.
    std::size_t unit = 0, column = 0;
    for (const auto &loss : losses) {
        for (; column < loss.column && unit < units.size(); ++column)
            unit += QChar::isHighSurrogate(units[unit]) && unit + 1 < units.size() ? 2 : 1;
        lost->characters.push_back(loss.character);
        lost->offsets.push_back(static_cast<int>(unit));
    }
    return lost;
}

void LossReport::checkReturn(LinePtr &line, QStringView source, QStringView target,
                             const LivePass::FilledScripts &scripts) {
    const QString back = controls::FromDocumentCharacters(target.toString());
    const std::u16string converted =
        scripts.keepMarkup
            ? engine::ConvertLineKeepingMarkup(Utf16(back), scripts.target, scripts.source,
                                               scripts.letterSet)
            : engine::ConvertLine(Utf16(back), scripts.target, scripts.source, scripts.letterSet);
    if (converted == Utf16(controls::FromDocumentCharacters(source.toString())))
        return;
    if (!line)
        line = std::make_unique<LineLosses>();
    line->returns = false;
}

LossReport::LinePtr LossReport::measure(int number, const Blocks *blocks) const {
    const auto &filled = m_pass.filled();
    if (!filled)
        return nullptr;
    const auto at = static_cast<std::size_t>(number);
    if (blocks) {
        if (at >= blocks->source->lines.size())
            return nullptr;
        LinePtr line = lossesOf(blocks->source->lines[at], number, *filled);
        if (at < blocks->target->lines.size())
            checkReturn(line, blocks->source->lines[at], blocks->target->lines[at], *filled);
        return line;
    }
    const QTextBlock block = m_source.document()->findBlockByNumber(number);
    if (!block.isValid())
        return nullptr;
    const QString text = block.text();
    LinePtr line = lossesOf(text, number, *filled);
    const QTextBlock converted = m_target.document()->findBlockByNumber(number);
    if (converted.isValid())
        checkReturn(line, text, converted.text(), *filled);
    return line;
}

LossReport::LinePtr LossReport::measureAhead(QStringView source, QStringView target, int number,
                                             const LivePass::FilledScripts &scripts) {
    LinePtr line = lossesOf(source, number, scripts);
    checkReturn(line, source, target, scripts);
    return line;
}

bool LossReport::replaceWithLinesAhead() {
    const std::unique_ptr<MeasuredAhead<LinePtr>::Lines> ahead = m_ahead.take(m_pass);
    if (!ahead || static_cast<int>(ahead->measured.size()) != m_source.document()->blockCount())
        return false;
    m_lines = std::move(ahead->measured);
    m_byCharacter.clear();
    m_lost = 0;
    m_notReturning = 0;
    for (const LinePtr &line : m_lines)
        count(line.get(), +1);
    return true;
}

void LossReport::count(const LineLosses *line, int sign) {
    if (!line)
        return;
    for (const char32_t c : line->characters) {
        int &count = m_byCharacter[c];
        count += sign;
        if (count == 0)
            m_byCharacter.erase(c);
    }
    m_lost += sign * static_cast<int>(line->characters.size());
    m_notReturning += line->returns ? 0 : sign;
}

void LossReport::replace(int first, int oldCount, int newCount) {
    if (replaceWithLinesAhead()) {
        m_marksLater.start();
        emit changed();
        return;
    }
    const int blocks = m_source.document()->blockCount();
    const bool whole = first < 0 || oldCount < 0 ||
                       static_cast<std::size_t>(first + oldCount) > m_lines.size() ||
                       static_cast<int>(m_lines.size()) - oldCount + newCount != blocks;
    if (whole) {
        m_lines.clear();
        m_byCharacter.clear();
        m_lost = 0;
        m_notReturning = 0;
        first = 0;
        oldCount = 0;
        newCount = blocks;
    }
    // A change of many lines reads the texts of all at once, and measures them on threads.
    const std::unique_ptr<Blocks> read = whole || newCount > blocks / 4 ? readBlocks() : nullptr;
    std::vector<LinePtr> fresh(static_cast<std::size_t>(newCount));
    const auto measureStretch = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            fresh[static_cast<std::size_t>(i)] = measure(first + i, read.get());
    };
    if (read)
        MeasureLines(newCount, measureStretch);
    else
        measureStretch(0, newCount);
    // Lines measured anew in place; only the difference in number moves the rest.
    const int kept = std::min(oldCount, newCount);
    for (int i = 0; i < kept; ++i) {
        LinePtr &line = m_lines[static_cast<std::size_t>(first + i)];
        count(line.get(), -1);
        line = std::move(fresh[static_cast<std::size_t>(i)]);
        count(line.get(), +1);
    }
    const auto at = m_lines.begin() + first + kept;
    if (oldCount > kept) {
        for (auto it = at; it != at + (oldCount - kept); ++it)
            count(it->get(), -1);
        m_lines.erase(at, at + (oldCount - kept));
    } else if (newCount > kept) {
        for (auto it = fresh.begin() + kept; it != fresh.end(); ++it)
            count(it->get(), +1);
        m_lines.insert(at, std::make_move_iterator(fresh.begin() + kept),
                       std::make_move_iterator(fresh.end()));
    }
    m_marksLater.start();
    emit changed();
}

void LossReport::showMarks() {
    // The lines in view, and as many again before and after them.
    const QWidget *view = m_source.viewport();
    const int top = m_source.cursorForPosition(QPoint(0, 0)).blockNumber();
    const int bottom =
        m_source.cursorForPosition(QPoint(view->width(), view->height())).blockNumber();
    const int margin = std::max(bottom - top, 1);
    const int from = std::max(top - margin, 0);
    const int to = std::min(bottom + margin, static_cast<int>(m_lines.size()) - 1);
    const QList<QTextEdit::ExtraSelection> held = m_source.extraSelections();
    QList<QTextEdit::ExtraSelection> selections, shown;
    for (const auto &selection : held)
        (selection.format.hasProperty(kLossMark) ? shown : selections).append(selection);
    const qsizetype others = selections.size();
    appendMarks(from, to, selections, true);
    // The pane's own cursors move with its text: where they stand on the places already, an
    // edit or a scroll changed nothing the pane shows, and it is not repainted for them.
    const auto same = [](const QTextEdit::ExtraSelection &a, const QTextEdit::ExtraSelection &b) {
        return a.cursor.selectionStart() == b.cursor.selectionStart() &&
               a.cursor.selectionEnd() == b.cursor.selectionEnd();
    };
    if (std::equal(selections.begin() + others, selections.end(), shown.begin(), shown.end(), same))
        return;
    m_source.setExtraSelections(selections);
}

} // namespace lumaret::window
