// SPDX-License-Identifier: GPL-3.0-or-later
// The text controls: memo, label and single-line edit.
#pragma once

#include "controls/AbjTypes.h"
#include "controls/TAbjCustomEdit.h"
#include "controls/TAbjCustomMemo.h"
#include "controls/TAbjEdit.h"
#include "controls/TAbjLabel.h"
#include "controls/TAbjMemo.h"
