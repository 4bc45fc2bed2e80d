// SPDX-License-Identifier: GPL-3.0-or-later
// Prints every letter table; scripts/update-golden.sh writes it to engine/tests/data/tables.txt.
#include "engine/tests/table_dump.h"

#include <iostream>

int main() {
    std::cout << lumaret::testing::DumpTables();
    return std::cout.good() ? 0 : 1;
}
