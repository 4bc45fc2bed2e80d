// SPDX-License-Identifier: GPL-3.0-or-later
// How a memo's text stands in its document.
#pragma once

#include "controls/TextRoutines.h"

#include <QString>
#include <QTextCursor>

#include <utility>

namespace lumaret::controls::detail {

// The document breaks lines at LF; CR LF and a lone CR become one LF, and the characters that
// would break it elsewhere take their stand-ins.
inline QString ToDocumentText(QString text) {
    // Looking for a CR costs a small part of replacing CR LF, which a text without one skips.
    if (text.contains(u'\r')) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
    }
    return ToDocumentCharacters(std::move(text));
}

// The selection as the document holds it, its blocks joined with LF.
inline QString DocumentSelection(const QTextCursor &cursor) {
    return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

} // namespace lumaret::controls::detail
