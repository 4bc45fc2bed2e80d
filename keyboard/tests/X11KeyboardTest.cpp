// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackendSuite.h"
#include "Printers.h"
#include "X11TestServer.h"

#include "keyboard/ActiveLayout.h"
#include "keyboard/KeyboardLayout.h"
#include "keyboard/X11KeyboardBackend.h"
#include "keyboard/XcbXkb_p.h"
#include "tests/support/QtPrinters.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace lumaret::keyboard {

namespace {

using testing::SetKeymap;
using testing::TestServer;

// Records the XKB events that reach the application, in the order it handles them.
struct XkbEventLog : QAbstractNativeEventFilter {
    std::uint8_t eventBase = 0;
    QList<int> groupEvents; // the group of every state event that changed it
    int otherStateEvents = 0;
    int newKeyboardEvents = 0;

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override {
        const auto *event = static_cast<const xcb_xkb_state_notify_event_t *>(message);
        if (type != "xcb_generic_event_t" || (event->response_type & 0x7F) != eventBase)
            return false;
        if (event->xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY)
            ++newKeyboardEvents;
        else if (event->xkbType == XCB_XKB_STATE_NOTIFY && (event->changed & 0xF0))
            groupEvents.append(event->group);
        else if (event->xkbType == XCB_XKB_STATE_NOTIFY)
            ++otherStateEvents;
        return false;
    }
};

class X11Keyboard : public ::testing::Test {
  protected:
    void SetUp() override {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        ASSERT_TRUE(x11 && x11->connection());
        FLog.eventBase = xcb_get_extension_data(x11->connection(), &xcb_xkb_id)->first_event;
        qApp->installNativeEventFilter(&FLog);
        int event, error, major = XkbMajorVersion, minor = XkbMinorVersion, reason;
        FOutside = XkbOpenDisplay(TestServer().DisplayName().c_str(), &event, &error, &major,
                                  &minor, &reason);
        ASSERT_NE(FOutside, nullptr);
        Settle(0);
    }

    void TearDown() override {
        FChanges.reset();
        FLayout.reset();
        FBackend.reset();
        if (FOutside) {
            Settle(0);
            XCloseDisplay(FOutside);
        }
        qApp->removeNativeEventFilter(&FLog);
    }

    // The component under test on the backend the platform gets, which must be the X11 one.
    void Start() {
        FBackend = createKeyboardBackend();
        ASSERT_NE(dynamic_cast<X11KeyboardBackend *>(FBackend.get()), nullptr);
        FLayout = std::make_unique<TKeyboardLayout>(*FBackend);
        FChanges = std::make_unique<QSignalSpy>(FLayout.get(), &TKeyboardLayout::OnChange);
    }

    // The typed suite's view of this fixture (BackendSuite.h).
    std::unique_ptr<KeyboardBackend> createBackend() {
        std::unique_ptr<KeyboardBackend> backend = createKeyboardBackend();
        EXPECT_NE(dynamic_cast<X11KeyboardBackend *>(backend.get()), nullptr);
        return backend;
    }
    void switchFromOutside(int group) { SwitchAndWait(group); }
    int outsideGroup() const { return ServerGroup(); }

    int ServerGroup() const {
        XkbStateRec state{};
        XkbGetState(FOutside, XkbUseCoreKbd, &state);
        return state.group;
    }

    // Another program switching the layout.
    void LockFromOutside(int group) {
        XkbLockGroup(FOutside, XkbUseCoreKbd, unsigned(group));
        XSync(FOutside, False);
    }

    // Locks `group` from outside and returns once the application has handled that event, and
    // so every event the server sent before it.
    void SwitchAndWait(int group) {
        FLog.groupEvents.clear();
        LockFromOutside(group);
        ASSERT_TRUE(QTest::qWaitFor([&] { return FLog.groupEvents.contains(group); }, 10000))
            << "no state event for group " << group;
    }

    // Brings the server to `group` with nothing left unhandled in the application.
    void Settle(int group) {
        if (ServerGroup() == group)
            SwitchAndWait(group == 1 ? 2 : 1);
        SwitchAndWait(group);
    }

    void ExpectDescribes(int group) {
        const LanguageNames names = namesFor(FBackend->groups().value(group));
        EXPECT_FALSE(names.englishName.isEmpty());
        EXPECT_EQ(FLayout->EnglishName(), names.englishName);
        EXPECT_EQ(FLayout->LayoutName(), names.layoutName);
        EXPECT_EQ(FLayout->NativeName(), names.nativeName);
    }

    XkbEventLog FLog;
    Display *FOutside = nullptr;
    std::unique_ptr<KeyboardBackend> FBackend;
    std::unique_ptr<TKeyboardLayout> FLayout;
    std::unique_ptr<QSignalSpy> FChanges;
};

INSTANTIATE_TYPED_TEST_SUITE_P(X11, KeyboardBackendContract, X11Keyboard);

TEST_F(X11Keyboard, LayoutStartsWithTheServersGroup) {
    Start();
    EXPECT_EQ(FLayout->EnglishName(), "English");
}

struct SwitchCase {
    const char *name;
    const char *englishName;
    int start;
    int group;
    const char *layoutName;
};

void PrintTo(const SwitchCase &c, std::ostream *os) {
    *os << c.name;
}

const SwitchCase kSwitchCases[] = {
    {"Arabic", "Arabic", 0, 1, "0401"},
    {"Tamazight", "Tamazight", 0, 2, "105F"},
    {"English", "English", 2, 0, "0409"},
    {"CaseAndSpaces", "  tamazight ", 1, 2, "105F"},
};

class X11Switch : public X11Keyboard, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(X11Switch, EnglishNameLocksMatchingGroupAndEchoIsNotNews) {
    const SwitchCase &c = GetParam();
    Settle(c.start);
    Start();

    FLayout->SetEnglishName(c.englishName);

    EXPECT_EQ(ServerGroup(), c.group);
    EXPECT_EQ(FLayout->LayoutName(), c.layoutName);
    ExpectDescribes(c.group);
    EXPECT_EQ(FChanges->size(), 1);

    // Once the application has handled a later switch, it has handled our own switch's event
    // too: that one must not have counted.
    const int later = (c.group + 1) % 3;
    SwitchAndWait(later);
    EXPECT_EQ(FChanges->size(), 2);
    ExpectDescribes(later);
}

INSTANTIATE_TEST_SUITE_P(Xvfb, X11Switch, ::testing::ValuesIn(kSwitchCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(X11Keyboard, SwitchByAnotherClientRefreshesOnce) {
    Start();
    SwitchAndWait(2);
    EXPECT_EQ(FChanges->size(), 1);
    ExpectDescribes(2);
    EXPECT_EQ(FLayout->EnglishName(), "Tamazight");
    EXPECT_EQ(ActiveLayoutEnglishName(), "Tamazight");

    SwitchAndWait(1);
    EXPECT_EQ(FChanges->size(), 2);
    EXPECT_EQ(FLayout->EnglishName(), "Arabic");
    EXPECT_EQ(ActiveLayoutEnglishName(), "Arabic");
}

TEST_F(X11Keyboard, OtherStateChangeIsIgnored) {
    Start();
    XkbLockModifiers(FOutside, XkbUseCoreKbd, LockMask, LockMask);
    XSync(FOutside, False);
    SwitchAndWait(1);
    XkbLockModifiers(FOutside, XkbUseCoreKbd, LockMask, 0);
    XSync(FOutside, False);

    ASSERT_GT(FLog.otherStateEvents, 0) << "the modifier lock never reached the application";
    EXPECT_EQ(FChanges->size(), 1);
    ExpectDescribes(1);
}

TEST_F(X11Keyboard, NewKeymapRefreshesOnce) {
    Start();
    ASSERT_EQ(SetKeymap({"-layout", "ara,us", "-variant", ","}), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return FLog.newKeyboardEvents > 0; }, 10000));
    // Group 0 is Arabic now, without any switch.
    EXPECT_EQ(FLayout->EnglishName(), "Arabic");
    SwitchAndWait(1);
    EXPECT_EQ(FLayout->EnglishName(), "English");
    EXPECT_EQ(FChanges->size(), 2);

    ASSERT_EQ(SetKeymap(testing::kTestLayout), "");
    const int seen = FLog.newKeyboardEvents;
    ASSERT_TRUE(QTest::qWaitFor([&] { return FLog.newKeyboardEvents > seen; }, 10000));
}

} // namespace
} // namespace lumaret::keyboard
