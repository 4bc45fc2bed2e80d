// SPDX-License-Identifier: GPL-3.0-or-later
// --from auto: the script of an input, from the letters at its start.
#pragma once

#include "engine/detect.h"

#include <optional>
#include <string>

namespace lumaret::convert {

/// The script of the input's first MiB of text. Standard input that is not a regular file is
/// first copied into memory, which then stands in for it, so that the run reads it from the
/// start. Nothing when the input cannot be opened or read (the run then says why).
[[nodiscard]] std::optional<engine::ScriptGuess> GuessInputScript(const std::string &path);

} // namespace lumaret::convert
