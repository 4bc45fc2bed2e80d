// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/convert.h"
#include "text.h"

#include <gtest/gtest.h>

namespace {
using namespace lumaret::engine;
using enum ScriptKind;

TEST(ConvertLine, DispatchesEachPairOfScripts) {
    const std::u16string_view arabic = u"ازول", latin = u"azul", tifinagh = u"ⵜⴰⵎⴰⵣⵉⵖⵜ",
                              kavro = u"tamazivt";
    struct Case {
        ScriptKind source, target;
        std::u16string_view in, out;
    };
    const Case cases[] = {
        {skArabic, skArabic, arabic, arabic},          {skArabic, skLatin, arabic, latin},
        {skArabic, skTifinagh, arabic, u"ⴰⵣⵓⵍ"},       {skArabic, skKavro, u"ضغ", u"Dv"},
        {skLatin, skArabic, latin, u"أزول"},           {skLatin, skLatin, u"vγ", u"ḍɣ"},
        {skLatin, skTifinagh, latin, u"ⴰⵣⵓⵍ"},         {skLatin, skKavro, u"ɣ", u"v"},
        {skTifinagh, skArabic, tifinagh, u"تامازيغت"}, {skTifinagh, skLatin, tifinagh, u"tamaziɣt"},
        {skTifinagh, skTifinagh, tifinagh, tifinagh},  {skTifinagh, skKavro, tifinagh, kavro},
        {skKavro, skArabic, kavro, u"تامازيغت"},       {skKavro, skLatin, kavro, u"tamaziɣt"},
        {skKavro, skTifinagh, kavro, tifinagh},        {skKavro, skKavro, kavro, kavro},
    };
    for (const auto &c : cases)
        EXPECT_U16_EQ(ConvertLine(c.in, c.source, c.target), c.out,
                      "pair " + std::to_string(int(c.source)) + "," +
                          std::to_string(int(c.target)));
}

TEST(ConvertWholeText, KeepsEveryBreakAndTheFinalOne) {
    struct Case {
        std::u16string_view in, out;
    };
    // Same script on both sides, so each line comes back as it went in.
    const Case cases[] = {
        {u"", u""},
        {u"abc", u"abc"},
        {u"x\r\n", u"x\r\n"},
        {u"ab\r\ncd", u"ab\r\ncd"},
        {u"ab\r\nc", u"ab\r\nc"},
        {u"a\r\nb\r\nc", u"a\r\nb\r\nc"},
        {u"abc\r\n\r\n", u"abc\r\n\r\n"},
        {u"\r\n", u"\r\n"},
        {u"\r\n\r\n\r\n", u"\r\n\r\n\r\n"},
        {u"a\nb\rc\n\r", u"a\nb\rc\n\r"}, // lone LF and CR are kept as they came
    };
    for (const auto &c : cases)
        EXPECT_U16_EQ(ConvertWholeText(c.in, skTifinagh, skTifinagh), c.out,
                      lumaret::testing::Show(c.in));
}

TEST(ConvertWholeText, ConvertsEachLineOnItsOwn) {
    EXPECT_EQ(ConvertWholeText(u"azul\r\n\r\ntamaziɣt\r\n", skLatin, skTifinagh),
              u"ⴰⵣⵓⵍ\r\n\r\nⵜⴰⵎⴰⵣⵉⵖⵜ\r\n");
    // Words do not join across lines: the line start rules apply to each line.
    EXPECT_EQ(ConvertWholeText(u"a\r\na", skLatin, skArabic), u"أ\r\nأ");
    EXPECT_EQ(ConvertWholeText(u"ab\r\ncd", skKavro, skLatin), u"ab\r\ncd");
    // A lone LF ends the line: the Arabic converter never sees it, so it is not lost as a word
    // break.
    EXPECT_EQ(ConvertWholeText(u"اب\nتب", skArabic, skTifinagh), u"ⴰⴱ\nⵜⴱ");
    EXPECT_EQ(ConvertWholeText(u"ⵜⴰ\r\nⵜⴰⵎⴰⵣⵉⵖⵜ", skTifinagh, skLatin), u"ta\r\ntamaziɣt");
}

} // namespace
