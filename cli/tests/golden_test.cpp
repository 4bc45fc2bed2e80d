// SPDX-License-Identifier: GPL-3.0-or-later
// The built lumaret-convert on the whole sample texts, byte for byte against the golden files
// in tests/data (NAME.in, NAME.expected), which scripts/update-golden.sh rewrites on purpose.
#include "testsupport.h"

#include "lumaret/Version.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

extern char **environ;

namespace lumaret::cliio {
namespace {

using testing::ReadFile;
using testing::TempDir;

const std::string kData = LUMARET_GOLDEN_DIR;

struct Finished {
    int status = -1; ///< exit status, or -1 when the program did not exit normally
    std::string out, err;
};

Finished RunConverter(const TempDir &dir, const std::vector<std::string> &args) {
    const std::string outPath = dir.File("stdout"), errPath = dir.File("stderr");
    std::vector<char *> argv{const_cast<char *>(LUMARET_CONVERT_PATH)};
    for (const auto &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Finished run;
    if (spawned != 0) {
        run.err = "cannot start " + std::string(argv[0]);
        return run;
    }
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    return run;
}

// One golden pair: tests/data/SOURCE-to-TARGET.in and .expected.
struct Golden {
    std::string from, to;
    std::vector<std::string> options; ///< beyond --from and --to
    std::string suffix;               ///< of the file names, after TARGET
    [[nodiscard]] std::string Name() const { return from + "-to-" + to + suffix; }
    friend void PrintTo(const Golden &g, std::ostream *os) { *os << g.Name(); }
};

std::vector<Golden> Goldens() {
    const char *const scripts[] = {"arabic", "latin", "tifinagh", "kavro"};
    std::vector<Golden> goldens;
    for (const char *from : scripts)
        for (const char *to : scripts)
            goldens.push_back({from, to, {}, ""});
    return goldens;
}

class GoldenFiles : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenFiles, ConvertByteForByte) {
    const Golden &golden = GetParam();
    const std::string input = kData + "/" + golden.Name() + ".in";
    const std::string expected = ReadFile(kData + "/" + golden.Name() + ".expected");
    ASSERT_FALSE(ReadFile(input).empty()) << "no golden input " << input;
    ASSERT_FALSE(expected.empty()) << "no golden output for " << golden.Name();
    std::vector<std::string> args = {"--from", golden.from, "--to", golden.to};
    args.insert(args.end(), golden.options.begin(), golden.options.end());
    args.push_back(input);
    TempDir dir;
    const Finished run = RunConverter(dir, args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_BYTES_EQ(run.out, expected)
        << "if the rules changed on purpose, scripts/update-golden.sh rewrites the golden files";
}

INSTANTIATE_TEST_SUITE_P(Cli, GoldenFiles, ::testing::ValuesIn(Goldens()),
                         [](const ::testing::TestParamInfo<Golden> &info) {
                             std::string name; // arabic-to-latin gives ArabicToLatin
                             bool start = true;
                             for (char c : info.param.Name()) {
                                 if (c != '-')
                                     name += start ? char(std::toupper(c)) : c;
                                 start = c == '-';
                             }
                             return name;
                         });

// The man page is configured from the project's version, as --version is.
TEST(CliManPage, NamesTheProjectsVersion) {
    const std::string page = ReadFile(LUMARET_MAN_PAGE);
    ASSERT_FALSE(page.empty()) << "no man page at " << LUMARET_MAN_PAGE;
    EXPECT_NE(page.find(std::string("\"Lumaret ") + kVersion + "\""), std::string::npos);
    EXPECT_EQ(page.find('@'), std::string::npos) << "a placeholder was left unconfigured";
}

} // namespace
} // namespace lumaret::cliio
