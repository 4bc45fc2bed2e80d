// SPDX-License-Identifier: GPL-3.0-or-later
// Every letter table as plain text, row by row, for the golden dump that shows any change to
// a table in review.
#pragma once

#include "engine/convert.h"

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
void DumpTable(std::string &out, const char *name, const Table &table, Row describe,
               std::size_t firstRow = 0) {
    out += "# " + std::string(name) + ", " + std::to_string(table.size()) + " rows\n";
    for (std::size_t i = 0; i < table.size(); ++i)
        out += std::to_string(firstRow + i) + "\t" + describe(table[i]) + "\n";
    out += "\n";
}

/// The dump of every table of the engine, the classic letter set first.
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
    const auto kavro = [](const KavroLetter &row) {
        return DescribeUnit(row.Kavro) + "\t" + DescribeUnit(row.Latin) + "\t" +
               DescribeUnit(row.Tifinagh) + "\t" + DescribeUnit(row.Arabic);
    };
    std::string out;
    DumpTable(out, "TifinaghLatinMap", TifinaghLatinMap(), pair);
    DumpTable(out, "LatinTifinaghMap", LatinTifinaghMap(), pair);
    DumpTable(out, "LatinArabicMap", LatinArabicMap(), pair);
    DumpTable(out, "TifinaghArabicMap", TifinaghArabicMap(), pair);
    DumpTable(out, "LatinVariantPairs", LatinVariantPairs(), variant);
    // Numbered from 1, as the rules count its rows.
    DumpTable(out, "ArabicTifinaghMap", ArabicTifinaghMap(), arabic, 1);
    DumpTable(out, "ExtendedTifinaghLatinRows", ExtendedTifinaghLatinRows(), pair);
    DumpTable(out, "ExtendedLatinTifinaghRows", ExtendedLatinTifinaghRows(), pair);
    DumpTable(out, "ExtendedLatinArabicRows", ExtendedLatinArabicRows(), pair);
    DumpTable(out, "ExtendedTifinaghArabicRows", ExtendedTifinaghArabicRows(), pair);
    DumpTable(out, "ExtendedArabicTifinaghRows", ExtendedArabicTifinaghRows(), pair);
    DumpTable(out, "ExtendedArabicReadings", ExtendedArabicReadings(), pair);
    DumpTable(out, "ExtendedLatinVariantPairs", ExtendedLatinVariantPairs(), variant);
    DumpTable(out, "ExtendedKavroLetters", KavroLetters(LetterSet::Extended), kavro);
    return out;
}

} // namespace lumaret::testing
