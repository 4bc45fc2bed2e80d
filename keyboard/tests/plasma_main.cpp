// SPDX-License-Identifier: GPL-3.0-or-later
#include "DBusDaemon.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace lumaret::keyboard::testing {
// Runs the tests against a private session bus. The bus address goes into this global and the
// environment before the application is created, and the bus stops only after the application is
// gone.
std::string gBusAddress;
}

// Each run gets a session bus of its own, which the tests' stand-in desktop service joins.
int main(int argc, char **argv) {
    using namespace lumaret::keyboard::testing;
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    DBusDaemon bus;
    if (const std::string error = bus.start(); !error.empty()) {
        std::fprintf(stderr, "cannot start the session bus for the keyboard tests: %s\n",
                     error.c_str());
        return 1;
    }
    gBusAddress = bus.address();
    setenv("DBUS_SESSION_BUS_ADDRESS", gBusAddress.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int result = 1;
    {
        QGuiApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    bus.stop();
    return result;
}
