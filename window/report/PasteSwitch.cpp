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

PasteSwitch::PasteSwitch(controls::TAbjMemo &source, std::function<engine::ScriptKind()> current,
                         std::function<void(engine::ScriptKind)> switchTo, QObject *parent)
    : QObject(parent), FSource(source), FCurrent(std::move(current)),
      FSwitchTo(std::move(switchTo)) {
    // The paste reaches the document first (once, or twice when the memo adapts the text),
    // then OnPaste comes.
    connect(FSource.document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) {
                const QTextDocument *document = FSource.document();
                const int before = document->characterCount() - 1 - added + removed;
                FWhole = position == 0 && before <= removed;
                if (document->isEmpty())
                    emit Emptied();
            });
    connect(&FSource, &controls::TAbjMemo::OnPaste, this,
            [this](QObject *, const QString &text) { Pasted(text); });
}

void PasteSwitch::Pasted(const QString &text) {
    if (!FWhole)
        return;
    engine::LetterCount count;
    count.Add(Utf16(text));
    if (count.arabic + count.latin + count.tifinagh < kLettersToSwitch)
        return;
    const auto guess = engine::GuessScript(count);
    const engine::ScriptKind current = FCurrent();
    if (!guess.script || *guess.script == current ||
        (IsLatinAlphabet(*guess.script) && IsLatinAlphabet(current)))
        return;
    FBefore = current;
    FSwitchTo(*guess.script);
    emit Switched(current, *guess.script);
}

void PasteSwitch::Undo() {
    if (!FBefore)
        return;
    FSwitchTo(*FBefore);
    FBefore.reset();
}

} // namespace lumaret::window
