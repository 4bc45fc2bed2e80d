// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/report/PasteSwitch.h"

#include "engine/detect.h"
#include "window/panes/Utf16.h"

#include <QTextDocument>

#include <algorithm>
#include <future>
#include <system_error>
#include <vector>

namespace lumaret::window {

namespace {

// Fewer letters than this tell too little to switch on.
constexpr std::size_t kLettersToSwitch = 3;

bool IsLatinAlphabet(engine::ScriptKind script) {
    return script == engine::ScriptKind::skLatin || script == engine::ScriptKind::skKavro;
}

} // namespace

engine::LetterCount CountLetters(std::u16string_view text) {
    // Below this many code units a thread costs more than it saves.
    constexpr std::size_t kPiece = 64 * 1024;
    constexpr std::size_t kMostPieces = 8;
    const std::size_t pieces = std::clamp<std::size_t>(text.size() / kPiece, 1, kMostPieces);
    // Each piece but the last ends just after a line feed, which ends any word and any
    // address: the counts of the pieces add up to the count of the whole.
    std::vector<std::u16string_view> parts;
    std::size_t start = 0;
    for (std::size_t k = 1; k < pieces && start < text.size(); ++k) {
        const std::size_t end = text.find(u'\n', std::max(start, text.size() * k / pieces));
        if (end == std::u16string_view::npos)
            break;
        parts.push_back(text.substr(start, end + 1 - start));
        start = end + 1;
    }
    parts.push_back(text.substr(start));
    const auto count = [](std::u16string_view part) {
        engine::LetterCount counted;
        counted.Add(part);
        return counted;
    };
    std::vector<std::future<engine::LetterCount>> others;
    for (std::size_t k = 1; k < parts.size(); ++k) {
        try {
            others.push_back(std::async(std::launch::async, count, parts[k]));
        } catch (const std::system_error &) {
            others.push_back(std::async(std::launch::deferred, count, parts[k]));
        }
    }
    engine::LetterCount total = count(parts.front());
    for (std::future<engine::LetterCount> &other : others) {
        const engine::LetterCount part = other.get();
        total.arabic += part.arabic;
        total.latin += part.latin;
        total.tifinagh += part.tifinagh;
        total.latinWords += part.latinWords;
        total.diacriticWords += part.diacriticWords;
        total.kavroWords += part.kavroWords;
        total.word = part.word; // what the text ends in, not counted yet
    }
    return total;
}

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
            });
    // The change that carries a paste comes before `pasted`; any later one is the user's.
    connect(&m_source, &controls::ScriptMemo::changed, this, [this] {
        if (m_noted) {
            m_noted = false;
            emit outdated();
        }
    });
    connect(&m_source, &controls::ScriptMemo::pasted, this,
            [this](QObject *, const QString &text) { pasted(text); });
}

std::optional<engine::ScriptKind> PasteSwitch::otherScriptOf(const QString &text) const {
    const engine::LetterCount count = CountLetters(Utf16(text));
    if (count.arabic + count.latin + count.tifinagh < kLettersToSwitch)
        return std::nullopt;
    const auto guess = engine::GuessScript(count);
    const engine::ScriptKind current = m_current();
    if (!guess.script || *guess.script == current ||
        (IsLatinAlphabet(*guess.script) && IsLatinAlphabet(current)))
        return std::nullopt;
    return guess.script;
}

void PasteSwitch::pasted(const QString &text) {
    if (!m_whole)
        return;
    const auto other = otherScriptOf(text);
    if (!other)
        return;
    const engine::ScriptKind current = m_current();
    m_before = current;
    m_switchTo(*other);
    m_noted = true;
    emit switched(current, *other, Cause::Paste);
}

void PasteSwitch::followOpening(const QString &text) {
    m_openedInto.reset();
    const auto other = otherScriptOf(text);
    if (!other)
        return;
    m_before = m_current();
    m_openedInto = other;
    m_switchTo(*other);
}

void PasteSwitch::followOpened() {
    if (!m_openedInto || !m_before)
        return;
    const engine::ScriptKind to = *m_openedInto;
    m_openedInto.reset();
    m_noted = true;
    emit switched(*m_before, to, Cause::Opening);
}

void PasteSwitch::undo() {
    m_noted = false;
    if (!m_before)
        return;
    m_switchTo(*m_before);
    m_before.reset();
}

} // namespace lumaret::window
