// SPDX-License-Identifier: GPL-3.0-or-later
// The memo's edit commands: cut, copy, undo, clear, and what the clipboard and drops bring.
#include "controls/ScriptMemoBase.h"

#include "controls/MemoText_p.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

namespace lumaret::controls {

using detail::DocumentSelection;
using detail::ToDocumentText;

// Edit commands

void ScriptMemoBase::cut() {
    m_cutting = true;
    QPlainTextEdit::cut();
    m_cutting = false;
    emit cutDone(this);
}

void ScriptMemoBase::copy() {
    if (m_noCopy) {
        QGuiApplication::clipboard()->clear();
        return;
    }
    QPlainTextEdit::copy();
}

void ScriptMemoBase::undo() {
    if (!isReadOnly())
        QPlainTextEdit::undo();
    emit undone(this);
}

void ScriptMemoBase::clear() {
    QPlainTextEdit::clear();
    emit cleared(this);
}

void ScriptMemoBase::clearSelection() {
    if (!isReadOnly()) {
        QTextCursor cursor = textCursor();
        cursor.removeSelectedText();
        setTextCursor(cursor);
    }
    emit cleared(this);
}

QMimeData *ScriptMemoBase::createMimeDataFromSelection() const {
    // Every copy of the selection comes here: the copy command, the selection clipboard of
    // X11 and dragging. Under noCopy none of them gets the text; only a cut does.
    if (m_noCopy && !m_cutting)
        return nullptr;
    // Plain text, with the characters the document holds as stand-ins given back.
    auto *data = new QMimeData;
    data->setText(FromDocumentCharacters(DocumentSelection(textCursor())));
    return data;
}

bool ScriptMemoBase::canInsertFromMimeData(const QMimeData *source) const {
    return !m_noPaste && QPlainTextEdit::canInsertFromMimeData(source);
}

void ScriptMemoBase::insertFromMimeData(const QMimeData *source) {
    // Pastes (keys, menu, paste()), drops and the X11 middle-button paste all come here.
    if (m_noPaste || !source)
        return;
    const bool fromClipboard =
        source == QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    // The paste() slot comes here in a read-only memo too, where Qt's own insertion refuses.
    if (source->hasText() && (textInteractionFlags() & Qt::TextEditable)) {
        // Only the text goes in, whatever else (HTML, Markdown) the source also offers.
        m_pasteSource = source->text();
        insertPastedText(ToDocumentText(adjustIncomingText(m_pasteSource)));
    }
    if (fromClipboard)
        handlePaste();
    m_pasteSource.clear();
}

void ScriptMemoBase::insertPastedText(const QString &text) {
    // Qt's own paste builds a document fragment of the text and then copies the fragment's
    // blocks into the document, so every block is built twice; inserting the text itself
    // builds them once. The edit block keeps the paste one undo step of its own, apart from
    // the typing before it, as the fragment did.
    QTextCursor cursor = textCursor();
    m_pasteStart = cursor.selectionStart();
    if (text.isEmpty())
        return; // an empty fragment left a selection in place too
    emit textAboutToBeInserted(m_pasteStart, cursor.selectionEnd(), text);
    cursor.beginEditBlock();
    insertPlainText(text);
    cursor.endEditBlock();
    ensureCursorVisible();
    m_pasteInserted = text;
    m_pasteRevision = document()->revision();
}

void ScriptMemoBase::handlePaste() {
    if (isReadOnly())
        return;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // Without text on the clipboard nothing was pasted: the text of an earlier paste must
    // not replace what stands before the caret.
    if (!data || !data->hasText())
        return;
    m_pastedText = GetClipboardUnicodeText();
    // The clipboard's text is, as a rule, what the insertion has just adapted: comparing the
    // two costs far less than adapting a large paste once more.
    const QString wanted = !m_pasteInserted.isEmpty() && m_pastedText == m_pasteSource
                               ? m_pasteInserted
                               : ToDocumentText(adjustIncomingText(m_pastedText));
    QTextCursor inserted = textCursor();
    const int end = inserted.position();
    // Mostly the paste has just put this very text before the caret and nothing has changed
    // the document since: then there is no need to read a large paste back to compare.
    const bool inPlace = document()->revision() == m_pasteRevision && !inserted.hasSelection() &&
                         end == m_pasteStart + wanted.size() && wanted == m_pasteInserted;
    m_pasteInserted.clear();
    inserted.setPosition(std::min(m_pasteStart, end));
    inserted.setPosition(end, QTextCursor::KeepAnchor);
    if (!inPlace && DocumentSelection(inserted) != wanted) {
        inserted.joinPreviousEditBlock(); // one undo step with the paste itself
        inserted.insertText(wanted);
        inserted.endEditBlock();
        setTextCursor(inserted);
    }
    emit pasted(this, m_pastedText);
}

} // namespace lumaret::controls
