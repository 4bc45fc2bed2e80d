// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/LocaleTexts.h"
#include "Printers.h"
#include "keyboard/X11KeyboardBackend.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace lumaret::keyboard {

namespace {

// Checks the two steps from a keyboard layout to the texts shown for it. GroupsFromSymbols turns
// the symbols name reported by an X server into groups with layout, variant, description and
// languages; namesFor turns one such group into five language texts, of which LocaleText picks one
// by type. Both are called directly on literal input, so no X server is needed.
const QString kArabicNative = QStringLiteral("\u0627\u0644\u0639\u0631\u0628\u064A\u0629");
const QString kTifinaghNative = QStringLiteral("\u2D5C\u2D30\u2D4E\u2D30\u2D63\u2D49\u2D56\u2D5C");

// The expected texts stand in the order identifier, localized name, English name, abbreviation and
// native name.
struct NamesCase {
    const char *name;
    KeyboardGroup group;
    LanguageNames names;
};

// Identifiers are four hexadecimal digits, with the language in the low ten bits and the country
// form above them: 0809 is 2 * 0x400 + 9, the same language 09 as 0409. A neutral identifier such
// as 000A has nothing in the upper part. A group whose language is unknown or absent gives five
// empty texts, while Esperanto lacks only the identifier.
const NamesCase kNamesCases[] = {
    {"EnglishUs",
     {0, "us", "", "English (US)", {"eng"}},
     {"0409", "English (United States)", "English", "ENU", "English"}},
    {"Arabic",
     {0, "ara", "", "Arabic", {"ara"}},
     {"0401", "Arabic (Saudi Arabia)", "Arabic", "ARA", kArabicNative}},
    {"MoroccanArabicIsArabic",
     {0, "ma", "", "Arabic (Morocco)", {"ary"}},
     {"1801", "Arabic (Morocco)", "Arabic", "ARM", kArabicNative}},
    {"TifinaghVariant",
     {0, "ma", "tifinagh-alt", "Berber (Morocco, Tifinagh alt.)", {"ber"}},
     {"105F", "Tamazight (Tifinagh, Morocco)", "Tamazight", "TZM", kTifinaghNative}},
    // Tagged Kabyle, but written in Tifinagh.
    {"AlgerianTifinagh",
     {0, "dz", "ber", "Berber (Algeria, Tifinagh)", {"kab"}},
     {"105F", "Tamazight (Tifinagh, Morocco)", "Tamazight", "TZM", kTifinaghNative}},
    {"StandardMoroccanTamazight",
     {0, "", "", "", {"zgh"}},
     {"105F", "Tamazight (Tifinagh, Morocco)", "Tamazight", "TZM", kTifinaghNative}},
    {"AlgerianLatin",
     {0, "dz", "", "Berber (Algeria, Latin)", {"tzm", "fra"}},
     {"085F", "Tamazight (Latin, Algeria)", "Tamazight", "TZA", QStringLiteral("Tamazi\u0263t")}},
    // Other countries' English and Arabic come from ICU, with their own identifiers.
    {"EnglishUk",
     {0, "gb", "", "English (UK)", {"eng"}},
     {"0809", "English (United Kingdom)", "English", "ENG", "English"}},
    {"ArabicAlgeria",
     {0, "dz", "ar", "Arabic (Algeria)", {"ara"}},
     {"1401", "Arabic (Algeria)", "Arabic", "ARA", kArabicNative}},
    {"GermanFromIcu",
     {0, "de", "", "German", {"deu"}},
     {"0407", "German (Germany)", "German", "DEU", "Deutsch"}},
    // No country in the layout code: the language's neutral identifier.
    {"NoCountryNeutralIdentifier",
     {0, "latam", "", "Spanish (Latin American)", {"spa"}},
     {"000A", "Spanish", "Spanish", "SPA", QStringLiteral("espa\u00F1ol")}},
    {"NoIdentifierKnown",
     {0, "epo", "", "Esperanto", {"epo"}},
     {"", "Esperanto", "Esperanto", "EPO", "esperanto"}},
    {"UnknownLanguage", {0, "xx", "", "Something", {"qqq"}}, {}},
    {"NoLanguage", {0, "custom", "", "Custom", {}}, {}},
};

class NamesFor : public ::testing::TestWithParam<NamesCase> {};

TEST_P(NamesFor, GivesTheFiveTexts) {
    const NamesCase &c = GetParam();
    // The fields are compared one by one, so that a failure tells which text is wrong.
    const LanguageNames names = namesFor(c.group);
    EXPECT_EQ(names.layoutName, c.names.layoutName);
    EXPECT_EQ(names.localizedName, c.names.localizedName);
    EXPECT_EQ(names.englishName, c.names.englishName);
    EXPECT_EQ(names.abbreviatedName, c.names.abbreviatedName);
    EXPECT_EQ(names.nativeName, c.names.nativeName);
}

INSTANTIATE_TEST_SUITE_P(Table, NamesFor, ::testing::ValuesIn(kNamesCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LocaleText, PicksByType) {
    // Five different values, so that two types mixed up would show.
    const LanguageNames names{"1", "2", "3", "4", "5"};
    EXPECT_EQ(LocaleText(names, LOCALE_ILANGUAGE), "1");
    EXPECT_EQ(LocaleText(names, LOCALE_SLANGUAGE), "2");
    EXPECT_EQ(LocaleText(names, LOCALE_SENGLANGUAGE), "3");
    EXPECT_EQ(LocaleText(names, LOCALE_SABBREVLANGNAME), "4");
    EXPECT_EQ(LocaleText(names, LOCALE_SNATIVELANGNAME), "5");
}

// The descriptions are listed in group order and may be fewer than count, which is the number of
// groups expected back.
struct SymbolsCase {
    const char *name;
    QString symbols;
    QStringList descriptions;
    int count;
    QList<KeyboardGroup> groups;
};

// The parts of the name are joined by "+". In the first row "us" has no number and becomes group
// 0, "ara:2" becomes group 1 and "ma(tifinagh):3" group 2 with its variant, while "pc" and
// "inet(evdev)" are no layouts. Without a usable description the text is looked up, as in "German
// (no dead keys)", and an unknown variant falls back to its layout's description and languages. A
// group nobody can name is still kept, so that positions go on matching the server's groups.
const SymbolsCase kSymbolsCases[] = {
    {"ThreeGroups",
     "pc+us+ara:2+ma(tifinagh):3+inet(evdev)",
     {"English (US)", "Arabic", "Berber (Morocco, Tifinagh)"},
     3,
     {{0, "us", "", "English (US)", {"eng"}},
      {1, "ara", "", "Arabic", {"ara"}},
      {2, "ma", "tifinagh", "Berber (Morocco, Tifinagh)", {"ber"}}}},
    // The server keeps at most four groups; a name may list more.
    {"MoreLayoutsThanGroups",
     "pc+us+ara:2+inet(evdev)",
     {"English (US)"},
     1,
     {{0, "us", "", "English (US)", {"eng"}}}},
    {"OptionsAreNoLayouts",
     "pc+de(nodeadkeys)+inet(evdev)+group(alt_shift_toggle)+capslock(grouplock)",
     {},
     1,
     {{0, "de", "nodeadkeys", "German (no dead keys)", {"deu"}}}},
    {"UnknownVariantTakesLayoutLanguages",
     "pc+us+ara(nosuch):2",
     {"", ""},
     2,
     {{0, "us", "", "English (US)", {"eng"}}, {1, "ara", "nosuch", "Arabic", {"ara"}}}},
    {"UnknownLayoutKeepsGroup", "pc+mylayout+inet(evdev)", {"Mine"}, 1, {{0, "", "", "Mine", {}}}},
    {"NoSymbolsName", "", {}, 2, {{0, "", "", "", {}}, {1, "", "", "", {}}}},
};

// Names the row in a failure message; GoogleTest finds the overload by the type's namespace.
void PrintTo(const SymbolsCase &c, std::ostream *os) {
    *os << c.name;
}
void PrintTo(const NamesCase &c, std::ostream *os) {
    *os << c.name;
}

class GroupsFromSymbols : public ::testing::TestWithParam<SymbolsCase> {};

TEST_P(GroupsFromSymbols, ReadsLayoutsInGroupOrder) {
    const SymbolsCase &c = GetParam();
    EXPECT_EQ(X11KeyboardBackend::groupsFromSymbols(c.symbols, c.descriptions, c.count), c.groups);
}

INSTANTIATE_TEST_SUITE_P(Registry, GroupsFromSymbols, ::testing::ValuesIn(kSymbolsCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace lumaret::keyboard
