// SPDX-License-Identifier: GPL-3.0-or-later
// The extended indexes as built, against the same indexes with every unit read by the rules.
#include "engine/indexes_p.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
using namespace lumaret::engine;
using namespace lumaret::engine::detail;

// The first unit where two tables differ, or -1.
template <typename Table> long FirstDifference(const Table &a, const Table &b) {
    for (std::size_t c = 0; c < a.size(); ++c)
        if (a[c] != b[c])
            return static_cast<long>(c);
    return -1;
}

TEST(ExtendedIndexes, MostUnitsTakeAShortcutToWhatTheRulesGive) {
    for (const LetterSet letters : {LetterSet::Extended, LetterSet::Kabyle}) {
        const auto built = std::make_unique<ExtendedIndexes>(letters);
        const auto ruled = std::make_unique<ExtendedIndexes>(letters, true);
        const std::string set = letters == LetterSet::Kabyle ? "kabyle " : "extended ";
        auto expectSame = [&](const auto &a, const auto &b, const char *name) {
            EXPECT_EQ(FirstDifference(a, b), -1) << set << name;
        };
        expectSame(built->care, ruled->care, "care");
        expectSame(built->flags, ruled->flags, "flags");
        expectSame(built->latinFold, ruled->latinFold, "latinFold");
        expectSame(built->kavroFold, ruled->kavroFold, "kavroFold");
        const struct {
            CarefulMap ExtendedIndexes::*map;
            const char *name;
        } kMaps[] = {{&ExtendedIndexes::latinTifinagh, "latinTifinagh"},
                     {&ExtendedIndexes::kavroTifinagh, "kavroTifinagh"},
                     {&ExtendedIndexes::latinArabic, "latinArabic"},
                     {&ExtendedIndexes::tifinaghArabic, "tifinaghArabic"},
                     {&ExtendedIndexes::tifinaghLatin, "tifinaghLatin"},
                     {&ExtendedIndexes::tifinaghKavro, "tifinaghKavro"},
                     {&ExtendedIndexes::latinLatin, "latinLatin"},
                     {&ExtendedIndexes::latinKavro, "latinKavro"},
                     {&ExtendedIndexes::kavroLatin, "kavroLatin"}};
        for (const auto &m : kMaps) {
            expectSame(((*built).*(m.map)).full, ((*ruled).*(m.map)).full, m.name);
            expectSame(((*built).*(m.map)).flagged, ((*ruled).*(m.map)).flagged, m.name);
        }
        expectSame(built->arabicChar, ruled->arabicChar, "arabicChar");
        expectSame(built->variantRow, ruled->variantRow, "variantRow");
        expectSame(built->kavroArabic, ruled->kavroArabic, "kavroArabic");
        EXPECT_EQ(built->tifinaghLetters, ruled->tifinaghLetters) << set;
        expectSame(built->latinClass, ruled->latinClass, "latinClass");
        expectSame(built->kavroClass, ruled->kavroClass, "kavroClass");
        expectSame(built->latinHamza, ruled->latinHamza, "latinHamza");
        expectSame(built->kavroHamza, ruled->kavroHamza, "kavroHamza");
    }
}

} // namespace
