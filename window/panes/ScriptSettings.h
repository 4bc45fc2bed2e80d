// SPDX-License-Identifier: GPL-3.0-or-later
// The fonts the windows ask for and what each script sets on a pane.
#pragma once

#include "controls/ScriptMemo.h"
#include "engine/convert.h"

#include <QFont>
#include <QString>

namespace lumaret::window {

/// Registers installed fonts behind the font names the windows ask for, so that Arabic,
/// Latin and Tifinagh text never shows as boxes. Call before the first window is built;
/// later calls do nothing.
void InstallFontSubstitutions();

/// The font of the window's own captions and buttons.
[[nodiscard]] QFont WindowFont();
/// The font a text pane starts with, before any script is applied.
[[nodiscard]] QFont PaneFont();
/// The font of a palette key's caption, pixels high.
[[nodiscard]] QFont PaletteKeyFont(int pixels);

/// The family a pane of script shows its text in.
[[nodiscard]] QString FontName(engine::ScriptKind script);

/// Gives each pane the direction and font family of its script; the target takes the
/// source's size.
void ApplyPaneScripts(controls::ScriptMemo &source, engine::ScriptKind sourceScript,
                      controls::ScriptMemo &target, engine::ScriptKind targetScript);

} // namespace lumaret::window
