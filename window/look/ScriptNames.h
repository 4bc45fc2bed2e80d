// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/convert.h"

#include <QString>

namespace lumaret::window {

/// The name of script in the interface's language (QLocale's default), as a caption: from
/// the locale data of ICU where it has one, else from the program's translations.
[[nodiscard]] QString ScriptName(engine::ScriptKind script);

} // namespace lumaret::window
