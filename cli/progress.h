// SPDX-License-Identifier: GPL-3.0-or-later
// A one-line progress bar for long conversions, redrawn in place on a terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace lumaret::cliio {

class ProgressMeter {
  public:
    using Clock = std::chrono::steady_clock;

    /// Draws on fd (a terminal); totalBytes 0 means the size is not known in advance.
    ProgressMeter(int fd, std::uint64_t totalBytes);
    ProgressMeter(const ProgressMeter &) = delete;
    ProgressMeter &operator=(const ProgressMeter &) = delete;

    /// Counts bytes of input done; redraws at most a few times a second.
    void Advance(std::uint64_t bytes);
    /// Clears the bar from the terminal.
    void Finish();

    /// The text of the bar for the given state, without terminal controls.
    [[nodiscard]] static std::string Format(std::uint64_t done, std::uint64_t total,
                                            double seconds);

  private:
    int fd_;
    std::uint64_t total_;
    std::uint64_t done_ = 0;
    Clock::time_point start_;
    Clock::time_point lastDraw_;
    bool drawn_ = false;
};

} // namespace lumaret::cliio
