// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/KeyboardLayout.h"
#include "keyboard/ActiveLayout.h"
#include "keyboard/MemoryKeyboardBackend.h"
#include "keyboard/NullKeyboardBackend.h"
#include "tests/support/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace lumaret::keyboard {
namespace {

// Writes to a layout component's name properties and checks what follows: which layouts it asks
// the backend to activate, which layout its five names describe afterwards, and how often OnChange
// is raised. A table drives the search for a matching layout, with a backend in memory that
// records the requests. Separate tests cover switches from outside, a write made during a
// selection, a failed activation and a backend that is empty or gone. The last two use the backend
// the factory picks and the process-wide default, which has to be reset afterwards.
const KeyboardGroup kEnglish{0, "us", "", "English (US)", {"eng"}};
const KeyboardGroup kMoroccanArabic{0, "ma", "", "Arabic (Morocco)", {"ary"}};
const KeyboardGroup kArabic{0, "ara", "", "Arabic", {"ara"}};
const KeyboardGroup kTifinagh{0, "ma", "tifinagh", "Berber (Morocco, Tifinagh)", {"ber"}};
const KeyboardGroup kFrench{0, "fr", "", "French", {"fra"}};

// Two Arabic layouts, and no Tamazight one.
const QList<KeyboardGroup> kThree = {kEnglish, kMoroccanArabic, kArabic};

void ExpectDescribes(const KeyboardLayout &layout, const KeyboardGroup &group) {
    const LanguageNames names = namesFor(group);
    EXPECT_EQ(layout.layoutName(), names.layoutName);
    EXPECT_EQ(layout.localizedName(), names.localizedName);
    EXPECT_EQ(layout.englishName(), names.englishName);
    EXPECT_EQ(layout.abbreviatedName(), names.abbreviatedName);
    EXPECT_EQ(layout.nativeName(), names.nativeName);
}

void Write(KeyboardLayout &layout, LocaleInfoType type, const QString &text) {
    switch (type) {
    case LOCALE_ILANGUAGE:
        return layout.setLayoutName(text);
    case LOCALE_SLANGUAGE:
        return layout.setLocalizedName(text);
    case LOCALE_SENGLANGUAGE:
        return layout.setEnglishName(text);
    case LOCALE_SABBREVLANGNAME:
        return layout.setAbbreviatedName(text);
    case LOCALE_SNATIVELANGNAME:
        return layout.setNativeName(text);
    }
}

// One write and its outcome. The numbers are positions in the groups list, not the index stored in
// each group, which is 0 in all the constants above.
struct SelectCase {
    const char *name;
    QList<KeyboardGroup> groups;
    int start;
    LocaleInfoType type;
    QString written;
    QList<int> activations; // what the component asks the system for
    int active;             // the layout the names describe afterwards
};

// Puts the last group at position count: Repeat(kFrench, 20, kArabic) makes Arabic the 21st
// layout, at position 20, which is still found. With 21 copies it is the 22nd, and the search is
// expected not to reach it.
QList<KeyboardGroup> Repeat(const KeyboardGroup &group, int count, const KeyboardGroup &last) {
    QList<KeyboardGroup> groups(count, group);
    groups.append(last);
    return groups;
}

// Both Arabic layouts of kThree have the English name "Arabic", so "arabic" must pick position 1,
// while a text that only one of them has, such as "arabic (saudi arabia)", reaches position 2. The
// rows that expect no activation start at a position other than 0, so that a wrong fall back to
// the first layout would show.
const SelectCase kSelectCases[] = {
    {"FirstOfTwoArabicWins", kThree, 0, LOCALE_SENGLANGUAGE, "arabic", {1}, 1},
    // The layout belongs to the whole display: no switch for the one already active.
    {"ActiveMatchIsNotSwitchedAgain", kThree, 1, LOCALE_SENGLANGUAGE, "Arabic", {}, 1},
    {"SpacesTrimmedOnBothSides", kThree, 2, LOCALE_SENGLANGUAGE, "  English  ", {0}, 0},
    {"ControlCodesTrimmed", kThree, 2, LOCALE_SENGLANGUAGE, "\tEnglish\r\n", {0}, 0},
    {"NoBreakSpaceIsNotTrimmed",
     kThree,
     2,
     LOCALE_SENGLANGUAGE,
     QStringLiteral("\u00A0English"),
     {},
     2},
    {"NoSuchLanguageKeepsActive", kThree, 1, LOCALE_SENGLANGUAGE, "Tamazight", {}, 1},
    {"EmptyOnlyRefreshes", kThree, 2, LOCALE_SENGLANGUAGE, "", {}, 2},
    {"BlankOnlyRefreshes", kThree, 2, LOCALE_SENGLANGUAGE, " \t ", {}, 2},
    {"LayoutNameByIdentifier", kThree, 2, LOCALE_ILANGUAGE, "0409", {0}, 0},
    {"LayoutNameIgnoresCase", {kEnglish, kTifinagh}, 0, LOCALE_ILANGUAGE, "105f", {1}, 1},
    {"LocalizedName", kThree, 0, LOCALE_SLANGUAGE, "arabic (saudi arabia)", {2}, 2},
    {"AbbreviatedName", kThree, 0, LOCALE_SABBREVLANGNAME, "arm", {1}, 1},
    {"NativeName",
     kThree,
     0,
     LOCALE_SNATIVELANGNAME,
     QStringLiteral("\u0627\u0644\u0639\u0631\u0628\u064A\u0629"),
     {1},
     1},
    {"TifinaghLayoutIsTamazight",
     {kArabic, kEnglish, kTifinagh},
     0,
     LOCALE_SENGLANGUAGE,
     "TAMAZIGHT",
     {2},
     2},
    {"TwentyFirstLayoutCounts",
     Repeat(kFrench, 20, kArabic),
     0,
     LOCALE_SENGLANGUAGE,
     "Arabic",
     {20},
     20},
    {"TwentySecondLayoutIgnored",
     Repeat(kFrench, 21, kArabic),
     3,
     LOCALE_SENGLANGUAGE,
     "Arabic",
     {},
     3},
};

// GoogleTest finds this through the namespace of the type and prints the row's name instead of its
// raw bytes.
void PrintTo(const SelectCase &c, std::ostream *os) {
    *os << c.name;
}

class SelectLayout : public ::testing::TestWithParam<SelectCase> {};

TEST_P(SelectLayout, ActivatesFirstMatchAndDescribesActive) {
    const SelectCase &c = GetParam();
    MemoryKeyboardBackend backend;
    backend.setGroups(c.groups, c.start);
    KeyboardLayout layout(backend);
    QSignalSpy changes(&layout, &KeyboardLayout::changed);

    Write(layout, c.type, c.written);

    EXPECT_EQ(backend.activations(), c.activations);
    EXPECT_EQ(backend.activeGroup(), c.active);
    ExpectDescribes(layout, backend.groups()[c.active]);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0].value<QObject *>(), &layout);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must differ
// from row to row.
INSTANTIATE_TEST_SUITE_P(Memory, SelectLayout, ::testing::ValuesIn(kSelectCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(KeyboardLayout, ConstructionDescribesActiveLayout) {
    MemoryKeyboardBackend backend;
    backend.setGroups(kThree, 2);
    KeyboardLayout layout(backend);
    EXPECT_TRUE(backend.activations().isEmpty());
    EXPECT_EQ(layout.englishName(), "Arabic");
    EXPECT_EQ(layout.layoutName(), "0401");
}

TEST(KeyboardLayout, NotificationRefreshesThenRaisesOnChangeOnce) {
    MemoryKeyboardBackend backend;
    backend.setGroups(kThree, 0);
    KeyboardLayout layout(backend);
    QSignalSpy changes(&layout, &KeyboardLayout::changed);
    QString seenInHandler;
    QObject::connect(&layout, &KeyboardLayout::changed,
                     [&] { seenInHandler = layout.layoutName(); });

    backend.simulateExternalSwitch(1);

    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(seenInHandler, "1801");
    ExpectDescribes(layout, kMoroccanArabic);
    EXPECT_TRUE(backend.activations().isEmpty());
}

TEST(KeyboardLayout, ChangeWithoutNotificationDoesNothing) {
    MemoryKeyboardBackend backend;
    backend.setGroups(kThree, 0);
    KeyboardLayout layout(backend);
    QSignalSpy changes(&layout, &KeyboardLayout::changed);
    MemoryKeyboardBackend other;
    other.setGroups(kThree, 0);

    backend.setGroups(kThree, 2);
    other.simulateExternalSwitch(1);

    EXPECT_EQ(changes.size(), 0);
    ExpectDescribes(layout, kEnglish);
}

TEST(KeyboardLayout, WriteDuringSelectionOnlyStoresAndRaisesOnChange) {
    MemoryKeyboardBackend backend;
    backend.setGroups(kThree, 0);
    KeyboardLayout layout(backend);
    QSignalSpy changes(&layout, &KeyboardLayout::changed);
    QString storedDuringSelection;
    backend.setOnActivate([&](int) {
        layout.setEnglishName("English");
        storedDuringSelection = layout.englishName();
    });

    layout.setEnglishName("Arabic");

    EXPECT_EQ(backend.activations(), QList<int>{1});
    EXPECT_EQ(storedDuringSelection, "English");
    EXPECT_EQ(changes.size(), 2);
    ExpectDescribes(layout, kMoroccanArabic);
}

TEST(KeyboardLayout, FailedActivationDescribesWhatStaysActive) {
    MemoryKeyboardBackend backend;
    backend.setGroups(kThree, 0);
    backend.setActivationPossible(false);
    KeyboardLayout layout(backend);

    layout.setEnglishName("Arabic");

    EXPECT_EQ(backend.activations(), QList<int>{1});
    ExpectDescribes(layout, kEnglish);
}

TEST(KeyboardLayout, UnknownActiveLayoutLeavesNamesEmpty) {
    MemoryKeyboardBackend backend;
    KeyboardLayout layout(backend);
    QSignalSpy changes(&layout, &KeyboardLayout::changed);

    layout.setEnglishName("English");

    EXPECT_TRUE(backend.activations().isEmpty());
    EXPECT_EQ(changes.size(), 1);
    ExpectDescribes(layout, KeyboardGroup{});
    EXPECT_TRUE(layout.englishName().isEmpty());
}

TEST(KeyboardLayout, DestroyedBackendIsHarmless) {
    auto backend = std::make_unique<MemoryKeyboardBackend>();
    backend->setGroups(kThree, 1);
    KeyboardLayout layout(*backend);
    backend.reset();

    layout.setEnglishName("English");

    EXPECT_TRUE(layout.englishName().isEmpty());
}

TEST(KeyboardLayout, PropertiesThroughMetaObject) {
    MemoryKeyboardBackend backend;
    backend.setGroups(kThree, 0);
    KeyboardLayout layout(backend);

    ASSERT_TRUE(layout.setProperty("englishName", "Arabic"));

    EXPECT_EQ(backend.activations(), QList<int>{1});
    EXPECT_EQ(layout.property("layoutName").toString(), "1801");
}

// Offscreen: no X connection, so the null backend, and nothing to switch.
TEST(NullBackend, ChosenOffscreenAndNeverSwitches) {
    std::unique_ptr<KeyboardBackend> backend = createKeyboardBackend();
    ASSERT_NE(dynamic_cast<NullKeyboardBackend *>(backend.get()), nullptr);
    ASSERT_EQ(backend->groups().size(), 1);
    EXPECT_EQ(backend->activeGroup(), 0);

    KeyboardLayout layout(*backend);
    QSignalSpy changes(&layout, &KeyboardLayout::changed);
    layout.setEnglishName("Arabic");

    EXPECT_EQ(changes.size(), 1);
    // The C locale reads as American English.
    EXPECT_EQ(layout.englishName(), "English");
    EXPECT_EQ(layout.layoutName(), "0409");
    EXPECT_EQ(ActiveLayoutEnglishName(), "English");
}

TEST(ActiveLayout, FollowsDefaultBackend) {
    auto memory = std::make_unique<MemoryKeyboardBackend>();
    MemoryKeyboardBackend &backend = *memory;
    backend.setGroups({kEnglish, kArabic, kTifinagh}, 2);
    SetDefaultKeyboardBackend(std::move(memory));
    EXPECT_EQ(ActiveLayoutEnglishName(), "Tamazight");

    KeyboardLayout layout;
    layout.setEnglishName("arabic");
    EXPECT_EQ(ActiveLayoutEnglishName(), "Arabic");

    backend.setGroups({}, -1);
    EXPECT_EQ(ActiveLayoutEnglishName(), "English");
    SetDefaultKeyboardBackend(nullptr);
}

} // namespace
} // namespace lumaret::keyboard
