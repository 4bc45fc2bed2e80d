// SPDX-License-Identifier: GPL-3.0-or-later
// Layout names under a Turkish locale, whose upper case of "i" is "İ".
#include "keyboard/KeyboardLayout.h"
#include "keyboard/MemoryKeyboardBackend.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>

namespace lumaret::keyboard {
namespace {

// Without the locale the other tests here would prove nothing.
TEST(TurkishLocale, IsInEffect) {
    // A null locale argument only queries the current setting; nothing is changed.
    const char *name = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "tr_TR.UTF-8")
        << "tr_TR.UTF-8 is not generated on this machine; scripts/setup-debian.sh generates it";
    EXPECT_EQ(QLocale().language(), QLocale::Turkish);
    // Checks the case rules themselves, not just the language: U+0130 is the dotted capital.
    EXPECT_EQ(QLocale().toUpper(QStringLiteral("i")), QStringLiteral("\u0130"));
}

struct NameCase {
    const char *name;
    const char *written;
    // Index into the group list the test sets up, expected to be active afterwards.
    int group;
};

void PrintTo(const NameCase &c, std::ostream *os) {
    *os << c.name;
}

class TurkishNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(TurkishNames, MatchRegardlessOfTheLocalesCaseRules) {
    MemoryKeyboardBackend backend;
    backend.setGroups({{0, "us", "", "English (US)", {"eng"}},
                       {0, "ara", "", "Arabic", {"ara"}},
                       {0, "ma", "tifinagh", "Berber (Morocco, Tifinagh)", {"ber"}}},
                      GetParam().group == 0 ? 1 : 0);
    KeyboardLayout layout(backend);
    layout.setEnglishName(QString::fromUtf8(GetParam().written));
    EXPECT_EQ(backend.activeGroup(), GetParam().group);
}

INSTANTIATE_TEST_SUITE_P(Turkish, TurkishNames,
                         ::testing::Values(NameCase{"CapitalI", "ENGLISH", 0},
                                           NameCase{"SmallI", "english", 0},
                                           NameCase{"CapitalIInArabic", "ARABIC", 1},
                                           NameCase{"CapitalIInTamazight", "TAMAZIGHT", 2},
                                           NameCase{"SmallIInTamazight", "tamazight", 2}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace lumaret::keyboard
