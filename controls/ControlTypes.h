// SPDX-License-Identifier: GPL-3.0-or-later
// Value types shared by the text controls.
#pragma once

#include <QObject>

namespace lumaret::controls {
Q_NAMESPACE

/// Horizontal alignment of a control's text.
enum TextAlignment { taLeftJustify, taRightJustify, taCenter };
Q_ENUM_NS(TextAlignment)

/// Reading order and alignment of a control.
enum BiDiMode {
    bdLeftToRight,            // left-to-right reading, left alignment, scroll bar on the right
    bdRightToLeft,            // right-to-left reading, mirrored alignment, scroll bar on the left
    bdRightToLeftNoAlign,     // right-to-left reading, scroll bar on the left, alignment as set
    bdRightToLeftReadingOnly, // right-to-left reading only
};
Q_ENUM_NS(BiDiMode)

} // namespace lumaret::controls
