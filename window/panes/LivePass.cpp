// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/panes/LivePass.h"

#include "window/panes/Utf16.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <exception>
#include <system_error>
#include <utility>

namespace lumaret::window {

using controls::TAbjMemo;
using engine::ScriptKind;

namespace {

// How many code units a and b share at their starts and, after those, at their ends; never
// splitting a surrogate pair, so that no edit leaves half a character behind.
std::pair<qsizetype, qsizetype> CommonEnds(QStringView a, QStringView b) {
    const qsizetype shortest = std::min(a.size(), b.size());
    qsizetype prefix = 0;
    while (prefix < shortest && a[prefix] == b[prefix])
        ++prefix;
    if (prefix > 0 && a[prefix - 1].isHighSurrogate())
        --prefix;
    qsizetype suffix = 0;
    while (suffix < shortest - prefix && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    if (suffix > 0 && a[a.size() - suffix].isLowSurrogate())
        --suffix;
    return {prefix, suffix};
}

// Length of Text, which counts each line break as CR LF.
int TextLength(const TAbjMemo &memo) {
    const QTextDocument *document = memo.document();
    return document->characterCount() - 1 + document->blockCount() - 1;
}

} // namespace

LivePass::LivePass(TAbjMemo &source, TAbjMemo &target, QObject *parent)
    : QObject(parent), FSource(source), FTarget(target) {
    // Where each change lands, so that the pass reconverts just those lines. The document
    // reports a change before the memo's OnChange, which runs the pass.
    connect(FSource.document(), &QTextDocument::contentsChange, this, &LivePass::NoteSourceChange);
    connect(FTarget.document(), &QTextDocument::contentsChange, this, &LivePass::NoteTargetChange);
    connect(&FSource, &TAbjMemo::TextAboutToBeInserted, this, &LivePass::PrepareForInsertion);
}

void LivePass::ExpectScripts(ScriptKind sourceScript, ScriptKind targetScript,
                             engine::LetterSet letters) {
    FExpected = FilledScripts{sourceScript, targetScript, letters};
}

void LivePass::Run(const TAbjMemo &sourceMemo, ScriptKind sourceScript, ScriptKind targetScript,
                   engine::LetterSet letters) {
    const FilledScripts scripts{sourceScript, targetScript, letters};
    FLetters = letters;
    FExpected = scripts;
    const bool known = &sourceMemo == &FSource && FFilled == scripts && !FTargetEdited;
    std::unique_ptr<QTextDocument> prepared = TakePrepared(sourceMemo, sourceScript, targetScript);
    // With nothing changed since the last pass the target holds its result already.
    if (prepared || !known || FChangeStart >= 0) {
        FFillingTarget = true;
        std::optional<Replaced> replaced;
        if (prepared) {
            const int lines = prepared->blockCount();
            AdoptTarget(std::move(prepared));
            replaced = Replaced{0, FTargetLines, lines};
        } else if (known) {
            replaced = PatchTarget(sourceScript, targetScript);
        }
        if (!replaced) {
            FillWholeTarget(sourceMemo, sourceScript, targetScript);
            replaced = Replaced{0, FTargetLines, FTarget.document()->blockCount()};
        }
        FFillingTarget = false;
        // The next pass over the source may patch only what holds the source's conversion.
        FFilled = &sourceMemo == &FSource ? std::optional(scripts) : std::nullopt;
        FChangeStart = -1;
        FTargetEdited = false;
        FTargetLines = FTarget.document()->blockCount();
        PlaceTargetCaret();
        emit LinesReplaced(replaced->First, replaced->OldCount, replaced->NewCount);
        return;
    }
    PlaceTargetCaret();
}

std::optional<LivePass::FilledScripts> LivePass::CurrentScripts() const {
    if (FTargetEdited || FChangeStart >= 0)
        return std::nullopt;
    return FFilled;
}

void LivePass::PlaceTargetCaret() {
    // The caret stands before the target's last character; an empty target keeps it. Put
    // there by the last pass, it is there still unless this pass changed the end.
    const int length = TextLength(FTarget);
    const QTextCursor caret = FTarget.textCursor();
    const int beforeLast = FTarget.document()->characterCount() - 2;
    if (length == 0 || (!caret.hasSelection() && caret.position() == beforeLast))
        return;
    // Placing it would scroll the target sideways to its end, away from the part of its lines
    // the source shows; the view stays where it is (the window keeps it level with the
    // source's), and nothing is scrolled and scrolled back.
    QScrollBar *across = FTarget.horizontalScrollBar();
    const int left = across->value();
    const QSignalBlocker quiet(across);
    FTarget.SetSelStart(length - 1);
    across->setValue(left);
}

void LivePass::NoteSourceChange(int position, int removed, int added) {
    if (FChangeStart < 0) {
        FChangeStart = position;
        FChangeEnd = position + added;
        return;
    }
    // One stretch covers both: the one noted so far, in the text as it was before this
    // change, and this change's; beyond both the text has only moved by added - removed.
    const int start = std::min(FChangeStart, position);
    const int end = std::max(FChangeEnd, position + removed);
    FChangeStart = start;
    FChangeEnd = end + added - removed;
}

void LivePass::PrepareForInsertion(int from, int to, const QString &text) {
    // Below this many characters the target takes the lines as fast as a thread starts.
    constexpr qsizetype kPreparedMinimum = 32 * 1024;
    FPrepared = {};
    if (!FExpected || from != 0 || to < FSource.document()->characterCount() - 1 ||
        text.size() < kPreparedMinimum)
        return;
    try {
        FPrepared = PrepareTarget(text, FExpected->Source, FExpected->Target, FExpected->Letters);
    } catch (const std::system_error &) {
        // No thread to be had: the pass builds the target itself, as for a smaller paste.
    }
}

std::unique_ptr<QTextDocument> LivePass::TakePrepared(const TAbjMemo &sourceMemo,
                                                      ScriptKind sourceScript,
                                                      ScriptKind targetScript) {
    if (!FPrepared.valid())
        return nullptr;
    PreparedTarget prepared;
    try {
        prepared = FPrepared.get();
    } catch (const std::exception &) {
        return nullptr; // out of threads or memory there: the pass does the work itself
    }
    // Built for the text the paste was about to insert: it stands only if the source now
    // holds exactly that text and the scripts are still the same.
    const QTextDocument *source = FSource.document();
    if (!prepared.Document || &sourceMemo != &FSource || FChangeStart < 0 ||
        prepared.Source != sourceScript || prepared.Target != targetScript ||
        prepared.Letters != FLetters || prepared.Document->blockCount() != source->blockCount() ||
        !prepared.Matches(*source))
        return nullptr;
    return std::move(prepared.Document);
}

void LivePass::AdoptTarget(std::unique_ptr<QTextDocument> document) {
    FTarget.AdoptDocument(std::move(document));
    connect(FTarget.document(), &QTextDocument::contentsChange, this, &LivePass::NoteTargetChange);
}

void LivePass::NoteTargetChange() {
    if (!FFillingTarget)
        FTargetEdited = true;
}

std::optional<LivePass::Replaced> LivePass::PatchTarget(ScriptKind sourceScript,
                                                        ScriptKind targetScript) {
    // A source block is a line of Text (Text joins the blocks with CR LF, and no block holds
    // a CR or LF), so the target's block i is always ConvertLine of the source's block i.
    // The blocks the change touched get converted again; those before and after it are
    // the same in both documents, which fixes how many old target blocks they replace.
    const QTextDocument *source = FSource.document();
    QTextDocument *target = FTarget.document();
    const int sourceBlocks = source->blockCount();
    const int targetBlocks = target->blockCount();
    // The document may report a stretch that reaches past its end.
    const int last = std::clamp(FChangeEnd, FChangeStart, source->characterCount() - 1);
    const QTextBlock firstChanged = source->findBlock(FChangeStart);
    const QTextBlock lastChanged = source->findBlock(last);
    if (!firstChanged.isValid() || !lastChanged.isValid())
        return std::nullopt;
    const int first = firstChanged.blockNumber();
    const int lastOld = targetBlocks - (sourceBlocks - lastChanged.blockNumber());
    if (lastOld < first || lastOld >= targetBlocks)
        return std::nullopt;

    // The old and the new lines of the stretch, joined as the document joins blocks.
    QString lines;
    for (QTextBlock block = firstChanged;; block = block.next()) {
        const QString text = block.text();
        lines += ToQString(engine::ConvertLine(Utf16(text), sourceScript, targetScript, FLetters));
        if (block == lastChanged)
            break;
        lines += QChar::ParagraphSeparator;
    }
    QString old;
    const QTextBlock from = target->findBlockByNumber(first);
    for (QTextBlock block = from;; block = block.next()) {
        old += block.text();
        if (block.blockNumber() == lastOld)
            break;
        old += QChar::ParagraphSeparator;
    }

    // Replace only what differs. Qt's layout sizes a change by the characters removed plus
    // those added: one that stays within a line is laid out and repainted alone, a longer
    // one repaints the whole pane.
    const auto [prefix, suffix] = CommonEnds(old, lines);
    const int start = from.position() + int(prefix);
    const int end = from.position() + int(old.size() - suffix);
    const QStringView middle = QStringView(lines).sliced(prefix, lines.size() - prefix - suffix);
    if (end > start || !middle.isEmpty()) {
        // The pass replaces the target's text as a whole would: nothing to undo afterwards.
        target->setUndoRedoEnabled(false);
        // Outside an edit block every move of a cursor works out its x on the line, which on
        // a line of a million characters costs about as much as laying the line out.
        QTextCursor cursor(target);
        cursor.beginEditBlock();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.insertText(middle.toString());
        cursor.endEditBlock();
        target->setUndoRedoEnabled(true);
    }
    if (target->blockCount() != sourceBlocks)
        return std::nullopt;
    return Replaced{first, lastOld - first + 1, lastChanged.blockNumber() - first + 1};
}

void LivePass::FillWholeTarget(const TAbjMemo &sourceMemo, ScriptKind sourceScript,
                               ScriptKind targetScript) {
    const QString text = sourceMemo.Text();
    QString converted =
        ToQString(engine::ConvertWholeText(Utf16(text), sourceScript, targetScript, FLetters));
    converted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    FTarget.setPlainText(converted);
}

} // namespace lumaret::window
