// SPDX-License-Identifier: GPL-3.0-or-later
// Readable test failures for Qt strings: UTF-8 in quotes, with line breaks and other controls
// written as escapes, so that a CR LF against a lone LF shows.
#pragma once

#include <QString>
#include <QStringView>

#include <ostream>

namespace lumaret::testing {

void PrintQuoted(QStringView s, std::ostream *os);

} // namespace lumaret::testing

// In the global namespace beside QString, where GoogleTest's argument-dependent lookup finds it.
inline void PrintTo(const QString &s, std::ostream *os) {
    lumaret::testing::PrintQuoted(s, os);
}
