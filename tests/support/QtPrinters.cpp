// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/QtPrinters.h"

#include <cstdio>

namespace lumaret::testing {

namespace {

// Renders a Qt string as quoted UTF-8 for test messages, so that invisible and broken characters
// can be seen. PrintQuoted decides how much of the text shows and adds the quotes. PrintEscaped
// walks that part unit by unit, taking a surrogate pair as one character and writing a lone
// surrogate as an escape.
void PrintEscaped(QStringView s, std::ostream *os) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        const bool pair =
            QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate();
        char escape[16] = {};
        if (c == u'\r')
            *os << "\\r";
        else if (c == u'\n')
            *os << "\\n";
        else if (c == u'"' || c == u'\\')
            *os << '\\' << char(c);
        else if (c < 0x20) {
            std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(c));
            *os << escape;
        } else if (QChar::isSurrogate(c) && !pair) {
            std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(c));
            *os << escape;
        } else {
            *os << s.sliced(i, pair ? 2 : 1).toUtf8().toStdString();
            i += pair ? 1 : 0;
        }
    }
}

} // namespace

void PrintQuoted(QStringView s, std::ostream *os) {
    // A long text shows its two ends and its length: a page of digits explains nothing.
    constexpr qsizetype kHead = 160, kTail = 40;
    *os << '"';
    // The slack of 20 avoids a cut that saves little: 220 units still print whole, while 221 lose
    // 21 from the middle.
    if (s.size() <= kHead + kTail + 20) {
        PrintEscaped(s, os);
    } else {
        PrintEscaped(s.first(kHead), os);
        *os << "\"…\"";
        PrintEscaped(s.last(kTail), os);
    }
    *os << '"';
    if (s.size() > kHead + kTail + 20)
        *os << " (" << s.size() << " units)";
}

} // namespace lumaret::testing
