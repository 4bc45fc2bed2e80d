// SPDX-License-Identifier: GPL-3.0-or-later
// The text controls: memo, label and single-line edit.
#pragma once

#include "controls/ControlTypes.h"
#include "controls/ScriptEdit.h"
#include "controls/ScriptEditBase.h"
#include "controls/ScriptLabel.h"
#include "controls/ScriptMemo.h"
#include "controls/ScriptMemoBase.h"
