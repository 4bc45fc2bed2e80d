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
    // The server assigns this code when it loads the extension, so SetUp fills it in before
    // installing the filter.
    std::uint8_t eventBase = 0;
    QList<int> groupEvents; // the group of every state event that changed it
    int otherStateEvents = 0;
    int newKeyboardEvents = 0;

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override {
        // The cast alone reads nothing; the fields are touched only after the type string has
        // matched.
        const auto *event = static_cast<const xcb_xkb_state_notify_event_t *>(message);
        // The top bit of response_type marks events sent by another client and is masked off. XKB
        // events share one code and differ by xkbType.
        if (type != "xcb_generic_event_t" || (event->response_type & 0x7F) != eventBase)
            return false;
        // In a state event, bits 4 to 7 of `changed` (0xF0) cover the effective, base, latched and
        // locked group. A modifier change alone sets none of them and is counted separately.
        if (event->xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY)
            ++newKeyboardEvents;
        else if (event->xkbType == XCB_XKB_STATE_NOTIFY && (event->changed & 0xF0))
            groupEvents.append(event->group);
        else if (event->xkbType == XCB_XKB_STATE_NOTIFY)
            ++otherStateEvents;
        // Returning false lets the event travel on to Qt and the other filters; the log only
        // watches.
        return false;
    }
};

class X11Keyboard : public ::testing::Test {
  protected:
    void SetUp() override {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        ASSERT_TRUE(x11 && x11->connection());
        m_log.eventBase = xcb_get_extension_data(x11->connection(), &xcb_xkb_id)->first_event;
        qApp->installNativeEventFilter(&m_log);
        int event, error, major = XkbMajorVersion, minor = XkbMinorVersion, reason;
        m_outside = XkbOpenDisplay(TestServer().displayName().c_str(), &event, &error, &major,
                                   &minor, &reason);
        ASSERT_NE(m_outside, nullptr);
        Settle(0);
    }

    void TearDown() override {
        m_changes.reset();
        m_layout.reset();
        m_backend.reset();
        if (m_outside) {
            Settle(0);
            XCloseDisplay(m_outside);
        }
        qApp->removeNativeEventFilter(&m_log);
    }

    // The component under test on the backend the platform gets, which must be the X11 one.
    void start() {
        m_backend = createKeyboardBackend();
        ASSERT_NE(dynamic_cast<X11KeyboardBackend *>(m_backend.get()), nullptr);
        m_layout = std::make_unique<KeyboardLayout>(*m_backend);
        m_changes = std::make_unique<QSignalSpy>(m_layout.get(), &KeyboardLayout::changed);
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
        XkbGetState(m_outside, XkbUseCoreKbd, &state);
        return state.group;
    }

    // Another program switching the layout.
    void LockFromOutside(int group) {
        XkbLockGroup(m_outside, XkbUseCoreKbd, unsigned(group));
        XSync(m_outside, False);
    }

    // Locks `group` from outside and returns once the application has handled that event, and
    // so every event the server sent before it.
    void SwitchAndWait(int group) {
        m_log.groupEvents.clear();
        LockFromOutside(group);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_log.groupEvents.contains(group); }, 10000))
            << "no state event for group " << group;
    }

    // Brings the server to `group` with nothing left unhandled in the application.
    void Settle(int group) {
        // A switch to the current group would give no event to wait for, so another group comes
        // first: 0 goes 0, 1, 0 and 1 goes 1, 2, 1.
        if (ServerGroup() == group)
            SwitchAndWait(group == 1 ? 2 : 1);
        SwitchAndWait(group);
    }

    void ExpectDescribes(int group) {
        const LanguageNames names = namesFor(m_backend->groups().value(group));
        EXPECT_FALSE(names.englishName.isEmpty());
        EXPECT_EQ(m_layout->englishName(), names.englishName);
        EXPECT_EQ(m_layout->layoutName(), names.layoutName);
        EXPECT_EQ(m_layout->nativeName(), names.nativeName);
    }

    XkbEventLog m_log;
    Display *m_outside = nullptr;
    std::unique_ptr<KeyboardBackend> m_backend;
    std::unique_ptr<KeyboardLayout> m_layout;
    std::unique_ptr<QSignalSpy> m_changes;
};

INSTANTIATE_TYPED_TEST_SUITE_P(X11, KeyboardBackendContract, X11Keyboard);

TEST_F(X11Keyboard, LayoutStartsWithTheServersGroup) {
    start();
    EXPECT_EQ(m_layout->englishName(), "English");
}

struct SwitchCase {
    const char *name;
    const char *englishName;
    // Differs from `group` in each case, so a real switch is needed.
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
    start();

    m_layout->setEnglishName(c.englishName);

    EXPECT_EQ(ServerGroup(), c.group);
    EXPECT_EQ(m_layout->layoutName(), c.layoutName);
    ExpectDescribes(c.group);
    EXPECT_EQ(m_changes->size(), 1);

    // Once the application has handled a later switch, it has handled our own switch's event
    // too: that one must not have counted.
    const int later = (c.group + 1) % 3;
    SwitchAndWait(later);
    EXPECT_EQ(m_changes->size(), 2);
    ExpectDescribes(later);
}

INSTANTIATE_TEST_SUITE_P(Xvfb, X11Switch, ::testing::ValuesIn(kSwitchCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(X11Keyboard, SwitchByAnotherClientRefreshesOnce) {
    start();
    SwitchAndWait(2);
    EXPECT_EQ(m_changes->size(), 1);
    ExpectDescribes(2);
    EXPECT_EQ(m_layout->englishName(), "Tamazight");
    EXPECT_EQ(ActiveLayoutEnglishName(), "Tamazight");

    SwitchAndWait(1);
    EXPECT_EQ(m_changes->size(), 2);
    EXPECT_EQ(m_layout->englishName(), "Arabic");
    EXPECT_EQ(ActiveLayoutEnglishName(), "Arabic");
}

TEST_F(X11Keyboard, OtherStateChangeIsIgnored) {
    start();
    XkbLockModifiers(m_outside, XkbUseCoreKbd, LockMask, LockMask);
    XSync(m_outside, False);
    SwitchAndWait(1);
    XkbLockModifiers(m_outside, XkbUseCoreKbd, LockMask, 0);
    XSync(m_outside, False);

    ASSERT_GT(m_log.otherStateEvents, 0) << "the modifier lock never reached the application";
    EXPECT_EQ(m_changes->size(), 1);
    ExpectDescribes(1);
}

TEST_F(X11Keyboard, NewKeymapRefreshesOnce) {
    start();
    ASSERT_EQ(SetKeymap({"-layout", "ara,us", "-variant", ","}), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_log.newKeyboardEvents > 0; }, 10000));
    // Group 0 is Arabic now, without any switch.
    EXPECT_EQ(m_layout->englishName(), "Arabic");
    SwitchAndWait(1);
    EXPECT_EQ(m_layout->englishName(), "English");
    EXPECT_EQ(m_changes->size(), 2);

    ASSERT_EQ(SetKeymap(testing::kTestLayout), "");
    const int seen = m_log.newKeyboardEvents;
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_log.newKeyboardEvents > seen; }, 10000));
}

} // namespace
} // namespace lumaret::keyboard
