// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

namespace lumaret::window {

/// The About box: a small borderless, modeless window beside the main window. Created
/// hidden at start-up.
class Tfrm_T_About : public QDialog {
    Q_OBJECT

public:
    explicit Tfrm_T_About(QWidget *parent = nullptr);
};

} // namespace lumaret::window
