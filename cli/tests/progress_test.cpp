// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/progress.h"

#include <gtest/gtest.h>

namespace lumaret::cliio {
namespace {

// Checks the one-line progress text against exact strings. A row of the table gives the bytes
// done, the total and the seconds passed; the parameterised test hands them to
// ProgressMeter::Format and compares the whole result, spaces included. Time comes in as a number,
// so no test has to wait.
struct BarCase {
    const char *name;
    std::uint64_t done, total;
    double seconds;
    const char *text;
};

constexpr std::uint64_t kMiB = 1 << 20;

// A total of 0 stands for an unknown size and gives no bar, share or time left. In LongWayToGo
// 4095 MiB remain at 1 MiB/s, and 4095 s is 1:08:15.
const BarCase kBars[] = {
    {"Start", 0, 256 * kMiB, 0.0,
     "  0% [........................] 0.0/256.0 MiB  0.0 MiB/s  --:-- left"},
    {"Half", 128 * kMiB, 256 * kMiB, 2.0,
     " 50% [############............] 128.0/256.0 MiB  64.0 MiB/s  0:02 left"},
    {"LongWayToGo", 1 * kMiB, 4096 * kMiB, 1.0,
     "  0% [........................] 1.0/4096.0 MiB  1.0 MiB/s  1:08:15 left"},
    {"Done", 10 * kMiB, 10 * kMiB, 0.5,
     "100% [########################] 10.0/10.0 MiB  20.0 MiB/s  0:00 left"},
    {"SizeUnknown", 3 * kMiB, 0, 2.0, "3.0 MiB  1.5 MiB/s"},
};

void PrintTo(const BarCase &c, std::ostream *os) {
    *os << c.name;
}

class ProgressBar : public ::testing::TestWithParam<BarCase> {};

TEST_P(ProgressBar, ShowsShareRateAndTimeLeft) {
    const auto &c = GetParam();
    EXPECT_EQ(ProgressMeter::Format(c.done, c.total, c.seconds), c.text);
}

INSTANTIATE_TEST_SUITE_P(CliProgress, ProgressBar, ::testing::ValuesIn(kBars),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace lumaret::cliio
