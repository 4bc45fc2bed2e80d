// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/ScriptMemoBase.h"

namespace lumaret::controls {

/// The memo that windows place: TAbjCustomMemo with the caret's line and column and the
/// focus-on-entry switch made public.
class TAbjMemo : public TAbjCustomMemo {
    Q_OBJECT
    Q_PROPERTY(int CurLine READ CurLine WRITE SetCurLine)
    Q_PROPERTY(int CurCol READ CurCol WRITE SetCurCol)
    Q_PROPERTY(bool AutoFocus READ AutoFocus WRITE SetAutoFocus)

  public:
    /// Creates an empty memo.
    explicit TAbjMemo(QWidget *parent = nullptr) : TAbjCustomMemo(parent) {}

    using TAbjCustomMemo::AutoFocus;
    using TAbjCustomMemo::CurCol;
    using TAbjCustomMemo::CurLine;
    using TAbjCustomMemo::SetAutoFocus;
    using TAbjCustomMemo::SetCurCol;
    using TAbjCustomMemo::SetCurLine;
};

} // namespace lumaret::controls
