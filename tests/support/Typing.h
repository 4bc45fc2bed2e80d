// SPDX-License-Identifier: GPL-3.0-or-later
// Typing as a keyboard layout delivers it, for the tests of the text panes and the window.
#pragma once

#include <QString>
#include <Qt>

class QWidget;

namespace lumaret::testing {

/// Types text into widget one character at a time: a key press and release with that text and
/// no key code, as a layout that writes the letter directly sends it.
void Type(QWidget *widget, const QString &text);

/// Presses and releases key with modifiers.
void Press(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

} // namespace lumaret::testing
