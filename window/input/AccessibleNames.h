// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace lumaret::window {

class MainWindow;

/// Gives every control of form a name for screen readers and a tooltip, in the interface's
/// language; the tooltips of buttons with a shortcut show it. Call once the controls exist.
void NameControls(MainWindow &form);

} // namespace lumaret::window
