// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/fT_About.h"

namespace lumaret::window {

// Builds a modeless dialog without a window frame at a starting size of 304 by 364, and paints its
// pale grey background through its palette.
Tfrm_T_About::Tfrm_T_About(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frm_T_About"));
    setModal(false);
    resize(304, 364);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(247, 247, 247));
    setPalette(colours);
    setAutoFillBackground(true);
}

} // namespace lumaret::window
