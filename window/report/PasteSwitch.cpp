// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/report/PasteSwitch.h"

#include "engine/detect.h"
#include "window/panes/Utf16.h"

#include <QTextDocument>

namespace lumaret::window {

namespace {

// Fewer letters than this tell too little to switch on.
constexpr std::size_t kLettersToSwitch = 3;

bool IsLatinAlphabet(engine::ScriptKind script) {
    return script == engine::ScriptKind::skLatin || script == engine::ScriptKind::skKavro;
}

} // namespace

PasteSwitch::PasteSwitch(controls::ScriptMemo &source, std::function<engine::ScriptKind()> current,
                         std::function<void(engine::ScriptKind)> switchTo, QObject *parent)
    : QObject(parent), m_source(source), m_current(std::move(current)),
      m_switchTo(std::move(switchTo)) {
    // The paste reaches the document first (once, or twice when the memo adapts the text),
    // then pasted comes.
    connect(m_source.document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) {
                const QTextDocument *document = m_source.document();
                const int before = document->characterCount() - 1 - added + removed;
                m_whole = position == 0 && before <= removed;
                if (document->isEmpty())
                    emit emptied();
            });
    connect(&m_source, &controls::ScriptMemo::pasted, this,
            [this](QObject *, const QString &text) { pasted(text); });
}

void PasteSwitch::pasted(const QString &text) {
    if (!m_whole)
        return;
    engine::LetterCount count;
    count.Add(Utf16(text));
    if (count.arabic + count.latin + count.tifinagh < kLettersToSwitch)
        return;
    const auto guess = engine::GuessScript(count);
    const engine::ScriptKind current = m_current();
    if (!guess.script || *guess.script == current ||
        (IsLatinAlphabet(*guess.script) && IsLatinAlphabet(current)))
        return;
    m_before = current;
    m_switchTo(*guess.script);
    emit switched(current, *guess.script);
}

void PasteSwitch::undo() {
    if (!m_before)
        return;
    m_switchTo(*m_before);
    m_before.reset();
}

} // namespace lumaret::window
