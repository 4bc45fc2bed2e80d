// SPDX-License-Identifier: GPL-3.0-or-later
// File names as messages show them: a name with control characters, bidirectional controls or
// bytes that are not UTF-8 is quoted so that it cannot move the cursor or reorder the line.
#pragma once

#include <string>
#include <string_view>

namespace lumaret::cliio {

/// The name as it is when it holds nothing that a terminal would act on; otherwise the whole
/// name in shell quoting, $'...', with such characters written as \n, \t, \xHH or \uHHHH.
[[nodiscard]] std::string DisplayName(std::string_view path);

} // namespace lumaret::cliio
