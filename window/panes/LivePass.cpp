// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/panes/LivePass.h"

#include "controls/TextRoutines.h"
#include "engine/markup.h"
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

using controls::ScriptMemo;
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
int textLength(const ScriptMemo &memo) {
    const QTextDocument *document = memo.document();
    return document->characterCount() - 1 + document->blockCount() - 1;
}

} // namespace

LivePass::LivePass(ScriptMemo &source, ScriptMemo &target, QObject *parent)
    : QObject(parent), m_source(source), m_target(target) {
    // Where each change lands, so that the pass reconverts just those lines. The document
    // reports a change before the memo's changed, which runs the pass.
    connect(m_source.document(), &QTextDocument::contentsChange, this, &LivePass::noteSourceChange);
    connect(m_target.document(), &QTextDocument::contentsChange, this, &LivePass::noteTargetChange);
    connect(&m_source, &ScriptMemo::textAboutToBeInserted, this, &LivePass::prepareForInsertion);
}

void LivePass::expectScripts(ScriptKind sourceScript, ScriptKind targetScript,
                             engine::LetterSet letters, bool keepMarkup) {
    m_expected = FilledScripts{sourceScript, targetScript, letters, keepMarkup};
}

void LivePass::run(const ScriptMemo &sourceMemo, ScriptKind sourceScript, ScriptKind targetScript,
                   engine::LetterSet letters, bool keepMarkup) {
    const FilledScripts scripts{sourceScript, targetScript, letters, keepMarkup};
    m_letterSet = letters;
    m_keepMarkup = keepMarkup;
    m_expected = scripts;
    const bool known = &sourceMemo == &m_source && m_filled == scripts && !m_targetEdited;
    std::unique_ptr<QTextDocument> prepared = takePrepared(sourceMemo, sourceScript, targetScript);
    // With nothing changed since the last pass the target holds its result already.
    if (prepared || !known || m_changeStart >= 0) {
        // Typing in the target is replaced as one step of its own undo, which adopting a
        // prepared document would clear.
        const bool handEdits = m_targetEdited;
        QString edited;
        if (handEdits) {
            prepared.reset();
            edited = m_target.text();
        }
        m_fillingTarget = true;
        std::optional<Replaced> replaced;
        QString adoptedPaste;
        if (prepared) {
            const int lines = prepared->blockCount();
            adoptedPaste = std::exchange(m_preparedText, QString());
            adoptTarget(std::move(prepared));
            replaced = Replaced{0, m_targetLines, lines};
        } else if (known) {
            replaced = patchTarget(sourceScript, targetScript);
        }
        m_preparedText = QString();
        if (!replaced) {
            fillWholeTarget(sourceMemo, sourceScript, targetScript, handEdits);
            replaced = Replaced{0, m_targetLines, m_target.document()->blockCount()};
        }
        m_fillingTarget = false;
        // The next pass over the source may patch only what holds the source's conversion.
        m_filled = &sourceMemo == &m_source ? std::optional(scripts) : std::nullopt;
        m_changeStart = -1;
        m_targetEdited = false;
        m_targetLines = m_target.document()->blockCount();
        placeTargetCaret();
        m_adoptedPaste = std::move(adoptedPaste);
        emit linesReplaced(replaced->first, replaced->oldCount, replaced->newCount);
        m_adoptedPaste = QString();
        if (handEdits && edited != m_target.text())
            emit targetEditsReplaced(edited);
        return;
    }
    placeTargetCaret();
}

std::optional<LivePass::FilledScripts> LivePass::currentScripts() const {
    if (m_targetEdited || m_changeStart >= 0)
        return std::nullopt;
    return m_filled;
}

void LivePass::placeTargetCaret() {
    // The caret stands before the target's last character; an empty target keeps it. Put
    // there by the last pass, it is there still unless this pass changed the end.
    const int length = textLength(m_target);
    const QTextCursor caret = m_target.textCursor();
    const int beforeLast = m_target.document()->characterCount() - 2;
    if (length == 0 || (!caret.hasSelection() && caret.position() == beforeLast))
        return;
    // Placing it would scroll the target sideways to its end, away from the part of its lines
    // the source shows; the view stays where it is (the window keeps it level with the
    // source's), and nothing is scrolled and scrolled back.
    QScrollBar *across = m_target.horizontalScrollBar();
    const int left = across->value();
    const QSignalBlocker quiet(across);
    m_target.setSelectionStart(length - 1);
    across->setValue(left);
}

void LivePass::noteSourceChange(int position, int removed, int added) {
    if (m_changeStart < 0) {
        m_changeStart = position;
        m_changeEnd = position + added;
        return;
    }
    // One stretch covers both: the one noted so far, in the text as it was before this
    // change, and this change's; beyond both the text has only moved by added - removed.
    const int start = std::min(m_changeStart, position);
    const int end = std::max(m_changeEnd, position + removed);
    m_changeStart = start;
    m_changeEnd = end + added - removed;
}

void LivePass::prepareForInsertion(int from, int to, const QString &text) {
    // Below this many characters the target takes the lines as fast as a thread starts.
    constexpr qsizetype kPreparedMinimum = 32 * 1024;
    m_prepared = {};
    m_preparedText = QString();
    if (!m_expected || from != 0 || to < m_source.document()->characterCount() - 1 ||
        text.size() < kPreparedMinimum)
        return;
    std::promise<TargetText> conversion;
    std::shared_future<TargetText> converted = conversion.get_future().share();
    try {
        m_prepared =
            PrepareTarget(text, m_expected->source, m_expected->target, m_expected->letterSet,
                          m_expected->keepMarkup, std::move(conversion));
    } catch (const std::system_error &) {
        return; // no thread to be had: the pass builds the target itself, as for a smaller paste
    }
    m_preparedText = text;
    emit pasteComing(text, *m_expected, converted);
}

std::unique_ptr<QTextDocument> LivePass::takePrepared(const ScriptMemo &sourceMemo,
                                                      ScriptKind sourceScript,
                                                      ScriptKind targetScript) {
    if (!m_prepared.valid())
        return nullptr;
    // Whether the source holds exactly the text the paste was about to insert is told from
    // the source alone: while the target may still be going in.
    const QTextDocument *source = m_source.document();
    const bool holdsPaste = &sourceMemo == &m_source && m_changeStart >= 0 &&
                            PreparedTarget::holds(*source, m_preparedText);
    PreparedTarget prepared;
    try {
        prepared = m_prepared.get();
    } catch (const std::exception &) {
        m_preparedText = QString();
        return nullptr; // out of threads or memory there: the pass does the work itself
    }
    // Built for the text the paste was about to insert: it stands only if the source now
    // holds exactly that text and the scripts are still the same.
    if (!prepared.document || !holdsPaste || prepared.source != sourceScript ||
        prepared.target != targetScript || prepared.letterSet != m_letterSet ||
        prepared.keepMarkup != m_keepMarkup ||
        prepared.document->blockCount() != source->blockCount()) {
        m_preparedText = QString();
        return nullptr;
    }
    return std::move(prepared.document);
}

void LivePass::adoptTarget(std::unique_ptr<QTextDocument> document) {
    m_target.adoptDocument(std::move(document));
    connect(m_target.document(), &QTextDocument::contentsChange, this, &LivePass::noteTargetChange);
}

void LivePass::noteTargetChange() {
    if (m_fillingTarget || m_targetEdited)
        return;
    m_targetEdited = true;
    emit targetEditedByHand();
}

std::optional<LivePass::Replaced> LivePass::patchTarget(ScriptKind sourceScript,
                                                        ScriptKind targetScript) {
    // A source block is a line of Text (Text joins the blocks with CR LF, and no block holds
    // a CR or LF), so the target's block i is always ConvertLine of the source's block i.
    // The blocks the change touched get converted again; those before and after it are
    // the same in both documents, which fixes how many old target blocks they replace.
    const QTextDocument *source = m_source.document();
    QTextDocument *target = m_target.document();
    const int sourceBlocks = source->blockCount();
    const int targetBlocks = target->blockCount();
    // The document may report a stretch that reaches past its end.
    const int last = std::clamp(m_changeEnd, m_changeStart, source->characterCount() - 1);
    const QTextBlock firstChanged = source->findBlock(m_changeStart);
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
        // The engine converts the line's own characters; the target holds them as the document
        // must.
        const QString text = controls::FromDocumentCharacters(block.text());
        lines += controls::ToDocumentCharacters(ToQString(
            m_keepMarkup
                ? engine::ConvertLineKeepingMarkup(Utf16(text), sourceScript, targetScript,
                                                   m_letterSet)
                : engine::ConvertLine(Utf16(text), sourceScript, targetScript, m_letterSet)));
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

void LivePass::fillWholeTarget(const ScriptMemo &sourceMemo, ScriptKind sourceScript,
                               ScriptKind targetScript, bool undoable) {
    const QString text = sourceMemo.text();
    QString converted =
        ToQString(m_keepMarkup ? engine::ConvertWholeTextKeepingMarkup(Utf16(text), sourceScript,
                                                                       targetScript, m_letterSet)
                               : engine::ConvertWholeText(Utf16(text), sourceScript, targetScript,
                                                          m_letterSet));
    converted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    converted = controls::ToDocumentCharacters(std::move(converted));
    if (!undoable) {
        m_target.setPlainText(converted); // which clears the target's undo
        return;
    }
    QTextCursor cursor(m_target.document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(converted);
    cursor.endEditBlock();
}

} // namespace lumaret::window
