// SPDX-License-Identifier: GPL-3.0-or-later
// The switching policy's edge cases on a backend in memory; the layout sets users have are
// tried against a real X server in X11SwitcherTest.cpp.
#include "Printers.h"

#include "keyboard/LayoutSwitcher.h"
#include "keyboard/MemoryKeyboardBackend.h"
#include "keyboard/NullKeyboardBackend.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace lumaret::keyboard {
namespace {

using enum LayoutScript;

// Tests when the switcher asks for a layout and what it reports when it cannot have one. Select
// names the script wanted, Activate and Deactivate follow the window, and a switch needs both a
// selected script and an active window. The backend in memory records each request, so the tests
// can also see the requests that must not be made. Each group carries its script here, because the
// switcher looks layouts up by it.
const KeyboardGroup kEnglish{0, "us", "", "English (US)", {"eng"}, Latin};
const KeyboardGroup kArabic{0, "ara", "", "Arabic", {"ara"}, Arabic};
const KeyboardGroup kTifinagh{0, "ma", "tifinagh", "Berber (Morocco, Tifinagh)", {"ber"}, Tifinagh};
const KeyboardGroup kFrench{0, "fr", "", "French", {"fra"}, Latin};

TEST(LayoutSwitcher, SwitchesOnlyWhenTheGroupChanges) {
    MemoryKeyboardBackend backend;
    backend.setGroups({kEnglish, kArabic, kTifinagh}, 1);
    {
        LayoutSwitcher switcher(backend);
        switcher.select(Arabic);
        switcher.select(Arabic);
        switcher.activate();
        switcher.deactivate();
        EXPECT_TRUE(backend.activations().isEmpty());

        switcher.activate();
        switcher.select(Tifinagh);
        switcher.activate();
        EXPECT_EQ(backend.activations(), QList<int>{2});
    }
    EXPECT_EQ(backend.activations(), QList<int>({2, 1})) << "quitting puts the start layout back";
}

// Started behind another program's window (no window of this application is active here).
TEST(LayoutSwitcher, SwitchesNothingBeforeTheWindowIsActive) {
    MemoryKeyboardBackend backend;
    backend.setGroups({kEnglish, kArabic, kTifinagh}, 0);
    LayoutSwitcher switcher(backend);
    switcher.select(Arabic);
    EXPECT_TRUE(backend.activations().isEmpty());
    switcher.activate();
    EXPECT_EQ(backend.activations(), QList<int>{1});
}

TEST(LayoutSwitcher, UsersOwnLayoutOfAScriptWinsOverTheFirst) {
    MemoryKeyboardBackend backend;
    backend.setGroups({kEnglish, kArabic, kFrench}, 2);
    LayoutSwitcher switcher(backend);
    EXPECT_EQ(switcher.groupFor(Latin), 2);
    EXPECT_EQ(switcher.groupFor(Arabic), 1);
    EXPECT_EQ(switcher.groupFor(Tifinagh), -1);
    EXPECT_EQ(switcher.groupFor(Unknown), -1);
}

TEST(LayoutSwitcher, ProblemFollowsThePaneAndTheInstalledLayouts) {
    MemoryKeyboardBackend backend;
    backend.setGroups({kEnglish, kArabic}, 0);
    LayoutSwitcher switcher(backend);
    QSignalSpy problems(&switcher, &LayoutSwitcher::problemChanged);

    switcher.select(Tifinagh);
    EXPECT_EQ(switcher.problem(), "No Tifinagh keyboard layout is installed");
    EXPECT_TRUE(backend.activations().isEmpty());
    switcher.select(Arabic);
    EXPECT_EQ(switcher.problem(), "");
    switcher.select(Tifinagh);

    // A layout installed while the program runs (a new key map) is offered from then on.
    backend.setGroups({kEnglish, kArabic, kTifinagh}, 0);
    backend.simulateExternalSwitch(0);
    EXPECT_EQ(switcher.problem(), "");
    EXPECT_EQ(problems.size(), 4);
}

TEST(LayoutSwitcher, WithoutSwitchingItSaysSoAndTouchesNothing) {
    NullKeyboardBackend backend;
    LayoutSwitcher switcher(backend);
    switcher.select(Latin);
    EXPECT_TRUE(switcher.problem().contains("not available")) << switcher.problem().toStdString();
}

TEST(LayoutSwitcher, VanishedBackendIsHarmless) {
    auto backend = std::make_unique<MemoryKeyboardBackend>();
    backend->setGroups({kEnglish, kArabic}, 0);
    LayoutSwitcher switcher(*backend);
    backend.reset();
    switcher.select(Arabic);
    switcher.activate();
    switcher.deactivate();
    EXPECT_EQ(switcher.groupFor(Arabic), -1);
}

} // namespace
} // namespace lumaret::keyboard
