// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/ScriptMemoBase.h"

namespace lumaret::controls {

/// The memo that windows place: ScriptMemoBase with the caret's line and column and the
/// focus-on-entry switch made public.
class ScriptMemo : public ScriptMemoBase {
    Q_OBJECT
    Q_PROPERTY(int caretLine READ caretLine WRITE setCaretLine)
    Q_PROPERTY(int caretColumn READ caretColumn WRITE setCaretColumn)
    Q_PROPERTY(bool autoFocus READ autoFocus WRITE setAutoFocus)

  public:
    /// Creates an empty memo.
    explicit ScriptMemo(QWidget *parent = nullptr) : ScriptMemoBase(parent) {}

    using ScriptMemoBase::autoFocus;
    using ScriptMemoBase::caretColumn;
    using ScriptMemoBase::caretLine;
    using ScriptMemoBase::setAutoFocus;
    using ScriptMemoBase::setCaretColumn;
    using ScriptMemoBase::setCaretLine;
};

} // namespace lumaret::controls
