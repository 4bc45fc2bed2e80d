// SPDX-License-Identifier: GPL-3.0-or-later
// The Unicode properties of every unit at once, from the tables that lumaret_unicode_tablegen
// makes at build time: a block of 256 units at a time instead of 65536 calls into ICU. Where the
// properties come from ICU at run time, the tables serve only when that ICU is the one they were
// made from; with any other, the properties are asked of it one unit at a time.
#include "engine/unicode_p.h"
#include "engine/unicode_tables_p.h"

#include "unicode_tables.inc" // generated

#include <cstring>

namespace lumaret::engine::unicode {
namespace {

bool TablesAreOfThisIcu() noexcept {
    static const bool same = [] {
        const char *icu = PropertiesIcuVersion();
        return icu == nullptr || std::strcmp(icu, tables::kIcuVersion) == 0;
    }();
    return same;
}

// Every unit's value of a two-level table, through `read` (a block of values and the unit's
// offset in it), or of `one` unit by unit.
template <typename Out, typename Read, typename One>
void Fill(std::span<Out, kAllUnits> out, const std::uint8_t *index, Read read, One one) noexcept {
    if (!TablesAreOfThisIcu()) {
        for (std::size_t c = 0; c < kAllUnits; ++c)
            out[c] = one(static_cast<char16_t>(c));
        return;
    }
    for (std::size_t high = 0; high < 256; ++high)
        for (std::size_t low = 0; low < 256; ++low)
            out[high << 8 | low] = read(index[high] * 256u + low, high << 8 | low);
}

} // namespace

void AllSimpleUpper(std::span<char16_t, kAllUnits> out) noexcept {
    Fill(
        out, tables::kUpperIndex,
        [](std::size_t at, std::size_t c) {
            return static_cast<char16_t>(c + tables::kUpperValues[at]);
        },
        SimpleUpper);
}
void AllSimpleLower(std::span<char16_t, kAllUnits> out) noexcept {
    Fill(
        out, tables::kLowerIndex,
        [](std::size_t at, std::size_t c) {
            return static_cast<char16_t>(c + tables::kLowerValues[at]);
        },
        SimpleLower);
}
void AllNormalForms(std::span<NormalForm, kAllUnits> out) noexcept {
    Fill(
        out, tables::kNormalFormIndex,
        [](std::size_t at, std::size_t) {
            return static_cast<NormalForm>(tables::kNormalFormValues[at]);
        },
        NormalFormOf);
}

} // namespace lumaret::engine::unicode
