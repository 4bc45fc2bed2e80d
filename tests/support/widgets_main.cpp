// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every widget test: one application, offscreen unless a platform is named.
// LUMARET_TEST_LOCALE names the numeric locale a run must really have, so that a run meant
// for a comma-decimal locale cannot pass quietly in the C locale when that one is missing.
#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
// Qt keeps the patterns fontconfig gives for a font's fallbacks in its font cache, which is
// still there when the tests' main returns: not a leak of the program's. The sanitizer's quick
// unwinding stops inside fontconfig, so that is what is named.
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setlocale(LC_ALL, ""); // as QApplication does on Unix, from the environment
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const QByteArray wanted = qgetenv("LUMARET_TEST_LOCALE");
    const char *numeric = std::setlocale(LC_NUMERIC, nullptr);
    if (!wanted.isEmpty() && (numeric == nullptr || wanted != numeric)) {
        std::fprintf(stderr,
                     "the run needs the numeric locale %s but has %s: generate it "
                     "(scripts/setup-debian.sh does)\n",
                     wanted.constData(), numeric != nullptr ? numeric : "none");
        return 1;
    }
    return RUN_ALL_TESTS();
}
