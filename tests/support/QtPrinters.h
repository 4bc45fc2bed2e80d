// SPDX-License-Identifier: GPL-3.0-or-later
// Readable test failures for Qt strings: UTF-8 in quotes, with line breaks and other controls
// written as escapes, so that a CR LF against a lone LF shows.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdio>
#include <ostream>

namespace lumaret::testing {

namespace detail {

inline void PrintEscaped(QStringView s, std::ostream *os) {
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

} // namespace detail

inline void PrintQuoted(QStringView s, std::ostream *os) {
    // A long text shows its two ends and its length: a page of digits explains nothing.
    constexpr qsizetype kHead = 160, kTail = 40;
    *os << '"';
    if (s.size() <= kHead + kTail + 20) {
        detail::PrintEscaped(s, os);
    } else {
        detail::PrintEscaped(s.first(kHead), os);
        *os << "\"…\"";
        detail::PrintEscaped(s.last(kTail), os);
    }
    *os << '"';
    if (s.size() > kHead + kTail + 20)
        *os << " (" << s.size() << " units)";
}

} // namespace lumaret::testing

// In the global namespace beside QString, where GoogleTest's argument-dependent lookup finds it.
inline void PrintTo(const QString &s, std::ostream *os) {
    lumaret::testing::PrintQuoted(s, os);
}
