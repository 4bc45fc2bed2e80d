// SPDX-License-Identifier: GPL-3.0-or-later
// Case mapping and normal-form properties from tables made at build time, without ICU.
#include "engine/unicode_p.h"
#include "engine/unicode_tables_p.h"

#include "unicode_tables.inc" // generated

namespace lumaret::engine::unicode {

char16_t SimpleUpper(char16_t c) noexcept {
    return tables::MapCase(tables::kUpperIndex, tables::kUpperValues, c);
}
char16_t SimpleLower(char16_t c) noexcept {
    return tables::MapCase(tables::kLowerIndex, tables::kLowerValues, c);
}
NormalForm NormalFormOf(char16_t c) noexcept {
    return static_cast<NormalForm>(
        tables::Lookup(tables::kNormalFormIndex, tables::kNormalFormValues, c));
}
const char *PropertiesIcuVersion() noexcept {
    return nullptr;
}

} // namespace lumaret::engine::unicode
