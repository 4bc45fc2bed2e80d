// SPDX-License-Identifier: GPL-3.0-or-later
// The extended letter set: what each converter makes of its letters beside the classic set,
// round trips on sentences in today's standard spelling, and the engine against the plain
// reference of literal_extended.h on random text.
#include "engine/convert.h"
#include "engine/tests/literal_extended.h"
#include "engine/unicode_p.h"
#include "text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace {
using namespace lumaret::engine;
using enum ScriptKind;
using lumaret::testing::Show;

struct Case {
    const char *name;
    ScriptKind source, target;
    std::u16string_view in, classic, extended;
    friend void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }
};

// The classic column is as much a check as the extended one: it shows that the letters of the
// extended set leave the default conversion as it was. A letter without a row is copied, so
// classic Tifinagh to Latin keeps ⵕ in "bⵕayⵕ" where the extended set writes ṛ.
const Case kCases[] = {
    // emphatic r
    {"TifinaghYarrToLatin", skTifinagh, skLatin, u"ⴱⵕⴰⵢⵕ", u"bⵕayⵕ", u"bṛayṛ"},
    {"TifinaghYarrToArabic", skTifinagh, skArabic, u"ⴱⵕⴰⵢⵕ", u"بⵕأيⵕ", u"براير"},
    {"TifinaghYarrToKavro", skTifinagh, skKavro, u"ⴱⵕⴰⵢⵕ", u"bⵕayⵕ", u"bRayR"},
    {"LatinEmphaticRToTifinagh", skLatin, skTifinagh, u"bṛayṛ Ṛ", u"ⴱṛⴰⵢṛ Ṛ", u"ⴱⵕⴰⵢⵕ ⵕ"},
    {"LatinEmphaticRToArabic", skLatin, skArabic, u"bṛayṛ", u"بṛايṛ", u"براير"},
    {"LatinEmphaticRToKavro", skLatin, skKavro, u"bṛayṛ", u"bṛayṛ", u"bRayR"},
    {"KavroRToLatin", skKavro, skLatin, u"bRayR", u"bRayR", u"bṛayṛ"},
    {"KavroRToTifinagh", skKavro, skTifinagh, u"bRayR", u"ⴱⵔⴰⵢⵔ", u"ⴱⵕⴰⵢⵕ"},
    {"KavroRToArabic", skKavro, skArabic, u"bRayR", u"براير", u"براير"},
    // labialisation
    {"TifinaghLabialisationToArabic", skTifinagh, skArabic, u"ⴽⵯ ⴰⵙⴳⴳⵯⴰⵙ", u"ك\u0651 أسگّ\u0651اس",
     u"كُ أسگّ\u064Fاس"},
    {"LatinLabialisationToArabic", skLatin, skArabic, u"akʷ", u"أك\u0651", u"أكُ"},
    {"LatinLabialisationStaysALetter", skLatin, skLatin, u"asggʷas", u"asggwas", u"asggʷas"},
    {"ArabicDammaReadsBack", skArabic, skTifinagh, u"كُ", u"ⴽⵯ", u"ⴽⵯ"},
    // ḍ into Arabic
    {"TifinaghYaddToArabic", skTifinagh, skArabic, u"ⴰⴹⵓ", u"أظو", u"أضو"},
    {"LatinDdToArabic", skLatin, skArabic, u"aḍu", u"أظو", u"أضو"},
    {"ArabicDadToTifinagh", skArabic, skTifinagh, u"ضو", u"ⴹⵓ", u"ⴹⵓ"},
    // capitals
    {"LatinCapitalsAreSmallLetters", skLatin, skTifinagh, u"Tamaziɣt Ṭ TeT", u"ⵟⴰⵎⴰⵣⵉⵖⵜ ⵟ ⵟⴻⵟ",
     u"ⵜⴰⵎⴰⵣⵉⵖⵜ ⵟ ⵜⴻⵜ"},
    {"LatinCapitalsDoubleWithSmallOnes", skLatin, skArabic, u"Aa", u"أا", u"أّ"},
    {"KavroCapitalsOtherThanItsLetters", skKavro, skTifinagh, u"POV DSTZ Tet", u"ⵒOⴹ ⴹⵚⵟⵥ ⵟⵜ",
     u"ⵃⵄⵖ ⴹⵚⵟⵥ ⵟⵜ"},
    {"KavroCapitalsToLatin", skKavro, skLatin, u"POV", u"POḍ", u"ḤƐƔ"},
    {"KavroCapitalsToArabic", skKavro, skArabic, u"POV", u"پوﭪ", u"حعغ"},
    {"LatinCapitalsToKavro", skLatin, skKavro, u"ḌḤƐƔṢṬẒṚ", u"ḌḤƐƔṢṬẒṚ", u"DPOVSTZR"},
    // o and v
    {"LatinOAndVToTifinagh", skLatin, skTifinagh, u"avava oO", u"ⴰⴹⴰⴹⴰ oO", u"ⴰⵠⴰⵠⴰ ⵓⵓ"},
    {"LatinVToArabic", skLatin, skArabic, u"avava", u"أﭪاﭪا", u"أڤاڤا"},
    {"LatinOAtTheLineStartToArabic", skLatin, skArabic, u"odi", u"ودي", u"ؤدي"},
    {"LatinVStaysALetter", skLatin, skLatin, u"avava V", u"aḍaḍa ḍ", u"avava V"},
    {"TifinaghYavToLatin", skTifinagh, skLatin, u"ⴰⵠⴰ", u"aⵠa", u"ava"},
    {"TifinaghYavToArabic", skTifinagh, skArabic, u"ⴰⵠⴰ", u"أⵠأ", u"أڤا"},
    {"TifinaghYavToKavroCannotShowIt", skTifinagh, skKavro, u"ⴰⵠⴰ", u"aⵠa", u"ava"},
    // Moroccan and Persian Arabic letters
    {"ArabicNgIsG", skArabic, skTifinagh, u"ڭ", u"", u"ⴳ"},
    {"ArabicFarsiYehIsYeh", skArabic, skTifinagh, u"بی یما", u"ⴱ ⵎⴰ", u"ⴱⵉ ⵢⵎⴰ"},
    {"ArabicVehIsYav", skArabic, skLatin, u"ڤيديو", u"idiw", u"vidiw"},
    // further Tifinagh letters
    {"TifinaghYachAndYajToLatin", skTifinagh, skLatin, u"ⵓⵞⵞⵉ ⴰⴵⴵⴰⵍ", u"uⵞⵞi aⴵⴵal", u"učči aǧǧal"},
    {"TifinaghYachToArabic", skTifinagh, skArabic, u"ⵞⵞ ⵞⴰ ⴵⴰ", u"ⵞⵞ ⵞأ ⴵأ", u"تشّ تشا جا"},
    {"LatinTcheAndDjeToTifinagh", skLatin, skTifinagh, u"učči aǧǧal Č", u"ⵓⵜⵛⵛⵉ ⴰǧǧⴰⵍ ⵜⵛ",
     u"ⵓⵞⵞⵉ ⴰⴵⴵⴰⵍ ⵞ"},
    {"LatinTcheStaysALetter", skLatin, skLatin, u"čČ", u"tcTC", u"čČ"},
    {"LatinDjeToArabic", skLatin, skArabic, u"aǧǧal", u"أǧǧال", u"أجّال"},
    // Unicode as people type it
    {"DecomposedLatinLetters", skLatin, skTifinagh, u"ad\u0323u", u"ⴰⴷ\u0323ⵓ", u"ⴰⴹⵓ"},
    {"DecomposedLatinNormalised", skLatin, skLatin, u"d\u0323", u"d\u0323", u"ḍ"},
    {"ArabicPresentationForms", skArabic, skTifinagh, u"\uFEFB \uFE8F", u"\uFEFB \uFE8F", u"ⵍⴰ ⴱ"},
    {"ArabicHamzaAboveComposes", skArabic, skTifinagh, u"ي\u0654ما", u"ⵢⵎⴰ", u"ⵉⵎⴰ"},
    // look-alikes in Latin
    {"LatinScriptGToTifinagh", skLatin, skTifinagh, u"aɡ", u"ⴰɡ", u"ⴰⴳ"},
    {"LatinScriptGNormalised", skLatin, skLatin, u"ɡ", u"ɡ", u"g"},
    {"LatinScriptGToArabic", skLatin, skArabic, u"aɡ", u"أɡ", u"أگ"},
    // web and mail addresses
    {"WebAddressInLatin", skLatin, skTifinagh, u"ṛ https://amud.example/ṛ?a=1",
     u"ṛ ⵀⵜⵜⵒⵙ://ⴰⵎⵓⴷ.ⵅⴰⵎⵒⵍ/ṛ?ⴰ=1", u"ⵕ https://amud.example/ṛ?a=1"},
    {"MailAddressInBrackets", skLatin, skTifinagh, u"(ali@tamazight.ma)", u"(ⴰⵍⵉ@ⵜⴰⵎⴰⵣⵉⴳⵀⵜ.ⵎⴰ)",
     u"(ali@tamazight.ma)"},
    {"WebAddressToArabic", skLatin, skArabic, u"ar www.tamazight.ma", u"أر وّو.تامازيگهت.ما",
     u"أر www.tamazight.ma"},
    {"WebAddressInCapitals", skLatin, skLatin, u"HTTP://X.Y/v", u"HTTP://X.Y/ḍ", u"HTTP://X.Y/v"},
    {"WebAddressInTifinagh", skTifinagh, skLatin, u"ⵣ www.ⵣ.ma ⵣ", u"z www.z.ma z",
     u"z www.ⵣ.ma z"},
    {"WebAddressInArabic", skArabic, skLatin, u"ازول www.ⴰⵣ.ma\tبي", u"azul www.az.ma\tbi",
     u"azul www.ⴰⵣ.ma\tbi"},
    {"NotAnAddress", skLatin, skTifinagh, u"awww. a@b ht", u"ⴰⵡⵡⵡ. ⴰ@ⴱ ⵀⵜ", u"ⴰⵡⵡⵡ. ⴰ@ⴱ ⵀⵜ"},
};

class ExtendedLetters : public testing::TestWithParam<Case> {};

// Without a letter set argument the engine uses the classic one. The third check holds the plain
// reference to the same hand-written answer, so the random comparison further down measures the
// engine against a reference that is itself tied to these rows.
TEST_P(ExtendedLetters, ConvertBesideTheClassicSet) {
    const Case &c = GetParam();
    EXPECT_U16_EQ(ConvertLine(c.in, c.source, c.target), c.classic, "classic");
    EXPECT_U16_EQ(ConvertLine(c.in, c.source, c.target, LetterSet::Extended), c.extended,
                  "extended");
    EXPECT_U16_EQ(lumaret::literal::extended::ConvertLine(c.in, c.source, c.target), c.extended,
                  "extended reference");
}

// Names each instance after its row, as in
// Rows/ExtendedLetters.ConvertBesideTheClassicSet/LatinVToArabic, so a single row can be picked
// with a test filter.
INSTANTIATE_TEST_SUITE_P(Rows, ExtendedLetters, testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ExtendedLetters, EveryLetterComesBack) {
    // Each letter the extended set reads gives, in every script that can show it, a letter
    // that converts back to it.
    for (const auto &row : ExtendedTifinaghLatinRows()) {
        const std::u16string t(1, row.KeyChar), l(1, row.OutputChar);
        EXPECT_EQ(LatinToTifinagh(TifinaghToLatin(t, LetterSet::Extended), LetterSet::Extended), t)
            << Show(t);
        EXPECT_EQ(TifinaghToLatin(LatinToTifinagh(l, LetterSet::Extended), LetterSet::Extended), l)
            << Show(l);
    }
    for (const auto &k : KavroLetters(LetterSet::Extended)) {
        const std::u16string kavro(1, k.Kavro), t(1, k.Tifinagh);
        EXPECT_EQ(KavroToTifinagh(TifinaghToKavro(t, LetterSet::Extended), LetterSet::Extended), t)
            << Show(t);
        EXPECT_EQ(KavroToLatin(LatinToKavro(std::u16string(1, k.Latin), LetterSet::Extended),
                               LetterSet::Extended),
                  std::u16string(1, k.Latin));
        EXPECT_EQ(ArabicToKavro(KavroToArabic(kavro, LetterSet::Extended), LetterSet::Extended),
                  k.Kavro == u'R' ? u"r" : kavro) // Arabic has no emphatic r
            << Show(kavro);
    }
    for (std::u16string_view arabic : {u"ڤا", u"ضا", u"كُا"})
        EXPECT_EQ(
            TifinaghToArabic(ArabicToTifinagh(arabic, LetterSet::Extended), LetterSet::Extended),
            arabic)
            << Show(arabic);
}

// ---- Round trips on sentences in the standard spelling ----

std::u16string Utf16(const std::string &utf8) {
    std::u16string out;
    // Each turn decodes one code point, with i on its lead byte. The input has to be complete,
    // well-formed UTF-8, because the lead byte alone decides how many bytes are read.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // Drops the length bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for two, three or
        // four bytes. ⴰ is E2 B4 B0, so n is 3, E2 leaves 2, B4 makes that 0xB4 and B0 makes it
        // 0x2D30.
        char32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
        for (int k = 1; k < n; ++k)
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        // A code point above 0xFFFF takes two units. U+1F600 less 0x10000 is 0xF600; its upper
        // bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += n;
    }
    return out;
}

// LUMARET_SAMPLES_DIR is a macro the build has to define. A file that cannot be opened gives no
// lines rather than an error, so the caller has to check the count.
std::vector<std::u16string> SampleLines(const char *name) {
    std::ifstream in(std::string(LUMARET_SAMPLES_DIR) + "/" + name);
    std::vector<std::u16string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(Utf16(line));
    return lines;
}

TEST(StandardSpelling, RoundTripsGiveBackEveryWord) {
    const auto tifinagh = SampleLines("standard-tifinagh.txt"),
               latin = SampleLines("standard-latin.txt");
    // The fixed count also catches a missing sample file, which would leave the loop with nothing
    // to do and the test passing. The second check lets one index serve both files, whose lines
    // are the same sentences in two scripts.
    ASSERT_EQ(tifinagh.size(), 8u);
    ASSERT_EQ(latin.size(), tifinagh.size());
    for (std::size_t i = 0; i < tifinagh.size(); ++i) {
        const std::u16string toLatin = TifinaghToLatin(tifinagh[i], LetterSet::Extended);
        // Tifinagh has no capitals, so Latin made from it is in small letters and the sample is
        // lowered before it is compared.
        EXPECT_U16_EQ(toLatin, LowerText(latin[i]), "line " + std::to_string(i + 1));
        EXPECT_U16_EQ(LatinToTifinagh(toLatin, LetterSet::Extended), tifinagh[i],
                      "Tifinagh, Latin, Tifinagh");
        // Here the Latin sample keeps its capitals: T has to give ⵜ just as t does, while Ṭ gives
        // ⵟ.
        EXPECT_U16_EQ(LatinToTifinagh(latin[i], LetterSet::Extended), tifinagh[i],
                      "Latin to Tifinagh");
        EXPECT_U16_EQ(
            TifinaghToLatin(LatinToTifinagh(latin[i], LetterSet::Extended), LetterSet::Extended),
            LowerText(latin[i]), "Latin, Tifinagh, Latin");
    }
}

// ---- The engine against the plain reference ----

std::u16string RandomText(std::mt19937 &rng, std::size_t maxLength) {
    // The classic letters, the extended set's, what normalisation changes, and address pieces.
    static const std::u16string_view pieces[] = {
        u"a",      u"e",      u"t",      u"T",       u"w",        u"W",      u"h",       u"ṛ",
        u"Ṛ",      u"o",      u"O",      u"v",       u"V",        u"č",      u"Č",       u"ǧ",
        u"ž",      u"ɡ",      u"ʷ",      u"ḍ",       u"Ḍ",        u"D",      u"R",       u"p",
        u"P",      u"S",      u"z",      u"y",       u"i",        u"u",      u"1",       u"2",
        u"ⴰ",      u"ⴱ",      u"ⴹ",      u"ⴻ",       u"ⵉ",        u"ⵓ",      u"ⵔ",       u"ⵕ",
        u"ⵞ",      u"ⴵ",      u"ⵠ",      u"ⵯ",       u"ⵜ",        u"ⵢ",      u"ⵡ",       u"ⵣ",
        u"ا",      u"و",      u"ي",      u"ی",       u"ڭ",        u"ڤ",      u"ض",       u"ب",
        u"ّ",       u"َ",       u"ُ",       u"أ",       u"ة",        u"١",      u"۲",       u"\u0323",
        u"\u0301", u"\u0654", u"\uFEFB", u"\uFE8F",  u"\uFB6A",   u"\uFC5E", u"\u00E9",  u" ",
        u" ",      u" ",      u"\t",     u"\r",      u"\n",       u"*",      u".",       u"@",
        u"(",      u"\"",     u"/",      u"http://", u"https://", u"www.",   u"HTTP://", u"a@b.c",
        u".ma",    u"ht",     u"ww",     u"\u0163",  u"\u00E7",   u"\u0511", u"e",       u"E",
    };
    std::u16string s;
    const std::size_t n = rng() % (maxLength + 1);
    while (s.size() < n) {
        if (rng() % 40 == 0)
            s += static_cast<char16_t>(0xD800 + rng() % 0x800); // a lone surrogate
        else
            s += pieces[rng() % std::size(pieces)];
    }
    return s;
}

TEST(ExtendedLetters, MatchTheReferenceOnRandomText) {
    std::mt19937 rng(20261222);
    for (int n = 0; n < 6000; ++n) {
        const std::u16string text = RandomText(rng, 30);
        for (const LetterSet letters : {LetterSet::Extended, LetterSet::Kabyle}) {
            for (int source = 0; source < 4; ++source) {
                for (int target = 0; target < 4; ++target) {
                    const auto s = static_cast<ScriptKind>(source),
                               t = static_cast<ScriptKind>(target);
                    ASSERT_EQ(Show(ConvertLine(text, s, t, letters)),
                              Show(lumaret::literal::extended::ConvertLine(
                                  text, s, t, letters == LetterSet::Kabyle)))
                        << "set " << static_cast<int>(letters) << ", pair " << source << ","
                        << target << ": " << Show(text);
                }
            }
        }
    }
}

TEST(ExtendedLetters, WholeTextConvertsEachLineOnItsOwn) {
    // Holds CR LF, LF and a lone CR at the end, which have to come out as they went in. The
    // address ends right at a break, which must not be taken as part of it.
    const std::u16string_view text = u"Tamaziɣt\r\nbṛayṛ www.x.ma\nⴱⵕⴰⵢⵕ\r";
    EXPECT_EQ(ConvertWholeText(text, skLatin, skTifinagh, LetterSet::Extended),
              u"ⵜⴰⵎⴰⵣⵉⵖⵜ\r\nⴱⵕⴰⵢⵕ www.x.ma\nⴱⵕⴰⵢⵕ\r");
    // The same text by the classic rules: capital T reads as ⵟ, ṛ is copied and the address is
    // converted like other text.
    EXPECT_EQ(ConvertWholeText(text, skLatin, skTifinagh), u"ⵟⴰⵎⴰⵣⵉⵖⵜ\r\nⴱṛⴰⵢṛ ⵡⵡⵡ.ⵅ.ⵎⴰ\nⴱⵕⴰⵢⵕ\r");
}

TEST(UnicodeSeam, NormalisesAsTheExtendedSetReads) {
    using lumaret::engine::unicode::NormalizeForExtended;
    EXPECT_EQ(NormalizeForExtended(u"d\u0323"), u"ḍ");
    // The lam-alef ligature U+FEFB opens into two letters, so two units become three: normalised
    // text can be longer than its source.
    EXPECT_EQ(NormalizeForExtended(u"\uFEFB\uFB6A"), u"لاڤ"); // presentation forms
    EXPECT_EQ(NormalizeForExtended(u"\uFB01"), u"\uFB01");    // other compatibility forms stay
    // Fatha has combining class 30 and shadda 33, so fatha comes first whichever was typed first.
    EXPECT_EQ(NormalizeForExtended(u"\u0651\u064E"), u"\u064E\u0651"); // marks in canonical order
    const std::u16string lone{u'a', static_cast<char16_t>(0xD800), u'z'};
    EXPECT_EQ(NormalizeForExtended(lone), lone); // a lone surrogate is kept
    EXPECT_EQ(NormalizeForExtended(u""), u"");
}

} // namespace
