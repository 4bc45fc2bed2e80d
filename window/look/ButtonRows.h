// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/convert.h"

#include <array>
#include <cstddef>

class QComboBox;
class QWidget;

namespace lumaret::window {

class FlatButton;

/// The row of script buttons over a pane: a button for each script, the hidden list that
/// goes with them, and the row that holds them.
struct ScriptButtonRow {
    QWidget *row = nullptr;
    std::array<FlatButton *, 4> buttons{}; ///< in the order of ScriptKind
    QComboBox *list = nullptr;

    [[nodiscard]] FlatButton *button(engine::ScriptKind script) const noexcept {
        return buttons[static_cast<std::size_t>(script)];
    }
};

/// The view tools of the tool row.
struct ToolButtons {
    FlatButton *zoomIn = nullptr;
    FlatButton *zoomOut = nullptr;
    FlatButton *wrap = nullptr;
    FlatButton *letters = nullptr;
    FlatButton *swap = nullptr;
    FlatButton *markup = nullptr; ///< keeps markup
};

} // namespace lumaret::window
