// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace lumaret::keyboard {

/// English language name of the active keyboard layout ("English" when no backend can tell).
QString ActiveLayoutEnglishName();

} // namespace lumaret::keyboard
