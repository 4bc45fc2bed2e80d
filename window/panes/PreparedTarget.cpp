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

// Whether text holds one of the stand-ins the document keeps for U+2029, U+FDD0 and U+FDD1.
bool HoldsStandIns(QStringView text) noexcept {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0xDFFD; });
}

// Whether converted holds a character that the document must keep as a stand-in.
bool NeedsStandIns(std::u16string_view converted) noexcept {
    return std::any_of(converted.begin(), converted.end(), [](char16_t c) {
        return c == u'\u2029' || c == u'\uFDD0' || c == u'\uFDD1';
    });
}

// A piece of the text, converted.
struct Piece {
    QString converted; // with U+2029 after every line that a break ends
    bool holdsCr = false;
};

// The lines of a piece of text that ends at a break or at the end of the text, each converted.
Piece ConvertLines(QStringView text, engine::ScriptKind source, engine::ScriptKind target,
                   engine::LetterSet letters, bool keepMarkup) {
    Piece piece;
    QString &converted = piece.converted;
    converted.reserve(text.size() + text.size() / 4);
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && !StartsABlock(text[i])) {
            piece.holdsCr = piece.holdsCr || text[i] == u'\r';
            continue;
        }
        if (end && start == i)
            break; // the piece ended with a break: the next piece has the line after it
        // Mostly a line holds no stand-in, and converts as the document holds it.
        const QStringView own = text.sliced(start, i - start);
        const QString swapped =
            HoldsStandIns(own) ? controls::FromDocumentCharacters(own.toString()) : QString();
        const std::u16string_view units = Utf16(swapped.isNull() ? own : QStringView(swapped));
        const std::u16string line =
            keepMarkup ? engine::ConvertLineKeepingMarkup(units, source, target, letters)
                       : engine::ConvertLine(units, source, target, letters);
        if (NeedsStandIns(line))
            converted.append(controls::ToDocumentCharacters(ToQString(line)));
        else
            converted.append(QStringView(line.data(), static_cast<qsizetype>(line.size())));
        if (!end)
            converted.append(QChar::ParagraphSeparator);
        start = i + 1;
    }
    return piece;
}

PreparedTarget Build(const QString &text, engine::ScriptKind source, engine::ScriptKind target,
                     engine::LetterSet letters, bool keepMarkup, QThread *home,
                     std::promise<TargetText> conversion) {
    PreparedTarget prepared{source, target, letters, nullptr, keepMarkup};
    // Many short lines are what building the blocks here saves. A few long lines cost their
    // layout instead, which only the pane itself can do, and adopting a document would lay a
    // long line out once more. Text of many lines shows as many soon.
    constexpr qsizetype kFewestLines = 512;
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < text.size() && breaks + 1 < kFewestLines; ++i)
        breaks += StartsABlock(text[i]) ? 1 : 0;
    if (breaks + 1 < kFewestLines) {
        conversion.set_value({});
        return prepared;
    }
    // Converting takes a good part of building the blocks: pieces of the text convert on
    // threads of their own while the document takes the first, which is small so that it
    // is soon done; the rest then goes in at once, which saves the document's text the
    // copies of growing piece by piece.
    constexpr int kPieces = 9;
    std::vector<std::future<Piece>> pieces;
    qsizetype start = 0;
    for (int piece = 1; piece <= kPieces && start < text.size(); ++piece) {
        const qsizetype goal =
            piece == 1 ? text.size() / 64 : text.size() * (piece - 1) / (kPieces - 1);
        qsizetype end = piece == kPieces ? text.size() : std::max(start, goal);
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
    bool holdsCr = false;
    {
        // Inside an edit block the cursor asks for no layout, which this thread has none of.
        QTextCursor cursor(document.get());
        cursor.beginEditBlock();
        Piece first = pieces.front().get();
        holdsCr = first.holdsCr;
        cursor.insertText(first.converted);
        std::vector<QString> rest;
        qsizetype size = 0;
        for (std::size_t k = 1; k < pieces.size(); ++k) {
            Piece piece = pieces[k].get();
            holdsCr = holdsCr || piece.holdsCr;
            size += piece.converted.size();
            rest.push_back(std::move(piece.converted));
        }
        QString joined;
        joined.reserve(size);
        for (const QString &piece : rest)
            joined.append(piece);
        // A CR before an LF would join their lines in the source's document.
        conversion.set_value(holdsCr ? TargetText() : TargetText{first.converted, joined});
        if (!holdsCr)
            cursor.insertText(joined);
        cursor.endEditBlock();
    }
    if (holdsCr)
        return prepared;
    document->moveToThread(home);
    prepared.document = std::move(document);
    return prepared;
}

} // namespace

bool StartsABlock(QChar c) noexcept {
    return c == u'\n' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

bool PreparedTarget::holds(const QTextDocument &source, const QString &text) {
    const QString raw = source.toRawText(); // its blocks joined by U+2029
    if (raw.size() != text.size())
        return false;
    for (qsizetype i = 0; i < raw.size(); ++i)
        if (raw[i] != text[i] && !(raw[i] == QChar::ParagraphSeparator && StartsABlock(text[i])))
            return false;
    return true;
}

std::future<PreparedTarget> PrepareTarget(QString text, engine::ScriptKind source,
                                          engine::ScriptKind target, engine::LetterSet letters,
                                          bool keepMarkup, std::promise<TargetText> conversion) {
    return std::async(std::launch::async, Build, std::move(text), source, target, letters,
                      keepMarkup, QThread::currentThread(), std::move(conversion));
}

} // namespace lumaret::window
