// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11TestServer.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace lumaret::keyboard::testing {

// Owns the one X server of the test run and its keymap. main starts the server, loads the standard
// keymap through setxkbmap and exports the display before creating the application, which connects
// on construction. SetKeymap needs a started server, since it passes the display name on.
XvfbServer &TestServer() {
    static XvfbServer server;
    return server;
}

// The variants match the layouts by position: the first two are empty, and group 2 gets
// "tifinagh".
const std::vector<std::string> kTestLayout = {"-layout", "us,ara,ma", "-variant", ",,tifinagh"};

std::string SetKeymap(const std::vector<std::string> &layout) {
    std::vector<std::string> argv = {"setxkbmap", "-display", TestServer().displayName()};
    argv.insert(argv.end(), layout.begin(), layout.end());
    const RunResult run = RunProgram(argv);
    if (!run.error.empty())
        return run.error;
    return run.exitCode == 0 ? std::string()
                             : "setxkbmap exited with code " + std::to_string(run.exitCode);
}

} // namespace lumaret::keyboard::testing

// Each run gets its own X server, with the three layouts the program switches between.
int main(int argc, char **argv) {
    using namespace lumaret::keyboard::testing;
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    std::string error = TestServer().start();
    if (error.empty())
        error = SetKeymap(kTestLayout);
    if (!error.empty()) {
        std::fprintf(stderr, "cannot set up the X server for the keyboard tests: %s\n",
                     error.c_str());
        return 1;
    }
    setenv("DISPLAY", TestServer().displayName().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int result = 1;
    {
        QGuiApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    TestServer().stop();
    return result;
}
