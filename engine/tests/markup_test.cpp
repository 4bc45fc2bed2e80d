// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/markup.h"
#include "engine/tests/text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace lumaret::engine;
using lumaret::testing::Show;

constexpr ScriptKind kA = ScriptKind::skArabic, kL = ScriptKind::skLatin,
                     kT = ScriptKind::skTifinagh, kK = ScriptKind::skKavro;

std::vector<std::u16string> KeptTexts(std::u16string_view line) {
    std::vector<std::u16string> texts;
    for (const auto &k : FindKeptStretches(line))
        texts.emplace_back(line.substr(k.begin, k.end - k.begin));
    return texts;
}

struct FindCase {
    const char *name;
    std::u16string_view line;
    std::vector<std::u16string> kept;
    friend void PrintTo(const FindCase &c, std::ostream *os) { *os << c.name; }
};

const FindCase kFindCases[] = {
    {"PrintfDirectives",
     u"%s %S %d %1$s %-5.2f %'d %lld %zu %%",
     {u"%s", u"%S", u"%d", u"%1$s", u"%-5.2f", u"%'d", u"%lld", u"%zu", u"%%"}},
    {"PythonAndQt", u"%(name)s ar %1 d %L2 d %10", {u"%(name)s", u"%1", u"%L2", u"%10"}},
    {"LonePercentIsText", u"50% n wawal, 100 %, %ɣ, %", {}},
    {"SimpleBraces",
     u"{0} {name} {} {0:.2f} {name!r} {user.name}",
     {u"{0}", u"{name}", u"{}", u"{0:.2f}", u"{name!r}", u"{user.name}"}},
    {"FluentPlaceables",
     u"{ $count } { -brand-name } { NUMBER($n) } { \"x\" }",
     {u"{ $count }", u"{ -brand-name }", u"{ NUMBER($n) }", u"{ \"x\" }"}},
    {"SubtitleOverrides", u"{\\an8}Azul {\\i1}a{\\i0} {\\ x}", {u"{\\an8}", u"{\\i1}", u"{\\i0}"}},
    {"ShellVariables", u"${HOME} $(VAR) $HOME ${", {u"${HOME}", u"$(VAR)"}},
    {"FluentSelectorKeepsKeys",
     u"{ $n -> [one] yiwen *[other] { $n } aṭas }",
     {u"{ $n ->", u"[one]", u"*[other]", u"{ $n }", u"}"}},
    {"IcuPluralKeepsKeys",
     u"{n, plural, =0 {ulac} one {# afaylu} other {# ifuyla}}",
     {u"{n, plural, =0 {", u"} one {#", u"} other {#", u"}}"}},
    {"IcuSelectHasNoHash",
     u"{g, select, male {# netta} other {nettat}}",
     {u"{g, select, male {", u"} other {", u"}}"}},
    {"IcuFormatted", u"{n, number} {d, date, short}", {u"{n, number}", u"{d, date, short}"}},
    {"UnclosedBraceIsText", u"{ur yemdil {0 d {n, plural, one {ulac d} other {ifuyla d}", {}},
    {"BrokenMessageLeavesTheStretchBeforeIt",
     u"a@b.com{n, plural, one{\\an8} {x}}",
     {u"a@b.com", u"{\\an8}", u"{x}"}},
    {"EmptyPluralAfterAPlaceholder", u"{8}{8, plural, }{8}", {u"{8}{8, plural, }{8}"}},
    {"BrokenSelectorIsText", u"{ $n -> [one] a *[other] b", {}},
    {"Tags",
     u"<b>a</b><br/><br /><a href=\"https://x.org\" title=\"Amek\">b</a><!-- c -->",
     {u"<b>", u"</b><br/><br /><a href=\"https://x.org\" title=\"Amek\">", u"</a><!-- c -->"}},
    {"LessThanInSentenceIsText", u"a < b d 3<4 d <tazwart d <a href=\"x>", {}},
    {"Entities",
     u"&amp; &#1234; &#x2D30; &brand-short-name; & amp; &#xZZ; &nbsp",
     {u"&amp;", u"&#1234;", u"&#x2D30;", u"&brand-short-name;"}},
    {"Escapes", u"\\n\\t\\\"\\\\x \\u2D30 \\q \\u12", {u"\\n\\t\\\"\\\\", u"\\u2D30"}},
    {"AddressesWhereverTheyStart",
     u"(https://a.org/b_c). \"http://x.y\" =ftp://f.org awww.kab.org, ssenhttps://z.org",
     {u"https://a.org/b_c", u"http://x.y", u"ftp://f.org", u"www.kab.org", u"https://z.org"}},
    {"AddressKeepsItsOwnBrackets", u"https://w.org/A_(b) d", {u"https://w.org/A_(b)"}},
    {"MailAddresses",
     u"aru-d ɣer user.name@mail.example.com! d a@b d x@y.z",
     {u"user.name@mail.example.com"}},
    {"BareSchemeIsText", u"https:// d www. d http", {}},
};

class FindKeptStretchesTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindKeptStretchesTest, FindsExactlyTheMarkup) {
    const FindCase &c = GetParam();
    EXPECT_EQ(KeptTexts(c.line), c.kept) << Show(c.line);
}

INSTANTIATE_TEST_SUITE_P(Markup, FindKeptStretchesTest, ::testing::ValuesIn(kFindCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct ConvertCase {
    const char *name;
    ScriptKind source, target;
    std::u16string_view in, out;
    friend void PrintTo(const ConvertCase &c, std::ostream *os) { *os << c.name; }
};

const ConvertCase kConvertCases[] = {
    {"PrintfLatinToTifinagh", kL, kT, u"Ad tessedhuḍ %s n yifuyla %S.",
     u"ⴰⴷ ⵜⵙⵙⴷⵀⵓⴹ %s ⵏ ⵢⵉⴼⵓⵢⵍⴰ %S."},
    {"PrintfTifinaghToArabic", kT, kA, u"ⴰⴷ ⵜⵙⵙⴷⵀⵓⴹ %s ⵏ ⵢⵉⴼⵓⵢⵍⴰ %S.",
     u"أد تسّدهوظ %s ن ييفويلا %S."},
    {"PrintfArabicToLatin", kA, kL, u"أد تسّدهوظ %s ن ييفويلا %S.", u"ad tssdhuẓ %s n yifuyla %S."},
    {"PrintfFlagsLatinToTifinagh", kL, kT, u"%1$s d %-5.2f, %(name)s, 100%% akked %1 d %L2",
     u"%1$s ⴷ %-5.2f, %(name)s, 100%% ⴰⴽⴽⴷ %1 ⴷ %L2"},
    {"PrintfFlagsTifinaghToArabic", kT, kA, u"%1$s ⴷ %-5.2f, %(name)s, 100%% ⴰⴽⴽⴷ %1 ⴷ %L2",
     u"%1$s د %-5.2f, %(name)s, 100%% أكّد %1 د %L2"},
    {"PrintfFlagsArabicToLatin", kA, kL, u"%1$s د %-5.2f, %(name)s, 100%% أكّد %1 د %L2",
     u"%1$s d %-5.2f, %(name)s, 100%% akkd %1 d %L2"},
    {"BracesLatinToTifinagh", kL, kT,
     u"{0} d {name} d { $count } d { -brand-name } d ${var} d $(VAR)",
     u"{0} ⴷ {name} ⴷ { $count } ⴷ { -brand-name } ⴷ ${var} ⴷ $(VAR)"},
    {"BracesTifinaghToArabic", kT, kA,
     u"{0} ⴷ {name} ⴷ { $count } ⴷ { -brand-name } ⴷ ${var} ⴷ $(VAR)",
     u"{0} د {name} د { $count } د { -brand-name } د ${var} د $(VAR)"},
    {"BracesArabicToLatin", kA, kL,
     u"{0} د {name} د { $count } د { -brand-name } د ${var} د $(VAR)",
     u"{0} d {name} d { $count } d { -brand-name } d ${var} d $(VAR)"},
    {"FluentSelectorLatinToTifinagh", kL, kT,
     u"{ $n -> [one] yiwen ufaylu *[other] { $n } yifuyla }",
     u"{ $n -> [one] ⵢⵉⵡⵏ ⵓⴼⴰⵢⵍⵓ *[other] { $n } ⵢⵉⴼⵓⵢⵍⴰ }"},
    {"FluentSelectorTifinaghToArabic", kT, kA,
     u"{ $n -> [one] ⵢⵉⵡⵏ ⵓⴼⴰⵢⵍⵓ *[other] { $n } ⵢⵉⴼⵓⵢⵍⴰ }",
     u"{ $n -> [one] ييون ؤفايلو *[other] { $n } ييفويلا }"},
    {"FluentSelectorArabicToLatin", kA, kL, u"{ $n -> [one] ييون ؤفايلو *[other] { $n } ييفويلا }",
     u"{ $n -> [one] yiwn ufaylu *[other] { $n } yifuyla }"},
    {"IcuPluralLatinToTifinagh", kL, kT, u"{n, plural, one {# ufaylu} other {# yifuyla}}",
     u"{n, plural, one {# ⵓⴼⴰⵢⵍⵓ} other {# ⵢⵉⴼⵓⵢⵍⴰ}}"},
    {"IcuPluralTifinaghToArabic", kT, kA, u"{n, plural, one {# ⵓⴼⴰⵢⵍⵓ} other {# ⵢⵉⴼⵓⵢⵍⴰ}}",
     u"{n, plural, one {# ؤفايلو} other {# ييفويلا}}"},
    {"IcuPluralArabicToLatin", kA, kL, u"{n, plural, one {# ؤفايلو} other {# ييفويلا}}",
     u"{n, plural, one {# ufaylu} other {# yifuyla}}"},
    {"TagsLatinToTifinagh", kL, kT,
     u"Ldi <strong>afaylu</strong> d <a href=\"https://x.org\" title=\"Amek\">aseɣwen</a><br/>",
     u"ⵍⴷⵉ <strong>ⴰⴼⴰⵢⵍⵓ</strong> ⴷ <a href=\"https://x.org\" title=\"Amek\">ⴰⵙⵖⵡⵏ</a><br/>"},
    {"TagsTifinaghToArabic", kT, kA,
     u"ⵍⴷⵉ <strong>ⴰⴼⴰⵢⵍⵓ</strong> ⴷ <a href=\"https://x.org\" title=\"Amek\">ⴰⵙⵖⵡⵏ</a><br/>",
     u"لدي <strong>أفايلو</strong> د <a href=\"https://x.org\" title=\"Amek\">أسغون</a><br/>"},
    {"TagsArabicToLatin", kA, kL,
     u"لدي <strong>أفايلو</strong> د <a href=\"https://x.org\" title=\"Amek\">أسغون</a><br/>",
     u"ldi <strong>afaylu</strong> d <a href=\"https://x.org\" title=\"Amek\">asɣun</a><br/>"},
    {"EntitiesLatinToTifinagh", kL, kT, u"Tom &amp; Jerry &#x2D30; &brand-short-name; ar",
     u"ⵟoⵎ &amp; ⵊⵔⵔⵢ &#x2D30; &brand-short-name; ⴰⵔ"},
    {"EntitiesTifinaghToArabic", kT, kA, u"ⵟoⵎ &amp; ⵊⵔⵔⵢ &#x2D30; &brand-short-name; ⴰⵔ",
     u"طoم &amp; جرّي &#x2D30; &brand-short-name; أر"},
    {"EntitiesArabicToLatin", kA, kL, u"طoم &amp; جرّي &#x2D30; &brand-short-name; أر",
     u"ṭom &amp; jrri &#x2D30; &brand-short-name; ar"},
    {"EscapesLatinToTifinagh", kL, kT, u"Izirig\\nwis sin\\t\\\"a\\\\ \\u2D30",
     u"ⵉⵣⵉⵔⵉⴳ\\nⵡⵉⵙ ⵙⵉⵏ\\t\\\"ⴰ\\\\ \\u2D30"},
    {"EscapesTifinaghToArabic", kT, kA, u"ⵉⵣⵉⵔⵉⴳ\\nⵡⵉⵙ ⵙⵉⵏ\\t\\\"ⴰ\\\\ \\u2D30",
     u"ئزيريگ\\nويس سين\\t\\\"أ\\\\ \\u2D30"},
    {"EscapesArabicToLatin", kA, kL, u"ئزيريگ\\nويس سين\\t\\\"أ\\\\ \\u2D30",
     u"izirig\\nwis sin\\t\\\"a\\\\ \\u2D30"},
    {"AddressesLatinToTifinagh", kL, kT,
     u"Wali (https://example.org/a_b). d xhttps://x.org d www.kab.org, d user@mail.example.com!",
     u"ⵡⴰⵍⵉ (https://example.org/a_b). ⴷ ⵅhttps://x.org ⴷ www.kab.org, ⴷ user@mail.example.com!"},
    {"AddressesTifinaghToArabic", kT, kA,
     u"ⵡⴰⵍⵉ (https://example.org/a_b). ⴷ ⵅhttps://x.org ⴷ www.kab.org, ⴷ user@mail.example.com!",
     u"والي (https://example.org/a_b). د خhttps://x.org د www.kab.org, د user@mail.example.com!"},
    {"AddressesArabicToLatin", kA, kL,
     u"والي (https://example.org/a_b). د خhttps://x.org د www.kab.org, د user@mail.example.com!",
     u"wali (https://example.org/a_b). d xhttps://x.org d www.kab.org, d user@mail.example.com!"},
    {"AmbiguousLatinToTifinagh", kL, kT, u"Tazwart 50% n wawal, a < b d {ur yemdil d <tazwart",
     u"ⵟⴰⵣⵡⴰⵔⵜ 50% ⵏ ⵡⴰⵡⴰⵍ, ⴰ < ⴱ ⴷ {ⵓⵔ ⵢⵎⴷⵉⵍ ⴷ <ⵜⴰⵣⵡⴰⵔⵜ"},
    {"AmbiguousTifinaghToArabic", kT, kA, u"ⵟⴰⵣⵡⴰⵔⵜ 50% ⵏ ⵡⴰⵡⴰⵍ, ⴰ < ⴱ ⴷ {ⵓⵔ ⵢⵎⴷⵉⵍ ⴷ <ⵜⴰⵣⵡⴰⵔⵜ",
     u"طازوارت 50% ن واوال, أ < ب د {ؤر يمديل د <تازوارت"},
    {"AmbiguousArabicToLatin", kA, kL, u"طازوارت 50% ن واوال, أ < ب د {ؤر يمديل د <تازوارت",
     u"ṭazwart 50% n wawal, a < b d {ur ymdil d <tazwart"},
};

class KeepingMarkupTest : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(KeepingMarkupTest, KeepsStretchesAndConvertsTheText) {
    const ConvertCase &c = GetParam();
    const std::u16string kept =
        ConvertLineKeepingMarkup(c.in, c.source, c.target, LetterSet::Classic);
    EXPECT_EQ(Show(kept), Show(c.out));
    // Without the option Latin loses its markup (the other scripts' rules leave most ASCII
    // alone); a line without markup converts as it does without the option.
    const std::u16string plain = ConvertLine(c.in, c.source, c.target);
    if (FindKeptStretches(c.in).empty()) {
        EXPECT_EQ(Show(plain), Show(kept));
    } else if (c.source == kL) {
        EXPECT_NE(Show(plain), Show(kept));
    }
    // The buffer writer of the classic set writes the same.
    std::u16string buffer(MaxKeepingMarkupLength(c.in.size()), u'\0');
    buffer.resize(static_cast<std::size_t>(
        KeepMarkupLineWriterFor(c.source, c.target)(c.in, buffer.data()) - buffer.data()));
    EXPECT_EQ(Show(buffer), Show(c.out));
}

INSTANTIATE_TEST_SUITE_P(Markup, KeepingMarkupTest, ::testing::ValuesIn(kConvertCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Every pair and letter set copies each stretch into the output, in order, and a line without
// markup converts exactly as without the option.
TEST(KeepingMarkup, EveryPairAndLetterSetKeepsTheStretches) {
    const std::u16string_view lines[] = {
        u"<b>ⴰⵣⵓⵍ</b> %s أزول {0} &amp; azul\\n https://ⴰ.org",
        u"{ $n -> [one] ⴰ *[other] أ } user@mail.example.com{n, plural, one {ḍ #} other {ɣ}}",
    };
    for (const auto source : {kA, kL, kT, kK})
        for (const auto target : {kA, kL, kT, kK})
            for (const auto letters : {LetterSet::Classic, LetterSet::Extended})
                for (const auto line : lines) {
                    const std::u16string out =
                        ConvertLineKeepingMarkup(line, source, target, letters);
                    std::size_t at = 0;
                    for (const auto &stretch : KeptTexts(line)) {
                        at = out.find(stretch, at);
                        ASSERT_NE(at, std::u16string::npos)
                            << Show(stretch) << " missing from " << Show(out);
                        at += stretch.size();
                    }
                    const std::u16string_view text = u"ⴰⵣⵓⵍ أزول azul ḍ";
                    EXPECT_EQ(ConvertLineKeepingMarkup(text, source, target, letters),
                              ConvertLine(text, source, target, letters));
                }
}

// A word beside a tag follows the rules it follows beside a space: from Arabic, whose rules
// move the spaces at a line's edges, every space stays where it stood.
TEST(KeepingMarkup, TextBesideAStretchConvertsAsBesideASpace) {
    EXPECT_EQ(Show(ConvertLineKeepingMarkup(u"<b>أد </b> ن<br/>", kA, kL, LetterSet::Classic)),
              "<b>ad </b> n<br/>");
    EXPECT_EQ(Show(ConvertLineKeepingMarkup(u"<i>ad</i>", kL, kT, LetterSet::Classic)),
              Show(u"<i>" + ConvertLine(u"ad", kL, kT) + u"</i>"));
}

TEST(KeepingMarkup, WholeTextKeepsEveryBreak) {
    const std::u16string_view text = u"<b>azul</b>\r\n%s d ul\n\r{0}\r";
    EXPECT_EQ(Show(ConvertWholeTextKeepingMarkup(text, kL, kT)),
              Show(u"<b>ⴰⵣⵓⵍ</b>\r\n%s ⴷ ⵓⵍ\n\r{0}\r"));
    // Under a pair that empties every line, no break is lost or joined.
    EXPECT_EQ(Show(ConvertWholeTextKeepingMarkup(u"a\rb\nc", kK, kL)),
              Show(ConvertWholeText(u"a\rb\nc", kK, kL)));
}

TEST(KeepingMarkup, LossesInsideStretchesAreNotCounted) {
    // Classic Latin to Tifinagh leaves o as it is: a loss in the text, none in the tag.
    const std::u16string_view line = u"<font color=\"olive\">Tom</font> %o";
    std::vector<LossPlace> plain, kept;
    AppendLineLosses(line, kL, kT, LetterSet::Classic, 7, plain);
    AppendLineLossesKeepingMarkup(line, kL, kT, LetterSet::Classic, 7, kept);
    EXPECT_GT(plain.size(), kept.size());
    const std::vector<LossPlace> expected{{7, 21, U'o', LossKind::LeftUnconverted}};
    EXPECT_EQ(kept, expected);
}

} // namespace
