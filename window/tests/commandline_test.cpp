// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program's command line: files, the options that only print, and wrong options.
#include "window/app/CommandLine.h"

#include "tests/support/ProjectVersion.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>

namespace lumaret::window {
namespace {

using Action = CommandLineRequest::Action;

// The files and the error are compared in every case, so an empty one means that none may be
// reported.
struct CommandLineCase {
    const char *name;
    QStringList arguments;
    Action action;
    QStringList files;
    QString error;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its bytes.
void PrintTo(const CommandLineCase &c, std::ostream *os) {
    *os << c.name;
}

const CommandLineCase kCases[] = {
    {"Nothing", {}, Action::start, {}, {}},
    {"Files", {"story.txt", "notes/b.txt"}, Action::start, {"story.txt", "notes/b.txt"}, {}},
    {"Help", {"--help"}, Action::PrintHelp, {}, {}},
    {"ShortHelp", {"a.txt", "-h"}, Action::PrintHelp, {}, {}},
    {"Version", {"--version"}, Action::PrintVersion, {}, {}},
    {"ShortVersion", {"-V"}, Action::PrintVersion, {}, {}},
    // Before Qt removes its own options they look unknown: help must still answer.
    {"HelpAfterQtOptions", {"-platform", "offscreen", "--help"}, Action::PrintHelp, {}, {}},
    {"UnknownOption",
     {"a.txt", "--bogus", "-x"},
     Action::Fail,
     {"a.txt"},
     "unknown option '--bogus'"},
    {"DoubleDashEndsOptions", {"--", "--help", "-V"}, Action::start, {"--help", "-V"}, {}},
    {"LoneDashIsAFile", {"-"}, Action::start, {"-"}, {}},
    {"ResetSettings", {"a.txt", "--reset-settings"}, Action::ResetSettings, {}, {}},
    {"HelpBeforeReset", {"--reset-settings", "--help"}, Action::PrintHelp, {}, {}},
    // Before Qt has removed its options, they fail the first reading; the second resets.
    {"ResetWithUnknownOption",
     {"--reset-settings", "--bogus"},
     Action::Fail,
     {},
     "unknown option '--bogus'"},
};

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, TellsWhatToDo) {
    const CommandLineRequest request = ParseCommandLine(GetParam().arguments);
    EXPECT_EQ(request.action, GetParam().action);
    EXPECT_EQ(request.files, GetParam().files);
    EXPECT_EQ(request.error, GetParam().error);
}

// The names end up in the test names, as in Arguments/CommandLine.TellsWhatToDo/ShortHelp, so each
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Arguments, CommandLine, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CommandLineTexts, NameTheProgramAndItsVersion) {
    const std::string version = lumaret::testing::ProjectVersion();
    ASSERT_FALSE(version.empty()) << "no version in " LUMARET_PROJECT_FILE;
    EXPECT_EQ(VersionText(), QString::fromStdString("lumaret " + version + "\n"));
    EXPECT_TRUE(UsageText().startsWith(u"Usage: lumaret [OPTION...] [FILE...]\n"));
    EXPECT_TRUE(UsageText().contains(u"--version"));
}

} // namespace
} // namespace lumaret::window
