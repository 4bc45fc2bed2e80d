// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/report/LossReport.h"

#include "window/panes/LivePass.h"
#include "window/panes/Utf16.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace lumaret::window {

namespace {

// Marks this report sets carry this property, so that other marks on the pane stay.
constexpr int kLossMark = QTextFormat::UserProperty + 13;
constexpr int kShownCharacters = 5;

// The character isolated, so that an Arabic letter keeps its count on its right in a line
// that reads from left to right.
QString CharacterText(char32_t c) {
    return QChar(0x2068) + QString::fromUcs4(&c, 1) + QChar(0x2069);
}

// Selects the first cursor after `last` in `places` (in the order of the text), or the first.
bool SelectAfter(controls::TAbjMemo &memo, const std::vector<QTextCursor> &places,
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

LossReport::LossReport(LivePass &pass, controls::TAbjMemo &source, controls::TAbjMemo &target,
                       QObject *parent)
    : QObject(parent), FPass(pass), FSource(source), FTarget(target) {
    connect(&FPass, &LivePass::LinesReplaced, this, &LossReport::Replace);
    // The pane gets the marks of the lines in view and around them only: it looks at every
    // mark it holds whenever it paints or the marks change. They are set once the event at
    // hand is done: a pass may run inside an edit of the source, whose document must not
    // gain or lose cursors until the edit is finished.
    FMarksLater.setSingleShot(true);
    FMarksLater.setInterval(0);
    connect(&FMarksLater, &QTimer::timeout, this, &LossReport::ShowMarks);
    connect(FSource.verticalScrollBar(), &QScrollBar::valueChanged, &FMarksLater,
            qOverload<>(&QTimer::start));
}

std::vector<int> LossReport::LinesNotReturning() const {
    std::vector<int> lines;
    for (std::size_t i = 0; i < FLines.size(); ++i)
        if (FLines[i] && !FLines[i]->Returns)
            lines.push_back(static_cast<int>(i));
    return lines;
}

QString LossReport::LossText() const {
    if (FLost == 0)
        return tr("All converted");
    std::vector<std::pair<char32_t, int>> counts(FByCharacter.begin(), FByCharacter.end());
    std::stable_sort(counts.begin(), counts.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    QStringList parts;
    for (std::size_t i = 0; i < counts.size() && i < kShownCharacters; ++i)
        parts << CharacterText(counts[i].first) + QStringLiteral(" \u00D7") +
                     QString::number(counts[i].second);
    if (counts.size() > kShownCharacters)
        parts << QStringLiteral("\u2026");
    const QString count = FLost == 1 ? tr("1 character not converted: ")
                                     : tr("%1 characters not converted: ").arg(FLost);
    return count + parts.join(QStringLiteral(", "));
}

QString LossReport::RoundTripText() const {
    if (FNotReturning == 0)
        return tr("Converts back exactly");
    const auto first = std::find_if(FLines.begin(), FLines.end(),
                                    [](const LinePtr &l) { return l && !l->Returns; });
    const int line = static_cast<int>(first - FLines.begin()) + 1;
    if (FNotReturning == 1)
        return tr("Does not convert back: line %1").arg(line);
    return tr("Does not convert back: line %1 and %2 more").arg(line).arg(FNotReturning - 1);
}

QTextCharFormat LossReport::MarkFormat() const {
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    // Red that stands out from the pane's background, light or dark.
    const bool dark = FSource.palette().color(QPalette::Base).lightnessF() < 0.5;
    format.setUnderlineColor(dark ? QColor(255, 110, 110) : QColor(204, 0, 0));
    format.setProperty(kLossMark, true);
    return format;
}

void LossReport::AppendMarks(int from, int to, QList<QTextEdit::ExtraSelection> &marks) const {
    const QTextCharFormat format = MarkFormat();
    QTextBlock block = FSource.document()->findBlockByNumber(from);
    for (int i = from; i <= to && block.isValid(); ++i, block = block.next()) {
        const Line *line = FLines[static_cast<std::size_t>(i)].get();
        if (!line)
            continue;
        for (std::size_t k = 0; k < line->Offsets.size(); ++k) {
            const int width = line->Characters[k] > 0xFFFF ? 2 : 1;
            // Between an edit and the pass that follows it a line may be shorter than it was.
            if (line->Offsets[k] + width > block.length() - 1)
                break;
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + line->Offsets[k]);
            cursor.setPosition(block.position() + line->Offsets[k] + width,
                               QTextCursor::KeepAnchor);
            marks.append({cursor, format});
        }
    }
}

QList<QTextEdit::ExtraSelection> LossReport::Marks() const {
    QList<QTextEdit::ExtraSelection> marks;
    AppendMarks(0, static_cast<int>(FLines.size()) - 1, marks);
    return marks;
}

void LossReport::SelectNextLoss() {
    std::vector<QTextCursor> places;
    for (const auto &mark : Marks())
        places.push_back(mark.cursor);
    SelectAfter(FSource, places, FLastLoss);
}

void LossReport::SelectNextNotReturning() {
    std::vector<QTextCursor> lines;
    const QTextDocument *document = FSource.document();
    for (const int i : LinesNotReturning()) {
        const QTextBlock block = document->findBlockByNumber(i);
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        lines.push_back(cursor);
    }
    SelectAfter(FSource, lines, FLastLine);
}

LossReport::LinePtr LossReport::Measure(int number) const {
    const auto &filled = FPass.Filled();
    const QTextBlock block = FSource.document()->findBlockByNumber(number);
    if (!filled || !block.isValid())
        return nullptr;
    const QString text = block.text();
    const std::u16string_view units = Utf16(text);
    thread_local std::vector<engine::LossPlace> losses;
    losses.clear();
    engine::AppendLineLosses(units, filled->Source, filled->Target, filled->Letters,
                             static_cast<std::size_t>(number), losses);
    bool returns = true;
    const QTextBlock converted = FTarget.document()->findBlockByNumber(number);
    if (converted.isValid()) {
        const QString target = converted.text();
        returns = engine::ConvertLine(Utf16(target), filled->Target, filled->Source,
                                      filled->Letters) == units;
    }
    if (losses.empty() && returns)
        return nullptr;
    auto line = std::make_unique<Line>();
    line->Returns = returns;
    // Columns count characters; the pane counts code units.
    std::size_t unit = 0, column = 0;
    for (const auto &loss : losses) {
        for (; column < loss.column && unit < units.size(); ++column)
            unit += QChar::isHighSurrogate(units[unit]) && unit + 1 < units.size() ? 2 : 1;
        line->Characters.push_back(loss.character);
        line->Offsets.push_back(static_cast<int>(unit));
    }
    return line;
}

void LossReport::Count(const Line *line, int sign) {
    if (!line)
        return;
    for (const char32_t c : line->Characters) {
        int &count = FByCharacter[c];
        count += sign;
        if (count == 0)
            FByCharacter.erase(c);
    }
    FLost += sign * static_cast<int>(line->Characters.size());
    FNotReturning += line->Returns ? 0 : sign;
}

void LossReport::Replace(int first, int oldCount, int newCount) {
    const int blocks = FSource.document()->blockCount();
    const bool whole = first < 0 || oldCount < 0 ||
                       static_cast<std::size_t>(first + oldCount) > FLines.size() ||
                       static_cast<int>(FLines.size()) - oldCount + newCount != blocks;
    if (whole) {
        FLines.clear();
        FByCharacter.clear();
        FLost = 0;
        FNotReturning = 0;
        first = 0;
        oldCount = 0;
        newCount = blocks;
    }
    // Lines measured anew in place; only the difference in number moves the rest.
    const int kept = std::min(oldCount, newCount);
    for (int i = 0; i < kept; ++i) {
        LinePtr &line = FLines[static_cast<std::size_t>(first + i)];
        Count(line.get(), -1);
        line = Measure(first + i);
        Count(line.get(), +1);
    }
    const auto at = FLines.begin() + first + kept;
    if (oldCount > kept) {
        for (auto it = at; it != at + (oldCount - kept); ++it)
            Count(it->get(), -1);
        FLines.erase(at, at + (oldCount - kept));
    } else if (newCount > kept) {
        std::vector<LinePtr> fresh;
        fresh.reserve(static_cast<std::size_t>(newCount - kept));
        for (int i = kept; i < newCount; ++i) {
            fresh.push_back(Measure(first + i));
            Count(fresh.back().get(), +1);
        }
        FLines.insert(at, std::make_move_iterator(fresh.begin()),
                      std::make_move_iterator(fresh.end()));
    }
    FMarksLater.start();
    emit Changed();
}

void LossReport::ShowMarks() {
    // The lines in view, and as many again before and after them.
    const QWidget *view = FSource.viewport();
    const int top = FSource.cursorForPosition(QPoint(0, 0)).blockNumber();
    const int bottom =
        FSource.cursorForPosition(QPoint(view->width(), view->height())).blockNumber();
    const int margin = std::max(bottom - top, 1);
    const int from = std::max(top - margin, 0);
    const int to = std::min(bottom + margin, static_cast<int>(FLines.size()) - 1);
    const QList<QTextEdit::ExtraSelection> held = FSource.extraSelections();
    QList<QTextEdit::ExtraSelection> selections, shown;
    for (const auto &selection : held)
        (selection.format.hasProperty(kLossMark) ? shown : selections).append(selection);
    const qsizetype others = selections.size();
    AppendMarks(from, to, selections);
    // The pane's own cursors move with its text: where they stand on the places already, an
    // edit or a scroll changed nothing the pane shows, and it is not repainted for them.
    const auto same = [](const QTextEdit::ExtraSelection &a, const QTextEdit::ExtraSelection &b) {
        return a.cursor.selectionStart() == b.cursor.selectionStart() &&
               a.cursor.selectionEnd() == b.cursor.selectionEnd();
    };
    if (std::equal(selections.begin() + others, selections.end(), shown.begin(), shown.end(), same))
        return;
    FSource.setExtraSelections(selections);
}

} // namespace lumaret::window
