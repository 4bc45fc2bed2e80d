// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/panes/PreparedTarget.h"

#include "controls/TextRoutines.h"
#include "engine/markup.h"
#include "window/panes/Utf16.h"

#include <QTextCursor>
#include <QThread>

#include <algorithm>
#include <vector>

namespace lumaret::window {

namespace {

// The characters at which QTextCursor::insertText starts a new block. The memo hands over its
// text with the others standing in for U+2029, U+FDD0 and U+FDD1, which are text there.
bool StartsABlock(QChar c) noexcept {
    return c == u'\n' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

// The lines of a piece of text that ends at a break or at the end of the text, each converted,
// with U+2029 after every line that a break ends.
QString ConvertLines(QStringView text, engine::ScriptKind source, engine::ScriptKind target,
                     engine::LetterSet letters, bool keepMarkup) {
    QString converted;
    converted.reserve(text.size() + text.size() / 4);
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && !StartsABlock(text[i]))
            continue;
        if (end && start == i)
            break; // the piece ended with a break: the next piece has the line after it
        const QString own =
            controls::FromDocumentCharacters(text.sliced(start, i - start).toString());
        const std::u16string_view units = Utf16(own);
        const std::u16string line =
            keepMarkup ? engine::ConvertLineKeepingMarkup(units, source, target, letters)
                       : engine::ConvertLine(units, source, target, letters);
        converted.append(controls::ToDocumentCharacters(ToQString(line)));
        if (!end)
            converted.append(QChar::ParagraphSeparator);
        start = i + 1;
    }
    return converted;
}

PreparedTarget Build(const QString &text, engine::ScriptKind source, engine::ScriptKind target,
                     engine::LetterSet letters, bool keepMarkup, QThread *home) {
    PreparedTarget prepared{source, target, letters, {}, nullptr, keepMarkup};
    // Many short lines are what building the blocks here saves. A few long lines cost their
    // layout instead, which only the pane itself can do, and adopting a document would lay a
    // long line out once more.
    constexpr qsizetype kFewestLines = 512;
    qsizetype breaks = 0;
    for (const QChar c : text) {
        if (c == u'\r')
            return prepared;
        breaks += StartsABlock(c) ? 1 : 0;
    }
    if (breaks + 1 < kFewestLines)
        return prepared;
    // Converting takes a good part of building the blocks: pieces of the text convert on
    // threads of their own while the document takes the pieces done before them, and the
    // pieces are small so that the first is soon done.
    constexpr int kPieces = 8;
    std::vector<std::future<QString>> pieces;
    qsizetype start = 0;
    for (int piece = 1; piece <= kPieces && start < text.size(); ++piece) {
        qsizetype end =
            piece == kPieces ? text.size() : std::max(start, text.size() * piece / kPieces);
        while (end < text.size() && !StartsABlock(text[end]))
            ++end;
        end = std::min(end + 1, text.size()); // the break goes with the piece it ends
        pieces.push_back(std::async(
            std::launch::async, [&text, start, end, source, target, letters, keepMarkup] {
                return ConvertLines(QStringView(text).sliced(start, end - start), source, target,
                                    letters, keepMarkup);
            }));
        start = end;
    }
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    {
        // Inside an edit block the cursor asks for no layout, which this thread has none of.
        QTextCursor cursor(document.get());
        cursor.beginEditBlock();
        for (std::future<QString> &piece : pieces)
            cursor.insertText(piece.get());
        cursor.endEditBlock();
    }
    document->moveToThread(home);
    prepared.sourceText = text;
    prepared.document = std::move(document);
    return prepared;
}

} // namespace

bool PreparedTarget::matches(const QTextDocument &source) const {
    const QString raw = source.toRawText(); // its blocks joined by U+2029
    if (raw.size() != sourceText.size())
        return false;
    for (qsizetype i = 0; i < raw.size(); ++i)
        if (raw[i] != sourceText[i] &&
            !(raw[i] == QChar::ParagraphSeparator && StartsABlock(sourceText[i])))
            return false;
    return true;
}

std::future<PreparedTarget> PrepareTarget(QString text, engine::ScriptKind source,
                                          engine::ScriptKind target, engine::LetterSet letters,
                                          bool keepMarkup) {
    return std::async(std::launch::async, Build, std::move(text), source, target, letters,
                      keepMarkup, QThread::currentThread());
}

} // namespace lumaret::window
