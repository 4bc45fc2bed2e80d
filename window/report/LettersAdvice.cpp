// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/report/LettersAdvice.h"

#include "controls/TextRoutines.h"
#include "window/panes/LivePass.h"
#include "window/panes/Utf16.h"
#include "window/report/LineTexts.h"

#include <QTextBlock>
#include <QTextDocument>

namespace lumaret::window {

using engine::ExtendedLettersHint;

LettersAdvice::LettersAdvice(LivePass &pass, const controls::ScriptMemo &source, QObject *parent)
    : QObject(parent), m_pass(pass), m_source(source) {
    connect(&m_pass, &LivePass::linesReplaced, this, &LettersAdvice::replace);
    connect(&m_pass, &LivePass::pasteComing, this,
            [this](const QString &text, const LivePass::FilledScripts &scripts,
                   const std::shared_future<TargetText> &) {
                m_ahead.start(text, scripts, &LettersAdvice::measure);
            });
}

ExtendedLettersHint LettersAdvice::hint() const noexcept {
    if (m_letterLines > 0)
        return ExtendedLettersHint::Letters;
    if (m_capitalLines > 0)
        return ExtendedLettersHint::SentenceCapitals;
    return ExtendedLettersHint::None;
}

void LettersAdvice::count(ExtendedLettersHint line, int sign) {
    if (line == ExtendedLettersHint::Letters)
        m_letterLines += sign;
    else if (line == ExtendedLettersHint::SentenceCapitals)
        m_capitalLines += sign;
}

ExtendedLettersHint LettersAdvice::measure(QStringView line, QStringView, int,
                                           const LivePass::FilledScripts &scripts) {
    if (scripts.letterSet != engine::LetterSet::Classic)
        return ExtendedLettersHint::None;
    // A line break begins a sentence, so each line is judged as it would be in the whole text.
    const QString text = controls::FromDocumentCharacters(line.toString());
    return engine::ExtendedLettersWouldServe(Utf16(text), scripts.source, scripts.target);
}

void LettersAdvice::replace(int first, int oldCount, int newCount) {
    const ExtendedLettersHint before = hint();
    const int blocks = m_source.document()->blockCount();
    const bool whole = first < 0 || oldCount < 0 ||
                       static_cast<std::size_t>(first + oldCount) > m_lines.size() ||
                       static_cast<int>(m_lines.size()) - oldCount + newCount != blocks;
    if (whole) {
        m_lines.clear();
        m_letterLines = 0;
        m_capitalLines = 0;
        first = 0;
        oldCount = 0;
        newCount = blocks;
    }
    const auto at = m_lines.begin() + first;
    for (auto it = at; it != at + oldCount; ++it)
        count(*it, -1);
    std::vector<ExtendedLettersHint> fresh(static_cast<std::size_t>(newCount));
    const auto &filled = m_pass.filled();
    const auto ahead = m_ahead.take(m_pass);
    if (ahead && first == 0 && ahead->measured.size() == fresh.size()) {
        fresh = std::move(ahead->measured); // the paste's lines, measured while it went in
    } else if (filled && filled->letterSet == engine::LetterSet::Classic) {
        // A change of many lines reads the texts of all at once, and measures them on threads.
        const std::unique_ptr<BlockTexts> texts =
            whole || newCount > blocks / 4 ? ReadBlockTexts(*m_source.document()) : nullptr;
        if (texts) {
            MeasureLines(newCount, [&](int from, int to) {
                for (int i = from; i < to; ++i)
                    fresh[static_cast<std::size_t>(i)] = measure(
                        texts->lines[static_cast<std::size_t>(first + i)], {}, first + i, *filled);
            });
        } else {
            QTextBlock block = m_source.document()->findBlockByNumber(first);
            for (int i = 0; i < newCount && block.isValid(); ++i, block = block.next())
                fresh[static_cast<std::size_t>(i)] = measure(block.text(), {}, first + i, *filled);
        }
    }
    for (const ExtendedLettersHint line : fresh)
        count(line, +1);
    m_lines.erase(at, at + oldCount);
    m_lines.insert(m_lines.begin() + first, fresh.begin(), fresh.end());
    if (hint() != before)
        emit changed();
}

} // namespace lumaret::window
