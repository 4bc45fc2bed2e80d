// SPDX-License-Identifier: GPL-3.0-or-later
// Every letter table as plain text, row by row, for the golden dump that shows any change to
// a table in review.
#pragma once

#include "engine/uTifinagh.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace lumaret::testing {

/// "U+XXXX c" for a code unit, the character itself left out where it would not show.
inline std::string DescribeUnit(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    std::string out = code;
    if (c <= 0x20 || (c >= 0xD800 && c <= 0xDFFF) || (c >= 0x064B && c <= 0x0652) || c == 0x0670)
        return out; // controls, the space, surrogates, and Arabic marks without a base
    out += ' ';
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

inline std::string DescribeText(std::u16string_view s) {
    std::string out;
    for (char16_t c : s)
        out += (out.empty() ? "" : ", ") + DescribeUnit(c);
    return out.empty() ? "(none)" : out;
}

template <class Table, class Row>
void DumpTable(std::string &out, const char *name, const Table &table, Row describe) {
    out += "# " + std::string(name) + ", " + std::to_string(table.size()) + " rows\n";
    for (std::size_t i = 0; i < table.size(); ++i)
        out += std::to_string(i) + "\t" + describe(table[i]) + "\n";
    out += "\n";
}

/// The dump of every table of the engine.
inline std::string DumpTables() {
    using namespace lumaret::engine;
    const auto pair = [](const LetterPair &row) {
        return DescribeUnit(row.KeyChar) + "\t" + DescribeUnit(row.OutputChar);
    };
    const auto variant = [](const VariantPair &row) {
        return DescribeText(row.Variant) + "\t" + DescribeText(row.Standard);
    };
    const auto arabic = [](const ArabicTifinaghRow &row) {
        const auto unit = [](std::int32_t c) {
            return c == 0 ? std::string("0") : DescribeUnit(static_cast<char32_t>(c));
        };
        return unit(row.ArabicChar) + "\t" + unit(row.MainForm) + "\t" + unit(row.VowelForm);
    };
    std::string out;
    DumpTable(out, "TifinaghLatinMap", TifinaghLatinMap, pair);
    DumpTable(out, "LatinTifinaghMap", LatinTifinaghMap, pair);
    DumpTable(out, "LatinArabicMap", LatinArabicMap, pair);
    DumpTable(out, "TifinaghArabicMap", TifinaghArabicMap, pair);
    DumpTable(out, "LatinVariantPairs", LatinVariantPairs, variant);
    // Numbered from 1, as the rules count its rows.
    out += "# ArabicTifinaghMap, " + std::to_string(ArabicTifinaghMap.size()) + " rows\n";
    for (std::size_t i = 0; i < ArabicTifinaghMap.size(); ++i)
        out += std::to_string(i + 1) + "\t" + arabic(ArabicTifinaghMap[i]) + "\n";
    return out;
}

} // namespace lumaret::testing
