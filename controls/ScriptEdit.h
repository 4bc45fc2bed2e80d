// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/ScriptEditBase.h"

namespace lumaret::controls {

/// The single-line field that windows place, with its number properties published.
class ScriptEdit : public ScriptEditBase {
    Q_OBJECT
    Q_PROPERTY(bool numbersOnly READ numbersOnly WRITE setNumbersOnly)
    Q_PROPERTY(double maxNumber READ maxNumber WRITE setMaxNumber)
    Q_PROPERTY(double minNumber READ minNumber WRITE setMinNumber)
    Q_PROPERTY(int asInteger READ asInteger WRITE setAsInteger)
    Q_PROPERTY(QString asSqlValue READ asSqlValue)

  public:
    /// Creates an empty field.
    explicit ScriptEdit(QWidget *parent = nullptr) : ScriptEditBase(parent) {}
};

} // namespace lumaret::controls
