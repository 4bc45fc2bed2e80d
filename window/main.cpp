// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program: the main window, and the About box created hidden beside it.
#include "window/fT_About.h"
#include "window/fTifinagh_Convert.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // A top-level window always has its own task-bar button here.
    QApplication::setApplicationName(QStringLiteral("Lumaret"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lumaret"));
    lumaret::window::InstallFontSubstitutions();

    lumaret::window::Tfrm_Tifinagh_Convert frm_Tifinagh_Convert;
    auto *frm_T_About = new lumaret::window::Tfrm_T_About(&frm_Tifinagh_Convert);
    frm_T_About->hide();

    frm_Tifinagh_Convert.show();
    return QApplication::exec();
}
