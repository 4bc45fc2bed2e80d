// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace lumaret::keyboard {

class KeyboardBackend;

/// English language name of the backend's active keyboard layout ("English" when it cannot
/// tell).
QString ActiveLayoutEnglishName(const KeyboardBackend &backend);

/// The same for the process-wide backend.
QString ActiveLayoutEnglishName();

} // namespace lumaret::keyboard
