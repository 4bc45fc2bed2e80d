// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window's QString text meets the engine's UTF-16 strings, without copying.
#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <string_view>

namespace lumaret::window {

/// The code units of text as the engine takes them; valid while text is.
[[nodiscard]] inline std::u16string_view Utf16(QStringView text) noexcept {
    return {text.utf16(), static_cast<std::size_t>(text.size())};
}

/// A QString holding the code units of text.
[[nodiscard]] inline QString ToQString(std::u16string_view text) {
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

} // namespace lumaret::window
