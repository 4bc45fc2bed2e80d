// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/LossReport.h"

#include "window/LivePass.h"
#include "window/Utf16.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace lumaret::window {

namespace {

// Marks this report sets carry this property, so that other marks on the pane stay.
constexpr int kLossMark = QTextFormat::UserProperty + 13;
constexpr int kShownCharacters = 5;

QString CharacterText(char32_t c) {
    return QString::fromUcs4(&c, 1);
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
}

std::vector<int> LossReport::LinesNotReturning() const {
    std::vector<int> lines;
    for (std::size_t i = 0; i < FLines.size(); ++i)
        if (!FLines[i].Returns)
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
    const auto first =
        std::find_if(FLines.begin(), FLines.end(), [](const Line &l) { return !l.Returns; });
    const int line = static_cast<int>(first - FLines.begin()) + 1;
    if (FNotReturning == 1)
        return tr("Does not convert back: line %1").arg(line);
    return tr("Does not convert back: line %1 and %2 more").arg(line).arg(FNotReturning - 1);
}

QList<QTextEdit::ExtraSelection> LossReport::Marks() const {
    QList<QTextEdit::ExtraSelection> marks;
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(QColor(204, 0, 0));
    format.setProperty(kLossMark, true);
    for (const Line &line : FLines)
        for (const QTextCursor &place : line.Places)
            marks.append({place, format});
    return marks;
}

void LossReport::SelectNextLoss() {
    std::vector<QTextCursor> places;
    for (const Line &line : FLines)
        places.insert(places.end(), line.Places.begin(), line.Places.end());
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

LossReport::Line LossReport::Measure(int number) const {
    Line line;
    const auto &filled = FPass.Filled();
    const QTextBlock block = FSource.document()->findBlockByNumber(number);
    if (!filled || !block.isValid())
        return line;
    const QString text = block.text();
    const std::u16string_view units = Utf16(text);
    engine::AppendLineLosses(units, filled->Source, filled->Target, filled->Letters,
                             static_cast<std::size_t>(number), line.Losses);
    // Columns count characters; the cursors count code units.
    std::size_t unit = 0, column = 0;
    for (const auto &loss : line.Losses) {
        for (; column < loss.column && unit < units.size(); ++column)
            unit += QChar::isHighSurrogate(units[unit]) && unit + 1 < units.size() ? 2 : 1;
        QTextCursor cursor(FSource.document());
        cursor.setPosition(block.position() + static_cast<int>(unit));
        cursor.setPosition(block.position() + static_cast<int>(unit) +
                               (loss.character > 0xFFFF ? 2 : 1),
                           QTextCursor::KeepAnchor);
        line.Places.push_back(cursor);
    }
    const QTextBlock converted = FTarget.document()->findBlockByNumber(number);
    if (converted.isValid()) {
        const QString target = converted.text();
        line.Returns = engine::ConvertLine(Utf16(target), filled->Target, filled->Source,
                                           filled->Letters) == units;
    }
    return line;
}

void LossReport::Count(const Line &line, int sign) {
    for (const auto &loss : line.Losses) {
        int &count = FByCharacter[loss.character];
        count += sign;
        if (count == 0)
            FByCharacter.erase(loss.character);
    }
    FLost += sign * static_cast<int>(line.Losses.size());
    FNotReturning += line.Returns ? 0 : sign;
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
    const auto at = FLines.begin() + first;
    for (auto it = at; it != at + oldCount; ++it)
        Count(*it, -1);
    std::vector<Line> fresh;
    fresh.reserve(static_cast<std::size_t>(newCount));
    for (int i = 0; i < newCount; ++i) {
        fresh.push_back(Measure(first + i));
        Count(fresh.back(), +1);
    }
    FLines.erase(at, at + oldCount);
    FLines.insert(FLines.begin() + first, std::make_move_iterator(fresh.begin()),
                  std::make_move_iterator(fresh.end()));
    ShowMarks();
    emit Changed();
}

void LossReport::ShowMarks() {
    QList<QTextEdit::ExtraSelection> selections;
    for (const auto &selection : FSource.extraSelections())
        if (!selection.format.hasProperty(kLossMark))
            selections.append(selection);
    selections.append(Marks());
    FSource.setExtraSelections(selections);
}

} // namespace lumaret::window
