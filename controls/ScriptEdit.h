// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/ScriptEditBase.h"

namespace lumaret::controls {

/// The single-line field that windows place, with its number properties published.
class TAbjEdit : public TAbjCustomEdit {
    Q_OBJECT
    Q_PROPERTY(bool NumbersOnly READ NumbersOnly WRITE SetNumbersOnly)
    Q_PROPERTY(double MaxNumber READ MaxNumber WRITE SetMaxNumber)
    Q_PROPERTY(double MinNumber READ MinNumber WRITE SetMinNumber)
    Q_PROPERTY(int AsInteger READ AsInteger WRITE SetAsInteger)
    Q_PROPERTY(QString AsSQLValue READ AsSQLValue)

  public:
    /// Creates an empty field.
    explicit TAbjEdit(QWidget *parent = nullptr) : TAbjCustomEdit(parent) {}
};

} // namespace lumaret::controls
