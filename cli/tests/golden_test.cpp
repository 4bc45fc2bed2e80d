// SPDX-License-Identifier: GPL-3.0-or-later
// The built lumaret-convert on the whole sample texts of samples/, byte for byte against the
// golden files in tests/data (NAME.expected), which scripts/update-golden.sh rewrites on purpose.
#include "testsupport.h"

#include "tests/support/ProjectVersion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

extern char **environ;

namespace lumaret::cliio {
namespace {

using testing::ReadFile;
using testing::TempDir;

const std::string kData = LUMARET_GOLDEN_DIR;
const std::string kSamples = LUMARET_SAMPLES_DIR;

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

constexpr const char *kScripts[] = {"arabic", "latin", "tifinagh", "kavro"};

// One golden output, tests/data/NAME.expected, where NAME is SAMPLE-to-TARGET or
// SAMPLE-to-TARGET-extended: the sample text samples/SAMPLE.txt, whose last word names its
// script, converted to TARGET, with the extended letter set where the name says so.
struct Golden {
    std::string name, sample, from, to;
    bool extended = false;
    friend void PrintTo(const Golden &g, std::ostream *os) { *os << g.name; }
};

Golden ParseGolden(const std::string &name) {
    Golden g{name, "", "", "", false};
    const std::size_t to = name.find("-to-");
    if (to == std::string::npos)
        return g; // no pair: the test says so
    g.sample = name.substr(0, to);
    g.from = g.sample.substr(g.sample.rfind('-') + 1);
    g.to = name.substr(to + 4);
    if (g.to.ends_with("-extended")) {
        g.extended = true;
        g.to.resize(g.to.size() - std::string_view("-extended").size());
    }
    return g;
}

/// Every golden output in tests/data, in the order of their names.
std::vector<Golden> Goldens() {
    std::vector<Golden> goldens;
    for (const auto &entry : std::filesystem::directory_iterator(kData))
        if (entry.path().extension() == ".expected")
            goldens.push_back(ParseGolden(entry.path().stem().string()));
    std::sort(goldens.begin(), goldens.end(),
              [](const Golden &a, const Golden &b) { return a.name < b.name; });
    return goldens;
}

class GoldenFiles : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenFiles, ConvertByteForByte) {
    const Golden &golden = GetParam();
    ASSERT_FALSE(golden.from.empty() || golden.to.empty())
        << golden.name << ".expected is not named SAMPLE-to-TARGET[-extended]";
    const std::string input = kSamples + "/" + golden.sample + ".txt";
    const std::string expected = ReadFile(kData + "/" + golden.name + ".expected");
    ASSERT_FALSE(ReadFile(input).empty()) << "no sample text " << input;
    ASSERT_FALSE(expected.empty()) << "no golden output for " << golden.name;
    std::vector<std::string> args = {"--from", golden.from, "--to", golden.to};
    if (golden.extended)
        args.insert(args.end(), {"--letters", "extended"});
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
                             std::string name; // latin-to-arabic gives LatinToArabic
                             bool start = true;
                             for (char c : info.param.name) {
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += start ? char(std::toupper(c)) : c;
                                 start = !std::isalnum(static_cast<unsigned char>(c));
                             }
                             return name;
                         });

// The golden outputs come from the folder, so a lost file would only mean a case fewer: each
// sample text, and one in each script, must be converted to every script in both letter sets.
TEST(GoldenData, CoverEverySampleAndScriptInBothLetterSets) {
    std::vector<std::string> samples(std::begin(kScripts), std::end(kScripts));
    for (const auto &entry : std::filesystem::directory_iterator(kSamples))
        if (entry.path().extension() == ".txt")
            samples.push_back(entry.path().stem().string());
    for (const std::string &sample : samples) {
        EXPECT_TRUE(std::filesystem::exists(kSamples + "/" + sample + ".txt")) << sample;
        for (const char *to : kScripts)
            for (const char *letters : {"", "-extended"}) {
                const std::string name = sample + "-to-" + to + letters;
                EXPECT_TRUE(std::filesystem::exists(kData + "/" + name + ".expected")) << name;
            }
    }
}

// The man page is configured from the project's version, as --version is.
TEST(CliManPage, NamesTheProjectsVersion) {
    const std::string page = ReadFile(LUMARET_MAN_PAGE);
    ASSERT_FALSE(page.empty()) << "no man page at " << LUMARET_MAN_PAGE;
    const std::string version = lumaret::testing::ProjectVersion();
    ASSERT_FALSE(version.empty()) << "no version in " LUMARET_PROJECT_FILE;
    EXPECT_NE(page.find("\"Lumaret " + version + "\""), std::string::npos) << page.substr(0, 200);
    EXPECT_EQ(page.find('@'), std::string::npos) << "a placeholder was left unconfigured";
}

} // namespace
} // namespace lumaret::cliio
