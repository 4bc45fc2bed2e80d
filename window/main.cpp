// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program: the main window, and the About box created hidden beside it.
#include "window/ScriptSettings.h"
#include "window/TerminationSignals.h"
#include "window/about/fT_About.h"
#include "window/fTifinagh_Convert.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    // A top-level window always has its own task-bar button here.
    QApplication::setApplicationName(QStringLiteral("Lumaret"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lumaret"));
    lumaret::window::InstallFontSubstitutions();
    // Ended from outside, it still puts back the keyboard layout it switched.
    lumaret::window::QuitOnTerminationSignals();

    lumaret::window::Tfrm_Tifinagh_Convert frm_Tifinagh_Convert;
    // A child of the main window: it goes with it, and the main window finds it by type.
    new lumaret::window::Tfrm_T_About(&frm_Tifinagh_Convert);

    frm_Tifinagh_Convert.show();
    return QApplication::exec();
}
