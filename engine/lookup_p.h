// SPDX-License-Identifier: GPL-3.0-or-later
// Internal: the lookup indexes behind the converters, exposed so that tests can hold them
// against a plain scan of the tables.
#pragma once

namespace lumaret::engine::detail {

enum class Table {
    TifinaghLatin,
    LatinTifinagh,
    LatinArabic,
    TifinaghArabic,
    LatinVariant,
    ArabicTifinagh
};

/// The row (from 0) that the index finds for c, or -1 when no row matches.
int IndexedRow(Table table, char16_t c) noexcept;

} // namespace lumaret::engine::detail
