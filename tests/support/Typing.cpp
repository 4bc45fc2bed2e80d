// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/Typing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

namespace lumaret::testing {

// Sends key events straight to a widget and returns once they are handled, so a test can check the
// result at once. A character outside the BMP arrives as two presses, each carrying one surrogate.
void Type(QWidget *widget, const QString &text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

void Press(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(widget, key, modifiers);
}

} // namespace lumaret::testing
