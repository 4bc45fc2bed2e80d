// SPDX-License-Identifier: GPL-3.0-or-later
// The switching policy against a real X server, on the layout sets users have.
#include "Printers.h"
#include "X11TestServer.h"

#include "keyboard/LayoutSwitcher.h"
#include "keyboard/X11KeyboardBackend.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace lumaret::keyboard {
namespace {

using testing::SetKeymap;
using testing::TestServer;

constexpr int kNone = -1;

struct LayoutSetCase {
    const char *name;
    std::vector<std::string> keymap;   // setxkbmap arguments
    int start;                         // the group active when the program starts
    std::vector<LayoutScript> scripts; // what the server's groups type, read through XKB
    int latin, arabic, tifinagh;       // the group each pane selects; kNone: none types it
};

void PrintTo(const LayoutSetCase &c, std::ostream *os) {
    *os << c.name;
}

using enum LayoutScript;

const LayoutSetCase kLayoutSets[] = {
    {"UsArabicTifinagh",
     {"-layout", "us,ara,ma", "-variant", ",,tifinagh"},
     0,
     {Latin, Arabic, Tifinagh},
     0,
     1,
     2},
    // AZERTY users get their own keyboard back in a Latin pane, not the first layout's name.
    {"FrenchArabicTifinagh",
     {"-layout", "fr,ara,ma", "-variant", ",,tifinagh"},
     0,
     {Latin, Arabic, Tifinagh},
     0,
     1,
     2},
    // Started in Tifinagh: the Latin pane takes the first layout that types Latin.
    {"FrenchStartedInTifinagh",
     {"-layout", "fr,ara,ma", "-variant", ",,tifinagh"},
     2,
     {Latin, Arabic, Tifinagh},
     0,
     1,
     2},
    // "Berber (Algeria, Latin)" types Latin: no Tifinagh pane may select it.
    {"UsArabicAlgerianLatin", {"-layout", "us,ara,dz"}, 0, {Latin, Arabic, Latin}, 0, 1, kNone},
    // Started on the Kabyle Latin keyboard: that is the user's Latin one.
    {"StartedOnAlgerianLatin", {"-layout", "us,ara,dz"}, 2, {Latin, Arabic, Latin}, 2, 1, kNone},
    {"AlgerianTifinaghFrench",
     {"-layout", "dz,fr", "-variant", "ber,"},
     0,
     {Tifinagh, Latin},
     1,
     kNone,
     0},
    {"UsAlone", {"-layout", "us"}, 0, {Latin}, 0, kNone, kNone},
};

class LayoutSet : public ::testing::TestWithParam<LayoutSetCase> {
  protected:
    void SetUp() override {
        m_outside = XOpenDisplay(TestServer().displayName().c_str());
        ASSERT_NE(m_outside, nullptr);
        ASSERT_EQ(SetKeymap(GetParam().keymap), "");
        Lock(GetParam().start);
        m_backend = createKeyboardBackend();
        ASSERT_NE(dynamic_cast<X11KeyboardBackend *>(m_backend.get()), nullptr);
    }

    void TearDown() override {
        m_backend.reset();
        if (m_outside) {
            EXPECT_EQ(SetKeymap(testing::kTestLayout), "");
            Lock(0);
            XCloseDisplay(m_outside);
        }
    }

    int ServerGroup() const {
        XkbStateRec state{};
        XkbGetState(m_outside, XkbUseCoreKbd, &state);
        return state.group;
    }

    // Another program, or the user's own shortcut, switching the layout.
    void Lock(int group) {
        XkbLockGroup(m_outside, XkbUseCoreKbd, unsigned(group));
        XSync(m_outside, False);
    }

    Display *m_outside = nullptr;
    std::unique_ptr<KeyboardBackend> m_backend;
};

TEST_P(LayoutSet, ScriptsComeFromWhatTheKeysType) {
    std::vector<LayoutScript> scripts;
    for (const KeyboardGroup &group : m_backend->groups())
        scripts.push_back(group.script);
    EXPECT_EQ(scripts, GetParam().scripts);
}

TEST_P(LayoutSet, EachPaneSelectsItsScriptAndTheStartLayoutComesBack) {
    const LayoutSetCase &c = GetParam();
    auto switcher = std::make_unique<LayoutSwitcher>(*m_backend);
    switcher->activate(); // the window gets the focus
    int expected = c.start;
    for (const auto &[script, group, name] :
         {std::tuple{Latin, c.latin, "Latin"}, std::tuple{Arabic, c.arabic, "Arabic"},
          std::tuple{Tifinagh, c.tifinagh, "Tifinagh"}}) {
        SCOPED_TRACE(name);
        switcher->select(script);
        // A script without a layout of its own leaves the one in use alone, and says why.
        if (group != kNone)
            expected = group;
        EXPECT_EQ(ServerGroup(), expected);
        EXPECT_EQ(switcher->problem(), group == kNone
                                           ? QString("No %1 keyboard layout is installed").arg(name)
                                           : QString());
    }

    switcher->deactivate();
    EXPECT_EQ(ServerGroup(), c.start) << "another program got the focus";
    switcher->activate();
    // The Tifinagh pane has the focus; without a Tifinagh layout the user's stays.
    EXPECT_EQ(ServerGroup(), c.tifinagh != kNone ? c.tifinagh : c.start) << "back in the window";

    switcher.reset();
    EXPECT_EQ(ServerGroup(), c.start) << "after quitting";
}

INSTANTIATE_TEST_SUITE_P(Xvfb, LayoutSet, ::testing::ValuesIn(kLayoutSets),
                         [](const auto &info) { return std::string(info.param.name); });

class Activation : public LayoutSet {};

// The layout put back is the one the user had when coming to the window, not the one at start.
TEST_P(Activation, RemembersTheLayoutInUseWhenActivated) {
    LayoutSwitcher switcher(*m_backend);
    switcher.activate();
    switcher.select(Arabic);
    ASSERT_EQ(ServerGroup(), 1);
    switcher.deactivate();
    ASSERT_EQ(ServerGroup(), 0);

    Lock(2); // in another program
    switcher.activate();
    EXPECT_EQ(ServerGroup(), 1);
    switcher.deactivate();
    EXPECT_EQ(ServerGroup(), 2);

    // A pane chosen while another program has the focus waits for the window.
    switcher.select(Latin);
    EXPECT_EQ(ServerGroup(), 2);
    switcher.activate();
    EXPECT_EQ(ServerGroup(), 0);

    switcher.quit();
    EXPECT_EQ(ServerGroup(), 2);
    switcher.select(Arabic);
    switcher.activate();
    EXPECT_EQ(ServerGroup(), 2) << "nothing switches after quitting";
}

INSTANTIATE_TEST_SUITE_P(Xvfb, Activation, ::testing::Values(kLayoutSets[0]),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace lumaret::keyboard
