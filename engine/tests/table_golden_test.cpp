// SPDX-License-Identifier: GPL-3.0-or-later
// The tables against their golden dump, so that a changed row shows as a diff in review.
#include "engine/tests/table_dump.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

TEST(LetterTables, MatchTheirGoldenDump) {
    const std::string path = LUMARET_ENGINE_TEST_DATA "/tables.txt";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "cannot read " << path;
    const std::string golden{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(lumaret::testing::DumpTables(), golden)
        << "a table changed; if on purpose, scripts/update-golden.sh rewrites " << path;
}

} // namespace
