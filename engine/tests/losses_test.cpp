// SPDX-License-Identifier: GPL-3.0-or-later
// The loss report: what each converter drops or leaves unconverted, what it drops on purpose,
// and where it says so.
#include "engine/losses.h"
#include "text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {
using namespace lumaret::engine;
using enum ScriptKind;
using lumaret::testing::Show;
constexpr auto kDropped = LossKind::Dropped;
constexpr auto kLeft = LossKind::LeftUnconverted;

// Columns start at 0 and count characters: in the line of two Arabic letters, a space and "ok",
// the o is at 3 and the k at 4. The line number is missing because each case is a single line.
struct Place {
    std::size_t column;
    char32_t character;
    LossKind kind;
};

// An empty list of places is an expectation in itself: the conversion must report no loss at all.
// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
struct Case {
    const char *name;
    ScriptKind source, target;
    LetterSet letters;
    std::u16string_view line;
    std::vector<Place> places;
};

// GoogleTest prints the parameter through this operator, so a failure shows the case's name
// instead of the raw bytes of the struct.
std::ostream &operator<<(std::ostream &os, const Case &c) {
    return os << c.name;
}

constexpr auto kClassic = LetterSet::Classic;
constexpr auto kExtended = LetterSet::Extended;
constexpr auto kKabyle = LetterSet::Kabyle;

const Case kCases[] = {
    // Dropped: only the Arabic-script rules give nothing for a character.
    {"ArabicNgClassic", skArabic, skTifinagh, kClassic, u"أڭادير", {{1, U'ڭ', kDropped}}},
    {"ArabicNgExtended", skArabic, skTifinagh, kExtended, u"أڭادير", {}},
    {"ArabicVehAndFarsiYeh",
     skArabic,
     skTifinagh,
     kClassic,
     u"ڤ ی ۱۲۳ ٣",
     {{0, U'ڤ', kDropped}, {2, U'ی', kDropped}}},
    {"ArabicVehAndFarsiYehExtended", skArabic, skTifinagh, kExtended, u"ڤ ی ۱۲۳ ٣", {}},
    {"ArabicToLatinHamza", skArabic, skLatin, kClassic, u"ماء", {{2, U'ء', kDropped}}},
    {"ArabicToKavroSukunAlone", skArabic, skKavro, kClassic, u"بْ", {{1, U'ْ', kDropped}}},
    {"ArabicTabWordInside", skArabic, skTifinagh, kClassic, u"اب \t اب", {{3, U'\t', kDropped}}},
    {"ArabicPresentationFormClassic", skArabic, skTifinagh, kClassic, u"ﻻ", {{0, U'ﻻ', kLeft}}},
    {"ArabicPresentationFormExtended", skArabic, skTifinagh, kExtended, u"ﻻ", {}},
    // Dropped on purpose: none of these is a loss.
    {"ArabicTatweel", skArabic, skTifinagh, kClassic, u"بـا", {}},
    {"ArabicLeadingTabsKept", skArabic, skLatin, kClassic, u"\t\tاب", {}},
    {"ArabicLeadingTabKeptExtended", skArabic, skTifinagh, kExtended, u"\tاب ڤ", {}},
    {"ArabicShaddaDoubles", skArabic, skTifinagh, kClassic, u"أدّ", {}},
    {"ArabicSukunAfterWawRun", skArabic, skTifinagh, kClassic, u"بوْ", {}},
    {"ArabicFathaAfterAlef", skArabic, skTifinagh, kClassic, u"باَ", {}},
    {"ArabicKasraBeforeYeh", skArabic, skTifinagh, kClassic, u"بِي", {}},
    {"TifinaghYeyIntoArabic", skTifinagh, skArabic, kClassic, u"ⴰⴻⵔ", {}},
    {"TifinaghSpacesCollapse", skTifinagh, skArabic, kClassic, u"ⴰ  ⴱ", {}},
    {"LatinNeutralE", skLatin, skTifinagh, kClassic, u"ameksa", {}},
    {"LatinSpacesCollapseIntoArabic", skLatin, skArabic, kClassic, u"a  b", {}},
    {"LatinDoubledIntoArabic", skLatin, skArabic, kClassic, u"add", {}},
    // Left unconverted: a letter of another script copied into the target.
    {"LatinOIntoTifinagh", skLatin, skTifinagh, kClassic, u"aoa", {{1, U'o', kLeft}}},
    {"LatinOIntoTifinaghExtended", skLatin, skTifinagh, kExtended, u"aoa", {}},
    {"LatinTsReadAsTExtended", skLatin, skTifinagh, kExtended, u"aţa", {}},
    {"LatinTsLeftByKabyle",
     skLatin,
     skTifinagh,
     kKabyle,
     u"aţaŢ",
     {{1, U'ţ', kLeft}, {3, U'Ţ', kLeft}}},
    {"LatinCedillaLeftByKabyle",
     skLatin,
     skArabic,
     kKabyle,
     u"açç",
     {{1, U'ç', kLeft}, {2, U'ç', kLeft}}},
    {"LatinNeutralEKabyle", skLatin, skTifinagh, kKabyle, u"ameksa", {}},
    {"TifinaghYarrToLatin",
     skTifinagh,
     skLatin,
     kClassic,
     u"ⴱⵕⴰⵢⵕ",
     {{1, U'ⵕ', kLeft}, {4, U'ⵕ', kLeft}}},
    {"TifinaghYarrToLatinExtended", skTifinagh, skLatin, kExtended, u"ⴱⵕⴰⵢⵕ", {}},
    {"TifinaghYarrToArabic", skTifinagh, skArabic, kClassic, u"ⴱⵕ", {{1, U'ⵕ', kLeft}}},
    {"TifinaghYarrToKavro", skTifinagh, skKavro, kClassic, u"ⵕ", {{0, U'ⵕ', kLeft}}},
    {"LatinEmphaticRToArabic", skLatin, skArabic, kClassic, u"bṛa", {{1, U'ṛ', kLeft}}},
    {"KavroGreekIntoTifinagh", skKavro, skTifinagh, kClassic, u"aπ", {{1, U'π', kLeft}}},
    {"ArabicLatinWordIntoTifinagh",
     skArabic,
     skTifinagh,
     kClassic,
     u"با ok",
     {{3, U'o', kLeft}, {4, U'k', kLeft}}},
    {"ArabicLatinWordIntoLatinIsLatin", skArabic, skLatin, kClassic, u"با ok", {}},
    {"CopyKeepsForeignLetters", skTifinagh, skTifinagh, kClassic, u"ⴰb", {{1, U'b', kLeft}}},
    {"LatinNormalisingKeepsTifinagh", skLatin, skLatin, kClassic, u"aⴰ", {{1, U'ⴰ', kLeft}}},
    // Common and Inherited characters never count; columns count characters, not units.
    {"DigitsAndPunctuation", skTifinagh, skLatin, kClassic, u"«12», ⴰ!", {}},
    {"SupplementaryCharacterColumn",
     skTifinagh,
     skLatin,
     kClassic,
     u"𐌰ⵕ",
     {{0, U'𐌰', kLeft}, {1, U'ⵕ', kLeft}}},
    // The extended set reads a letter and its marks composed: what it copies is the composed one.
    {"DecomposedLetterCopiedComposed",
     skTifinagh,
     skArabic,
     kExtended,
     u"ⴰd\u0323",
     {{1, U'ḍ', kLeft}}},
    {"DecomposedLetterConverts", skLatin, skTifinagh, kExtended, u"ad\u0323", {}},
    {"ExtendedCopyKeepsPresentationForms",
     skTifinagh,
     skTifinagh,
     kExtended,
     u"\uFE8F",
     {{0, U'\uFE8F', kLeft}}},
    {"DecomposedLetterClassic", skLatin, skTifinagh, kClassic, u"od\u0323", {{0, U'o', kLeft}}},
    {"ExtendedAddressCopiedOnPurpose", skLatin, skTifinagh, kExtended, u"o www.o.org o", {}},
    // A letter beyond the BMP is left unconverted whether or not the line holds another loss;
    // an emoji is no letter.
    {"LetterBeyondTheBmpAlone",
     skLatin,
     skTifinagh,
     kClassic,
     u"a \U00010900",
     {{2, U'\U00010900', kLeft}}},
    {"LetterBeyondTheBmpBesideAnother",
     skTifinagh,
     skLatin,
     kClassic,
     u"\U00010900 \u2D55",
     {{0, U'\U00010900', kLeft}, {2, U'\u2D55', kLeft}}},
    {"EmojiIsNoLoss", skTifinagh, skLatin, kClassic, u"\u2D30\U0001F600", {}},
    {"ClassicAddressIsNotSpared",
     skLatin,
     skTifinagh,
     kClassic,
     u"www.o.org",
     {{4, U'o', kLeft}, {6, U'o', kLeft}}},
};

class LineLosses : public ::testing::TestWithParam<Case> {};

TEST_P(LineLosses, ArePlacedAndKinded) {
    // The 7 handed to AppendLineLosses is an arbitrary line number. The comparison below covers
    // the column, the character and the kind, in the order in which the places were appended.
    const Case &c = GetParam();
    std::vector<LossPlace> expected;
    for (const auto &p : c.places)
        expected.push_back({7, p.column, p.character, p.kind});
    std::vector<LossPlace> found;
    AppendLineLosses(c.line, c.source, c.target, c.letters, 7, found);
    // The sizes must agree before the loop, which indexes both vectors by the same i; the
    // assertion ends the test otherwise. Its message shows the converted line, where a dropped or
    // copied letter can be seen.
    ASSERT_EQ(found.size(), expected.size())
        << Show(c.line) << " -> " << Show(ConvertLine(c.line, c.source, c.target, c.letters));
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].column, expected[i].column) << "place " << i;
        EXPECT_EQ(found[i].character, expected[i].character) << "place " << i;
        EXPECT_EQ(found[i].kind, expected[i].kind) << "place " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Converters, LineLosses, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TextLosses, CountLinesByEveryKindOfBreak) {
    const auto result =
        ConvertWholeTextWithLosses(u"ⴰ\r\nⵕ\rⴱ\nⴰⵕ", skTifinagh, skLatin, LetterSet::Classic);
    EXPECT_EQ(result.text, u"a\r\nⵕ\rb\naⵕ");
    const std::vector<LossPlace> expected{{1, 0, U'ⵕ', kLeft}, {3, 1, U'ⵕ', kLeft}};
    EXPECT_EQ(result.losses, expected);
}

// Whatever the text and converter, each character reported as left unconverted stands in the
// output as often as it is reported, and one reported as dropped of a script other than the
// target's does not stand in it at all.
TEST(TextLosses, AgreeWithTheOutput) {
    // The fixed seed makes each run draw the same lines, so a failure can be repeated.
    std::mt19937 random(13);
    // The mix is meant to hit the awkward rules: Arabic letters and marks, a space, a tab, an
    // asterisk, and Tifinagh, Latin and Greek letters. Each of these characters fits in one UTF-16
    // unit, so picking by index cannot split one.
    const std::u16string alphabet = u"أابتجدرسعكلمنهوي ڭڤیءـّْ َُِ\tةى*ⴰⴱⴻⵕⵓⵯaebcčoOṛvwπ";
    for (const auto letters : {LetterSet::Classic, LetterSet::Extended}) {
        for (int round = 0; round < 400; ++round) {
            std::u16string line;
            // Lengths run from 1 to 12, so an empty line is not tried here.
            const int length = 1 + static_cast<int>(random() % 12);
            for (int i = 0; i < length; ++i)
                line += alphabet[random() % alphabet.size()];
            // The numbers 0 to 3 are cast to script kinds, giving sixteen pairs of source and
            // target, including those where both are the same.
            for (int s = 0; s < 4; ++s) {
                for (int t = 0; t < 4; ++t) {
                    const auto source = static_cast<ScriptKind>(s),
                               target = static_cast<ScriptKind>(t);
                    const std::u16string out = ConvertLine(line, source, target, letters);
                    // A fresh vector for each pair keeps the places of one conversion from being
                    // counted with another's.
                    std::vector<LossPlace> losses;
                    AppendLineLosses(line, source, target, letters, 0, losses);
                    for (const auto &loss : losses) {
                        // The output is counted by UTF-16 unit, so the reported character is
                        // narrowed to one unit before the count.
                        const auto c = static_cast<char16_t>(loss.character);
                        const auto inOutput = std::count(out.begin(), out.end(), c);
                        const auto reported =
                            std::count_if(losses.begin(), losses.end(), [&](const auto &l) {
                                return l.character == loss.character && l.kind == kLeft;
                            });
                        if (loss.kind == kLeft) {
                            // The output may hold more copies than were reported, since the same
                            // character can also be a proper result of the conversion, so equality
                            // would be too strict.
                            ASSERT_GE(inOutput, reported) << Show(line) << " " << s << t;
                        } else if (c == u'ڭ' || c == u'ڤ' || c == u'ی' || c == u'ء' || c == u'ْ') {
                            // The check is limited to these five characters because others may be
                            // dropped in one place and kept in another: a tab is lost at the start
                            // of an Arabic line but copied further on.
                            ASSERT_EQ(inOutput, 0) << Show(line) << " " << s << t;
                        }
                    }
                }
            }
        }
    }
}

TEST(CharacterNames, AreUnicodeNames) {
    EXPECT_EQ(CharacterName(U'ڭ'), "ARABIC LETTER NG");
    EXPECT_EQ(CharacterName(U'ⵕ'), "TIFINAGH LETTER YARR");
    // U+E000 is a private-use character, to which Unicode gives no name, so the result is an empty
    // string.
    EXPECT_EQ(CharacterName(0xE000), "");
}

} // namespace
