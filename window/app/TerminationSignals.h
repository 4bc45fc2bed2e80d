// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace lumaret::window {

/// Ends the application's event loop on SIGTERM and SIGINT, so the program takes down what it
/// set up (the keyboard layout it switched, above all) as on a normal quit. The loop returns
/// 128 + the signal's number. A second signal while that runs ends the program at once.
/// Call once, after the application object exists. False when the handlers cannot be installed.
bool QuitOnTerminationSignals();

} // namespace lumaret::window
