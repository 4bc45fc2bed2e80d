// SPDX-License-Identifier: GPL-3.0-or-later
// Carrying a plan out: the conversion object behind the stream, the outputs, the reports.
#pragma once

#include "cli/codepointmap.h"
#include "cli/lossreport.h"
#include "cli/plan.h"
#include "cli/streamconvert.h"

#include <cstddef>
#include <optional>

namespace lumaret::convert {

/// The conversion of inputs [first, first + count) of a plan, with the fast path the plan
/// chose behind the transforms. Holds what the fast path points to, so it stays where it is.
class PlannedConversion {
  public:
    PlannedConversion(const Plan &plan, std::size_t first, std::size_t count);
    PlannedConversion(const PlannedConversion &) = delete;
    PlannedConversion &operator=(const PlannedConversion &) = delete;

    [[nodiscard]] const cliio::Conversion &Get() const noexcept { return conversion_; }

  private:
    struct Pair {
        engine::ScriptKind source, target;
    };
    void SetUpWriter(const Plan &plan);

    Pair pair_;
    Direction direction_{}; // what the markup-keeping writer converts around a lone CR
    std::optional<cliio::CodePointMap> codePoints_;
    std::optional<cliio::CodePointSet> carefulLines_; // the lines the map leaves to the transform
    engine::Utf8LineWriter utf8Writer_ = nullptr;     // behind conversion_.utf8Lines
    cliio::Conversion conversion_;
};

/// Runs the plan; the exit status. Messages go to standard error.
[[nodiscard]] int Run(const Plan &plan);

} // namespace lumaret::convert
