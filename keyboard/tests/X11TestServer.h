// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "XvfbServer.h"

#include <string>
#include <vector>

namespace lumaret::keyboard::testing {

/// The server the X11 tests run against.
XvfbServer &TestServer();
/// setxkbmap arguments of the keymap the tests start from: English (US), Arabic, Tifinagh.
extern const std::vector<std::string> kTestLayout;
/// Runs setxkbmap on the test server; empty on success, else why it failed.
std::string SetKeymap(const std::vector<std::string> &layout);

} // namespace lumaret::keyboard::testing
