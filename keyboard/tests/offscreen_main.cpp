// SPDX-License-Identifier: GPL-3.0-or-later
#include <QGuiApplication>

#include <gtest/gtest.h>

// The offscreen platform has no keyboard layouts to offer: the null backend's case.
int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fixes the locale the null backend reads, so its pseudo-layout is predictable.
    qputenv("LC_ALL", "C");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
