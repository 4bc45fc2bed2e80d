// SPDX-License-Identifier: GPL-3.0-or-later
// Cases for the letter-by-letter converters; ArabicToTifinagh has a file of its own.
#include "engine/convert.h"
#include "text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using namespace lumaret::engine;

// Checks the converters between Latin, Tifinagh, Arabic and Kavro against hand-written input and
// output pairs. Each test hands one converter and its pairs to ExpectAll, and two shared caption
// tables run the same single letters through several converters. Many pairs differ in one detail
// only, such as case or a neighbouring letter, and together they mark where a rule starts and
// stops. An expected string should therefore be changed only together with the rule it shows.
struct Case {
    std::u16string_view in, out;
};

void ExpectAll(Converter convert, const std::vector<Case> &cases) {
    for (const auto &c : cases)
        EXPECT_U16_EQ(convert(c.in, LetterSet::Classic), c.out,
                      "input: " + lumaret::testing::Show(c.in));
}

// Single-letter captions of the palettes and what each converter makes of them.
struct Caption {
    std::u16string_view caption, latinTifinagh, latinArabic;
};
// č and tc share their expected outputs, as do ž and dz: the single letter and the digraph must
// convert alike. No caption is a plain vowel, so the hamza of a line start plays no part in the
// Arabic column.
const Caption kLatinCaptions[] = {
    {u"ê", u"ⵃ", u"ح"}, {u"ļ", u"ⵍ", u"ل"}, {u"č", u"ⵜⵛ", u"تش"}, {u"γ", u"ⵖ", u"غ"},
    {u"Ï", u"ⵟ", u"ط"}, {u"ş", u"ⵚ", u"ص"}, {u"ŗ", u"ⵔ", u"ر"},   {u"ž", u"ⴷⵣ", u"دز"},
    {u"é", u"ⵥ", u"ژ"}, {u"ţ", u"ⵜ", u"ت"}, {u"ε", u"ⵄ", u"ع"},   {u"ʷ", u"ⵯ", u"\u0651"},
    {u"ḍ", u"ⴹ", u"ظ"}, {u"ḥ", u"ⵃ", u"ح"}, {u"l", u"ⵍ", u"ل"},   {u"tc", u"ⵜⵛ", u"تش"},
    {u"ɣ", u"ⵖ", u"غ"}, {u"ṭ", u"ⵟ", u"ط"}, {u"ṣ", u"ⵚ", u"ص"},   {u"dz", u"ⴷⵣ", u"دز"},
    {u"ẓ", u"ⵥ", u"ژ"}, {u"ğ", u"ⵊ", u"ج"}, {u"Σ", u"ⵄ", u"ع"},
};
struct TifinaghCaption {
    std::u16string_view caption, latin, arabic;
};
// The Arabic column holds what a letter gives when it stands alone, which is also the start of a
// word: ⴰ, ⵉ and ⵓ therefore show their hamza forms. ⴻ gives an empty string.
const TifinaghCaption kTifinaghCaptions[] = {
    {u"ⴳ", u"g", u"گ"}, {u"ⴷ", u"d", u"د"},      {u"ⴱ", u"b", u"ب"}, {u"ⴰ", u"a", u"أ"},
    {u"ⴹ", u"ḍ", u"ظ"}, {u"ⴼ", u"f", u"ف"},      {u"ⴽ", u"k", u"ك"}, {u"ⵀ", u"h", u"ه"},
    {u"ⵎ", u"m", u"م"}, {u"ⵇ", u"q", u"ق"},      {u"ⵃ", u"ḥ", u"ح"}, {u"ⵉ", u"i", u"ئ"},
    {u"ⵊ", u"j", u"ج"}, {u"ⵍ", u"l", u"ل"},      {u"ⵄ", u"ɛ", u"ع"}, {u"ⵓ", u"u", u"ؤ"},
    {u"ⵔ", u"r", u"ر"}, {u"ⵒ", u"p", u"پ"},      {u"ⵏ", u"n", u"ن"}, {u"ⵖ", u"ɣ", u"غ"},
    {u"ⵙ", u"s", u"س"}, {u"ⵚ", u"ṣ", u"ص"},      {u"ⵛ", u"c", u"ش"}, {u"ⴻ", u"e", u""},
    {u"ⵡ", u"w", u"و"}, {u"ⵢ", u"y", u"ي"},      {u"ⵜ", u"t", u"ت"}, {u"ⵣ", u"z", u"ز"},
    {u"ⵥ", u"ẓ", u"ژ"}, {u"ⵯ", u"ʷ", u"\u0651"}, {u"ⵟ", u"ṭ", u"ط"},
};

// e is written only when the characters on its two sides are equal, and two missing neighbours
// count as equal, as for a lone e. In ee each e has an e on one side and nothing on the other, so
// both go; in eee only the middle one has equal neighbours and stays. Tet loses its e because T
// and t are different letters here.
TEST(LatinToTifinagh, NeutralVowelOnlyBetweenEqualNeighbours) {
    ExpectAll(LatinToTifinagh, {{u"e", u"ⴻ"},
                                {u" e ", u" ⴻ "},
                                {u"tet", u"ⵜⴻⵜ"},
                                {u"tEt", u"ⵜⴻⵜ"},
                                {u"Tet", u"ⵟⵜ"},
                                {u"tey", u"ⵜⵢ"},
                                {u"ee", u""},
                                {u"eee", u"ⴻ"}});
}

// A run of č repeats only the second half of the pair: three give ⵜ and then ⵛ three times. Čč is
// not such a run, since the case differs, and each letter gives its full pair. T is read before
// case is ignored: it means ⵟ, while other capitals such as A read like their small letters.
TEST(LatinToTifinagh, TcheAndDjeAndEmphaticT) {
    ExpectAll(LatinToTifinagh, {{u"č", u"ⵜⵛ"},
                                {u"čč", u"ⵜⵛⵛ"},
                                {u"ččč", u"ⵜⵛⵛⵛ"},
                                {u"Čč", u"ⵜⵛⵜⵛ"},
                                {u"ž", u"ⴷⵣ"},
                                {u"žž", u"ⴷⵣⵣ"},
                                {u"T", u"ⵟ"},
                                {u"t", u"ⵜ"},
                                {u"aT", u"ⴰⵟ"}});
}

// Characters without a row are copied as typed, capitals included, so oO keeps its O. Letters that
// are Tifinagh already pass through in the same way.
TEST(LatinToTifinagh, LookAlikesCapitalsAndStrangers) {
    ExpectAll(LatinToTifinagh, {{u"v", u"ⴹ"},
                                {u"V", u"ⴹ"},
                                {u"î", u"ⵟ"},
                                {u"Î", u"ⵟ"},
                                {u"ë", u"ⵃ"},
                                {u"Ë", u"ⵃ"},
                                {u"γΓɣƔ", u"ⵖⵖⵖⵖ"},
                                {u"εΣσƐ", u"ⵄⵄⵄⵄ"},
                                {u"ʷ", u"ⵯ"},
                                {u"AḌ", u"ⴰⴹ"},
                                {u"oO", u"oO"},
                                {u"ß?ⴰ", u"ß?ⴰ"},
                                {u"x y", u"ⵅ ⵢ"},
                                {u"", u""},
                                {u"tamaziɣt", u"ⵜⴰⵎⴰⵣⵉⵖⵜ"}});
    for (const auto &c : kLatinCaptions)
        EXPECT_U16_EQ(LatinToTifinagh(c.caption), c.latinTifinagh,
                      lumaret::testing::Show(c.caption));
}

// Only a vowel that opens the line takes a hamza form: in "ab azul" the second word begins with a
// bare alef. TifinaghToArabic differs, giving the hamza at the start of each word. e, o and y open
// a line without one.
TEST(LatinToArabic, LettersAndLineInitialHamza) {
    ExpectAll(LatinToArabic, {{u"azul", u"أزول"},
                              {u"ul", u"ؤل"},
                              {u"ighil", u"ئگهيل"},
                              {u"Ali", u"ألي"},
                              {u"tamazight", u"تامازيگهت"},
                              {u"amɣar", u"أمغار"},
                              {u"Tamaziɣt", u"تامازيغت"},
                              {u"e", u"ي"},
                              {u"E", u"ي"},
                              {u"o", u"و"},
                              {u"A", u"أ"},
                              {u"yan", u"يان"},
                              {u"", u""},
                              {u"ⴰßⴰ", u"ⴰßⴰ"},
                              {u"ab azul", u"أب ازول"}});
    for (const auto &c : kLatinCaptions)
        EXPECT_U16_EQ(LatinToArabic(c.caption), c.latinArabic, lumaret::testing::Show(c.caption));
}

// In a run of equal letters each second one becomes a shadda: dddd is letter, shadda, letter,
// shadda. Case counts, so Aa is not a pair, and digits and full stops do not double. After č the
// alternation does not hold: each further č adds one more shadda. A run of spaces shrinks to one.
TEST(LatinToArabic, DoublingAlternatesAndSpacesCollapse) {
    ExpectAll(LatinToArabic, {{u"ssnt", u"سّنت"},
                              {u"ddd", u"دّد"},
                              {u"dddd", u"دّدّ"},
                              {u"aa", u"أّ"},
                              {u"aaa", u"أّا"},
                              {u"yyy", u"يّي"},
                              {u"100", u"100"},
                              {u"Aa", u"أا"},
                              {u"a  b", u"أ ب"},
                              {u"   ", u" "},
                              {u"..", u".."},
                              {u"č", u"تش"},
                              {u"čč", u"تش\u0651"},
                              {u"ččč", u"تش\u0651\u0651"},
                              {u"čd", u"تشد"},
                              {u"tc", u"تش"},
                              {u"dz", u"دز"},
                              {u"ʷ", u"\u0651"},
                              {u"kʷ", u"ك\u0651"}});
}

// A sukun follows y or w when neither side has a vowel, and the edge of the text counts as no
// vowel, so a lone w gets one. In wy each letter counts as a vowel for the other, so neither is
// marked.
TEST(LatinToArabic, SukunMarksSemivowelsBetweenNonVowels) {
    ExpectAll(LatinToArabic, {{u"tyt", u"تيْت"},
                              {u"ty", u"تيْ"},
                              {u"yt", u"يْت"},
                              {u"w", u"وْ"},
                              {u"ayt", u"أيت"},
                              {u"wy", u"وي"}});
}

// Each character gives exactly one character, with no regard to its neighbours. Letters without a
// row, such as ⵞ and ⴲ, are copied.
TEST(TifinaghToLatin, OneForOne) {
    ExpectAll(TifinaghToLatin, {{u"ⵜⴰⵎⴰⵣⵉⵖⵜ", u"tamaziɣt"},
                                {u"ⴰⵎⴰⵣⵉⵖ ⵏ ⵍⵎⵖⵔⵉⴱ", u"amaziɣ n lmɣrib"},
                                {u"ⵞⵯⴻ", u"ⵞʷe"},
                                {u"ⴲ", u"ⴲ"},
                                {u"azul ازول 12?", u"azul ازول 12?"},
                                {u"", u""}});
    for (const auto &c : kTifinaghCaptions)
        EXPECT_U16_EQ(TifinaghToLatin(c.caption), c.latin, lumaret::testing::Show(c.caption));
}

// A vowel takes its hamza form whenever no Tifinagh letter that gives output stands before it in
// the word. So ⴰ has it after a space, after the foreign letter x, and after ⴻ, which writes
// nothing.
TEST(TifinaghToArabic, WordsAndHamzaForms) {
    ExpectAll(TifinaghToArabic, {{u"ⵜⴰⵎⴰⵣⵉⵖⵜ", u"تامازيغت"},
                                 {u"ⴰⵣⵓⵍ", u"أزول"},
                                 {u"ⴰⵔⴳⴰⵣ", u"أرگاز"},
                                 {u"ⵉⵎⵉ", u"ئمي"},
                                 {u"ⵜⵓⵔⵓⵜ", u"توروت"},
                                 {u"ⴰⵓⴰⵍ", u"أوال"},
                                 {u"ⴰ", u"أ"},
                                 {u"ⵉ", u"ئ"},
                                 {u"ⵓ", u"ؤ"},
                                 {u"ⴻ", u""},
                                 {u"ⴻⴰ", u"أ"},
                                 {u"ⵍⴰ", u"لا"},
                                 {u"ⵍ ⴰ", u"ل أ"},
                                 {u"ⴰxⴰ", u"أxأ"},
                                 {u"", u""}});
    for (const auto &c : kTifinaghCaptions)
        EXPECT_U16_EQ(TifinaghToArabic(c.caption), c.arabic, lumaret::testing::Show(c.caption));
}

// Only consonants turn their second letter into a shadda; ⴰⴰ, ⵡⵡ and ⵢⵢ are written out in full. ⴻ
// gives no output but still separates: ⵜⴻⵜ is two plain letters where ⵜⵜ is one with shadda. ⵯ is
// itself a shadda, so two of them give two.
TEST(TifinaghToArabic, DoublingShaddaAndSpaces) {
    ExpectAll(TifinaghToArabic, {{u"ⵙⵙⵏ", u"سّن"},     {u"ⵜⵜ", u"تّ"},     {u"ⵜⵜⵜ", u"تّت"},
                                 {u"ⵜⵜⵜⵜ", u"تّتّ"},    {u"ⵜⴻⵜ", u"تت"},   {u"ⴰⵎⵎ ⴰⵎ", u"أمّ أم"},
                                 {u"ⵜⵜ ⵜ", u"تّ ت"},   {u"ⴰⴰ", u"أا"},    {u"ⵓⵡ", u"ؤو"},
                                 {u"ⵡⵡ", u"وو"},      {u"ⵉⵢ", u"ئي"},    {u"ⵢⵢ", u"يي"},
                                 {u"ⵉⴰ", u"ئا"},      {u"ⵯ", u"\u0651"}, {u"ⵯⵯ", u"\u0651\u0651"},
                                 {u"ⴽⵯ", u"ك\u0651"}, {u"ⵜ  ⵜ", u"ت ت"}, {u"ⵜ   ⴰ", u"ت أ"},
                                 {u"11", u"11"},      {u"ⵜ.ⵜ", u"ت.ت"},  {u"ⵜ1ⵜ", u"ت1ت"},
                                 {u"ⵜxⵜ", u"تxت"},    {u" a b", u" a b"}});
}

// Each character is replaced by itself, so čč is tctc, not the shortened run of LatinToTifinagh. σ
// has no row in LatinVariantPairs and stays, although LatinToTifinagh reads it as ⵄ.
TEST(LatinToLatin, VariantsToStandardLetters) {
    ExpectAll(LatinToLatin, {{u"vV", u"ḍḍ"},
                             {u"γΓ", u"ɣƔ"},
                             {u"εΣ", u"ɛƐ"},
                             {u"ʷ", u"w"},
                             {u"ğĞ", u"jJ"},
                             {u"îÎ", u"ṭṬ"},
                             {u"Ë", u"ḥ"},
                             {u"Ş", u"ṣ"},
                             {u"Ļ", u"L"},
                             {u"čč", u"tctc"},
                             {u"Čakir", u"TCakir"},
                             {u"Ž", u"DZ"},
                             {u"ŗuḥ", u"ruḥ"},
                             {u"σ", u"σ"},
                             {u"Ɣḍ tamaziɣt", u"Ɣḍ tamaziɣt"},
                             {u"", u""}});
}

TEST(KavroConverters, SevenPlainLettersEachWay) {
    ExpectAll(TifinaghToKavro,
              {{u"ⵜⴰⵎⴰⵣⵉⵖⵜ", u"tamazivt"}, {u"ⴹⵃⵄⵖⵚⵟⵥ", u"DpovSTZ"}, {u"ⴻ", u"e"}, {u"ⵯ", u"ʷ"}});
    // v becomes ḍ and stops there, not going on to D: a letter is replaced once, either by its
    // Kavro letter or by its standard form. Capital Ḥ has no Kavro letter and stays.
    ExpectAll(LatinToKavro, {{u"tamaziɣt", u"tamazivt"},
                             {u"ḥḍɛɣṣṭẓ", u"pDovSTZ"},
                             {u"ẓẓ", u"ZZ"},
                             {u"Ḥ", u"Ḥ"},
                             {u"v", u"ḍ"},
                             {u"ş", u"ṣ"},
                             {u"γε", u"ɣɛ"},
                             {u"čč", u"tctc"}});
    // Case tells the seven letters from ordinary Latin: v is ⵖ but V falls back to the Latin
    // reading ⴹ, and p is ⵃ but P is ⵒ. The rule for e still applies, so ToT keeps its o as ⵄ
    // while Tet loses its e.
    ExpectAll(KavroToTifinagh, {{u"tamazivt", u"ⵜⴰⵎⴰⵣⵉⵖⵜ"},
                                {u"DSTZopv", u"ⴹⵚⵟⵥⵄⵃⵖ"},
                                {u"DD", u"ⴹⴹ"},
                                {u"ToT", u"ⵟⵄⵟ"},
                                {u"Tet", u"ⵟⵜ"},
                                {u"eDe", u"ⴹ"},
                                {u"Azul", u"ⴰⵣⵓⵍ"},
                                {u"V", u"ⴹ"},
                                {u"O", u"O"},
                                {u"dstzP", u"ⴷⵙⵜⵣⵒ"}});
    // The Kavro D gives dad, whereas ḍ typed as such gives zah, as in LatinToArabic. The seven
    // letters do not double into a shadda (DD is two dads), but the ll of oulli does. In yo no
    // sukun follows the y, although o is written as ain.
    ExpectAll(KavroToArabic, {{u"tamazivt", u"تامازيغت"},
                              {u"DSTZopv", u"ضصطژعحغ"},
                              {u"Dar", u"ضار"},
                              {u"DD", u"ضض"},
                              {u"oo", u"عع"},
                              {u"yo", u"يع"},
                              {u"ty", u"تيْ"},
                              {u"ḍ", u"ظ"},
                              {u"azul", u"أزول"},
                              {u"oulli", u"عولّي"},
                              {u"OPV", u"وپ\uFB6A"}});
}

// The variants are made standard in the same call, so čγ gives tcɣ.
TEST(KavroConverters, KavroToLatinRestoresTheDiacriticLetters) {
    ExpectAll(KavroToLatin, {{u"tamazivt", u"tamaziɣt"},
                             {u"DpovSTZ", u"ḍḥɛɣṣṭẓ"},
                             {u"azul", u"azul"},
                             {u"čγ", u"tcɣ"},
                             {u"", u""}});
    ExpectAll(KavroToKavro, {{u"tamazivt DpovSTZ", u"tamazivt DpovSTZ"}, {u"", u""}});
    // Kavro to Latin and back is the identity on Kavro text built from standard Latin.
    const std::u16string_view latin = u"ḍḥɛɣṣṭẓ tamaziɣt azul";
    // This holds only for standard small letters: LatinToKavro would already have turned a v into
    // ḍ, and the v could not come back.
    EXPECT_EQ(KavroToLatin(LatinToKavro(latin)), latin);
}

} // namespace
