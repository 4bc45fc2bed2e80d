// SPDX-License-Identifier: GPL-3.0-or-later
// The window's panes and the user's own keyboard layouts.
#include "WindowFixture.h"

#include "keyboard/MemoryKeyboardBackend.h"
#include "window/app/MainWindow.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace lumaret::window::testing {
namespace {

using keyboard::KeyboardGroup;
using keyboard::LayoutScript;

// Each test refers to a layout by its place in the list it hands to Open, not by the leading 0
// that all four carry.
const KeyboardGroup kUs{0, "us", "", "English (US)", {"eng"}, LayoutScript::Latin};
const KeyboardGroup kArabic{0, "ara", "", "Arabic", {"ara"}, LayoutScript::Arabic};
const KeyboardGroup kFrench{0, "fr", "", "French", {"fra"}, LayoutScript::Latin};
const KeyboardGroup kTifinagh{
    0, "ma", "tifinagh", "Berber (Morocco, Tifinagh)", {"ber"}, LayoutScript::Tifinagh};

// The window over the user's own layouts, shown and active.
class UsersLayouts : public ::testing::Test {
  protected:
    void open(QList<KeyboardGroup> layouts, int active) {
        Keyboard.setGroups(std::move(layouts), active);
        Form = std::make_unique<MainWindow>(&Keyboard);
        Form->show();
        QApplication::setActiveWindow(Form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }

    void TearDown() override { Form.reset(); }

    keyboard::MemoryKeyboardBackend Keyboard;
    std::unique_ptr<MainWindow> Form;
};

TEST_F(UsersLayouts, LatinPaneGetsTheLayoutActiveAtStart) {
    open({kUs, kArabic, kFrench}, 2);
    ASSERT_EQ(Keyboard.activeGroup(), 1) << "the Arabic source pane";
    QTest::mouseClick(Form->sourceLatinButton(), Qt::LeftButton);
    EXPECT_EQ(Keyboard.activeGroup(), 2);
}

TEST_F(UsersLayouts, ScriptWithoutLayoutSwitchesNothingAndTheKeyboardButtonSaysSo) {
    open({kFrench, kArabic}, 0);
    const QString own = Form->keyboardButton()->toolTip(); // what the button does
    ASSERT_FALSE(own.isEmpty());
    QTest::mouseClick(Form->sourceTifinaghButton(), Qt::LeftButton);
    EXPECT_EQ(Keyboard.activeGroup(), 1) << "still the Arabic pane's layout";
    EXPECT_EQ(Form->keyboardButton()->toolTip(),
              own + "\nNo Tifinagh keyboard layout is installed");

    QTest::mouseClick(Form->sourceLatinButton(), Qt::LeftButton);
    EXPECT_EQ(Keyboard.activeGroup(), 0);
    EXPECT_EQ(Form->keyboardButton()->toolTip(), own);
}

// Leaving the window for another program needs a real display: window/tests/x11_quit_test.cpp.
TEST_F(UsersLayouts, ClosingTheWindowPutsTheUsersLayoutBack) {
    open({kUs, kArabic, kTifinagh}, 2);
    ASSERT_EQ(Keyboard.activeGroup(), 1);
    Form.reset();
    EXPECT_EQ(Keyboard.activeGroup(), 2);
}

TEST_F(UsersLayouts, ControlsReadTheActiveLayoutsLanguage) {
    open({kUs, kArabic, kTifinagh}, 0);
    EXPECT_EQ(Form->sourcePane()->keyboardLanguageName(), "Arabic");
    Keyboard.simulateExternalSwitch(2);
    EXPECT_EQ(Form->sourcePane()->keyboardLanguageName(), "Tamazight");
    EXPECT_EQ(Form->targetPane()->keyboardLanguageName(), "Tamazight");
}

// Every window's panes keep their answer when another window closes.
TEST_F(UsersLayouts, ClosingAnotherWindowLeavesThePanesTheirLanguage) {
    open({kUs, kArabic, kTifinagh}, 0);
    auto other = std::make_unique<MainWindow>(&Keyboard);
    other.reset();
    EXPECT_EQ(Form->sourcePane()->keyboardLanguageName(), "Arabic");
}

} // namespace
} // namespace lumaret::window::testing
