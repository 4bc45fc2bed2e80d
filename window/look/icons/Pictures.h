// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own pictures, drawn from the SVG files compiled into it.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace lumaret::window {

/// Resource paths of the tool pictures and the program's icon.
namespace pictures {
inline constexpr char kProgram[] = ":/lumaret/icons/lumaret.svg";
inline constexpr char kZoomIn[] = ":/lumaret/icons/zoom-in.svg";
inline constexpr char kZoomOut[] = ":/lumaret/icons/zoom-out.svg";
inline constexpr char kWrap[] = ":/lumaret/icons/wrap.svg";
inline constexpr char kSwap[] = ":/lumaret/icons/swap.svg";
inline constexpr char kKeyboard[] = ":/lumaret/icons/keyboard.svg";
inline constexpr char kOpen[] = ":/lumaret/icons/open.svg";
inline constexpr char kSave[] = ":/lumaret/icons/save.svg";
inline constexpr char kCopy[] = ":/lumaret/icons/copy.svg";
} // namespace pictures

/// The SVG picture at path drawn into size logical pixels, sharp at devicePixelRatio; a null
/// pixmap when path holds no readable SVG.
[[nodiscard]] QPixmap SvgPixmap(const QString &path, QSize size, qreal devicePixelRatio = 1.0);

/// An icon of the SVG picture at path, drawn for the sizes of tool buttons and windows.
/// forDarkBackground redraws the tool pictures' dark blue, dark grey and white in light
/// counterparts, which stand out on a dark theme's buttons.
[[nodiscard]] QIcon SvgIcon(const QString &path, bool forDarkBackground = false);

} // namespace lumaret::window
