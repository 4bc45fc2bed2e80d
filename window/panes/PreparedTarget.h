// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/convert.h"

#include <QString>
#include <QTextDocument>

#include <future>
#include <memory>
#include <vector>

namespace lumaret::window {

/// The characters at which QTextCursor::insertText starts a new block. The memo hands over
/// its text with the others standing in for U+2029, U+FDD0 and U+FDD1, which are text there.
[[nodiscard]] bool StartsABlock(QChar c) noexcept;

/// A target document built ahead, for a source that a paste is about to replace whole.
struct PreparedTarget {
    engine::ScriptKind source = engine::ScriptKind::skArabic;
    engine::ScriptKind target = engine::ScriptKind::skArabic;
    engine::LetterSet letterSet = engine::LetterSet::Classic;
    /// One block per line of the source, each its conversion; null when the text has few
    /// lines, or a CR, which the source's document would join with a following LF.
    std::unique_ptr<QTextDocument> document;
    /// Markup was kept (engine/markup.h).
    bool keepMarkup = false;

    /// Whether source holds exactly text, given in the document's line breaks.
    [[nodiscard]] static bool holds(const QTextDocument &source, const QString &text);
};

/// The conversion of a paste as a target built ahead holds it: pieces that end just after a
/// U+2029 (the last piece excepted), whose lines are the document's blocks; no pieces when no
/// document is built.
using TargetText = std::vector<QString>;

/// Starts converting text, in a document's line breaks, line by line into a new document on
/// a thread of its own; the document is moved to the calling thread when done. conversion
/// gets the converted text as soon as it is whole, before the document is. Building a
/// document's blocks costs Qt about as much as the paste into the source itself, so the two
/// run side by side.
[[nodiscard]] std::future<PreparedTarget>
PrepareTarget(QString text, engine::ScriptKind source, engine::ScriptKind target,
              engine::LetterSet letters = engine::LetterSet::Classic, bool keepMarkup = false,
              std::promise<TargetText> conversion = {});

} // namespace lumaret::window
