// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start: a main window for each file named on the command line.
#pragma once

#include "window/app/MainWindow.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace lumaret::window {

/// Shows a main window, with its hidden About box, for each file and opens the file in it;
/// without files, one empty window. keyboardBackend as for MainWindow.
[[nodiscard]] std::vector<std::unique_ptr<MainWindow>>
OpenMainWindows(const QStringList &files, keyboard::KeyboardBackend *keyboardBackend = nullptr);

} // namespace lumaret::window
