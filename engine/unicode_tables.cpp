// SPDX-License-Identifier: GPL-3.0-or-later
// The Unicode seam from tables made at build time, for builds without ICU at run time.
#include "engine/unicode_p.h"
#include "engine/unicode_tables_p.h"

#include "unicode_case_tables.inc" // generated

namespace lumaret::engine::unicode {

char16_t SimpleUpper(char16_t c) noexcept {
    return tables::MapCase(tables::kUpperIndex, tables::kUpperDeltas, c);
}
char16_t SimpleLower(char16_t c) noexcept {
    return tables::MapCase(tables::kLowerIndex, tables::kLowerDeltas, c);
}

} // namespace lumaret::engine::unicode
