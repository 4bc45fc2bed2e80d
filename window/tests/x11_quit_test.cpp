// SPDX-License-Identifier: GPL-3.0-or-later
// The program itself on an X server of the test's own: the keyboard layout it switched comes
// back when another program takes the focus and when it is ended by a signal.
#include "DBusDaemon.h"
#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using lumaret::keyboard::testing::DBusDaemon;
using lumaret::keyboard::testing::SpawnProgram;
using lumaret::keyboard::testing::StopProgram;
using lumaret::keyboard::testing::XvfbServer;

XvfbServer gServer;
DBusDaemon gBus;

bool WaitFor(const std::function<bool()> &done, int milliseconds = 10000) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The program's main window: the viewable top-level window named "Lumaret".
Window MainWindowOn(Display *display) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        char *name = nullptr;
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && XFetchName(display, children[i], &name) && name) {
            if (std::string(name) == "Lumaret" && attributes.width > 400)
                found = children[i];
            XFree(name);
        }
    }
    XFree(children);
    return found;
}

class RunningProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        m_display = XOpenDisplay(gServer.displayName().c_str());
        ASSERT_NE(m_display, nullptr);
        Lock(0);
        m_program = SpawnProgram({LUMARET_PROGRAM}, -1);
        ASSERT_GT(m_program, 0);
        // No window manager here: the test gives the window the focus, as a click would.
        ASSERT_TRUE(WaitFor([&] { return (m_window = ProgramWindow()) != 0; }));
        Focus(m_window);
        ASSERT_TRUE(WaitFor([&] { return Group() == 1; }))
            << "the program never switched to its Arabic source pane's layout";
    }

    void TearDown() override {
        StopProgram(m_program);
        if (m_display) {
            Lock(0);
            XCloseDisplay(m_display);
        }
    }

    int Group() {
        XkbStateRec state{};
        XkbGetState(m_display, XkbUseCoreKbd, &state);
        return state.group;
    }

    void Lock(int group) {
        XkbLockGroup(m_display, XkbUseCoreKbd, unsigned(group));
        XSync(m_display, False);
    }

    Window ProgramWindow() { return MainWindowOn(m_display); }

    void Focus(Window window) {
        XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
        XSync(m_display, False);
    }

    // Waits for the program to end; its exit status, or -1.
    int ExitStatus() {
        int status = 0;
        if (!WaitFor([&] { return waitpid(m_program, &status, WNOHANG) == m_program; }))
            return -1;
        m_program = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    Display *m_display = nullptr;
    pid_t m_program = -1;
    Window m_window = 0;
};

struct SignalCase {
    const char *name;
    int signal;
};

void PrintTo(const SignalCase &c, std::ostream *os) {
    *os << c.name;
}

class EndedBySignal : public RunningProgram, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(EndedBySignal, PutsTheLayoutBackAndSaysWhy) {
    ASSERT_EQ(kill(m_program, GetParam().signal), 0);
    EXPECT_EQ(ExitStatus(), 128 + GetParam().signal);
    EXPECT_EQ(Group(), 0);
}

INSTANTIATE_TEST_SUITE_P(Xvfb, EndedBySignal,
                         ::testing::Values(SignalCase{"Term", SIGTERM},
                                           SignalCase{"Interrupt", SIGINT}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RunningProgram, AnotherProgramsWindowGetsTheUsersLayout) {
    const Window program = m_window;
    const Window other =
        XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 100, 100, 0, 0, 0);
    XMapWindow(m_display, other);
    XSync(m_display, False);
    ASSERT_TRUE(WaitFor([&] {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(m_display, other, &attributes) &&
               attributes.map_state == IsViewable;
    }));
    Focus(other);
    EXPECT_TRUE(WaitFor([&] { return Group() == 0; })) << "group " << Group();

    Lock(2); // the user's own choice in the other program
    Focus(program);
    EXPECT_TRUE(WaitFor([&] { return Group() == 1; })) << "group " << Group();
    Focus(other);
    EXPECT_TRUE(WaitFor([&] { return Group() == 2; })) << "group " << Group();
}

std::string ReadAll(const std::string &path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Started again, the program shows what it remembered and leaves it in place: settings written
// by one run (here by hand) are read by the next, and written back as the window goes.
TEST(Settings, SurviveARestartOfTheProgram) {
    const std::string folder = std::string(std::getenv("XDG_CONFIG_HOME")) + "/lumaret";
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/lumaret.conf";
    std::ofstream(file) << "[window]\nsourceScript=tifinagh\ntargetScript=latin\nwrap=false\n"
                           "zoom=3\npalette=latin\nletterSet=extended\n";
    Display *display = XOpenDisplay(gServer.displayName().c_str());
    ASSERT_NE(display, nullptr);
    pid_t program = SpawnProgram({LUMARET_PROGRAM}, -1);
    ASSERT_GT(program, 0);
    EXPECT_TRUE(WaitFor([&] { return MainWindowOn(display) != 0; }));
    ASSERT_EQ(kill(program, SIGTERM), 0);
    int status = 0;
    EXPECT_TRUE(WaitFor([&] { return waitpid(program, &status, WNOHANG) == program; }));
    program = -1;
    XCloseDisplay(display);

    const std::string written = ReadAll(file);
    std::filesystem::remove(file); // the other tests start as on a first start
    for (const char *line : {"sourceScript=tifinagh", "targetScript=latin", "wrap=false", "zoom=3",
                             "palette=latin", "letterSet=extended", "geometry="})
        EXPECT_NE(written.find(line), std::string::npos) << line << " in\n" << written;
}

// The test plays the window manager: the program's windows reach the screen only when the test
// maps them, so it sees in which order they were asked for.
class ManagedWindows {
  public:
    explicit ManagedWindows(Display *display) : m_display(display) {
        XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask);
        XSync(display, False);
    }
    ~ManagedWindows() {
        XSelectInput(m_display, DefaultRootWindow(m_display), NoEventMask);
        XSync(m_display, False);
    }
    ManagedWindows(const ManagedWindows &) = delete;
    ManagedWindows &operator=(const ManagedWindows &) = delete;

    // The next window the program asks to show, or 0 when none is asked for in the time.
    Window nextMapRequest(int milliseconds) {
        Window requested = 0;
        WaitFor(
            [&] {
                while (XPending(m_display)) {
                    XEvent event{};
                    XNextEvent(m_display, &event);
                    if (event.type == ConfigureRequest) {
                        const XConfigureRequestEvent &asked = event.xconfigurerequest;
                        XWindowChanges changes{
                            asked.x,     asked.y,     asked.width, asked.height, asked.border_width,
                            asked.above, asked.detail};
                        XConfigureWindow(m_display, asked.window, unsigned(asked.value_mask),
                                         &changes);
                    } else if (event.type == MapRequest) {
                        requested = event.xmaprequest.window;
                        return true;
                    }
                }
                return false;
            },
            milliseconds);
        return requested;
    }

    void map(Window window) {
        XMapWindow(m_display, window);
        XSync(m_display, False);
    }

  private:
    Display *m_display;
};

// A file named on the command line that cannot be opened: its window comes first and the
// error box over it, and a termination signal ends the program with the box still up.
TEST(FileThatCannotBeOpened, ErrorStandsOverItsWindowAndTheFirstSignalEnds) {
    Display *display = XOpenDisplay(gServer.displayName().c_str());
    ASSERT_NE(display, nullptr);
    pid_t program = -1;
    struct Cleanup {
        Display *display;
        pid_t &program;
        ~Cleanup() {
            StopProgram(program);
            XCloseDisplay(display);
        }
    } cleanup{display, program};
    {
        ManagedWindows manager(display);
        program = SpawnProgram({LUMARET_PROGRAM, "/nonexistent/missing.txt"}, -1);
        ASSERT_GT(program, 0);
        const Window main = manager.nextMapRequest(10000);
        ASSERT_NE(main, 0u);
        const Window early = manager.nextMapRequest(1000);
        EXPECT_EQ(early, 0u) << "a second window was shown before the main window was on screen";
        manager.map(main);
        const Window box = early ? early : manager.nextMapRequest(10000);
        ASSERT_NE(box, 0u) << "no error box";
        Window owner = 0;
        EXPECT_TRUE(XGetTransientForHint(display, box, &owner));
        EXPECT_EQ(owner, main);
        manager.map(box);

        ASSERT_EQ(kill(program, SIGTERM), 0);
        int status = 0;
        ASSERT_TRUE(WaitFor([&] { return waitpid(program, &status, WNOHANG) == program; }, 5000))
            << "the first SIGTERM did not end the program";
        program = -1;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
    }
}

} // namespace

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // A window that goes away between finding and focusing it is no reason to end the tests.
    XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    if (const std::string error = gServer.start(); !error.empty()) {
        std::fprintf(stderr, "cannot start an X server for the program: %s\n", error.c_str());
        return 1;
    }
    const lumaret::keyboard::testing::RunResult keymap =
        lumaret::keyboard::testing::RunProgram({"setxkbmap", "-display", gServer.displayName(),
                                                "-layout", "us,ara,ma", "-variant", ",,tifinagh"});
    if (!keymap.error.empty() || keymap.exitCode != 0) {
        std::fprintf(stderr, "setxkbmap failed: %s\n", keymap.error.c_str());
        return 1;
    }
    // The program under test finds the server and a session bus of its own with no desktop on
    // it, so the X11 backend serves it. With no bus at all, libdbus would try to start one
    // for the toolkit's accessibility and leak what it read on the way.
    if (const std::string error = gBus.start(); !error.empty()) {
        std::fprintf(stderr, "cannot start a session bus for the program: %s\n", error.c_str());
        return 1;
    }
    setenv("DISPLAY", gServer.displayName().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", gBus.address().c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");
    // Settings and the recent list in a folder of this run's own.
    char home[] = "/tmp/lumaret-x11-XXXXXX";
    if (!mkdtemp(home)) {
        std::perror("mkdtemp");
        return 1;
    }
    setenv("XDG_CONFIG_HOME", (std::string(home) + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (std::string(home) + "/data").c_str(), 1);
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all(home);
    gServer.stop();
    gBus.stop();
    return result;
}
