// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/ActiveLayout.h"

namespace lumaret::keyboard {

QString ActiveLayoutEnglishName() { return QStringLiteral("English"); }

} // namespace lumaret::keyboard
