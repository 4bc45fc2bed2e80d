// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/look/ButtonRows.h"

class QSplitter;
class QToolButton;
class QWidget;

namespace lumaret::controls {
class ScriptMemo;
} // namespace lumaret::controls

namespace lumaret::window {

class DocumentFiles;

/// The controls of a main window that carry a name for screen readers.
struct NamedControls {
    controls::ScriptMemo *sourcePane = nullptr;
    controls::ScriptMemo *targetPane = nullptr;
    const ScriptButtonRow *sourceButtons = nullptr;
    const ScriptButtonRow *targetButtons = nullptr;
    ToolButtons tools;
    const DocumentFiles *files = nullptr;
    QWidget *aboutLabel = nullptr;
    QToolButton *keyboardButton = nullptr;
    QSplitter *splitter = nullptr;
};

/// Gives every control a name for screen readers and a tooltip, in the interface's
/// language; the tooltips of buttons with a shortcut show it. Call once the controls exist.
void NameControls(const NamedControls &controls);

} // namespace lumaret::window
