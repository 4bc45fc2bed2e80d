// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/outputfile.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace lumaret::cliio {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Subdirectories are not entered, and a symbolic link counts as one entry even when it points to
// nothing. A temporary file left beside the target therefore shows as one more than the files the
// test made itself.
std::size_t EntriesIn(const TempDir &dir) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(dir.Path()))
        ++count;
    return count;
}

// The bytes go to the output's descriptor, not to the target path, so a test can look at the
// target between this call and Commit.
void Put(const OutputFile &output, const std::string &text) {
    WriteAll(output.Fd(), reinterpret_cast<const unsigned char *>(text.data()), text.size(),
             output.Name());
}

// What the command line adds to the replacement: descriptor paths, devices, and messages
// that name the option which would let the run go on.

TEST(CliOutputFile, ReplacesAFileOnlyOnCommit) {
    TempDir dir;
    const std::string target = dir.File("out.txt");
    WriteFile(target, "old");
    auto output = OutputFile::Create(target);
    EXPECT_TRUE(output.Replaces());
    Put(output, "new");
    EXPECT_EQ(ReadFile(target), "old");
    output.Commit();
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(EntriesIn(dir), 1u);
}

TEST(CliOutputFile, DeviceIsWrittenDirectly) {
    auto output = OutputFile::Create("/dev/null");
    EXPECT_FALSE(output.Replaces());
    Put(output, "gone");
    output.Commit();
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// A path that names an open descriptor is written through it, as standard output is: a log
// opened to append is appended to, never replaced by a new file.
TEST(CliOutputFile, DescriptorPathsWriteThroughTheDescriptor) {
    TempDir dir;
    const std::string log = dir.File("log");
    WriteFile(log, "before\n");
    const int fd = open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct stat before {};
    fstat(fd, &before);
    for (const std::string &path :
         {"/dev/fd/" + std::to_string(fd), "/proc/self/fd/" + std::to_string(fd)}) {
        EXPECT_EQ(DescriptorOfPath(path), fd);
        auto output = OutputFile::Create(path);
        EXPECT_FALSE(output.Replaces());
        EXPECT_EQ(output.Fd(), fd);
        Put(output, path + "\n");
        output.Commit();
    }
    EXPECT_GE(fcntl(fd, F_GETFD), 0) << "the descriptor was closed";
    close(fd);
    EXPECT_EQ(ReadFile(log), "before\n/dev/fd/" + std::to_string(fd) + "\n/proc/self/fd/" +
                                 std::to_string(fd) + "\n");
    struct stat after {};
    stat(log.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(DescriptorOfPath("/dev/stdout"), 1);
    EXPECT_EQ(DescriptorOfPath("/dev/stderr"), 2);
    for (const char *other : {"/dev/fd/", "/dev/fd/1x", "/dev/fdx/1", "/dev/null"})
        EXPECT_EQ(DescriptorOfPath(other), std::nullopt) << other;
}

TEST(CliOutputFile, ClosedOrReadOnlyDescriptorIsRefused) {
    const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {"/dev/fd/" + std::to_string(fd),
         "/dev/fd/" + std::to_string(fd) + ": is not open for writing"},
        {"/dev/fd/987", "/dev/fd/987: cannot write: Bad file descriptor"},
    };
    for (const auto &c : cases) {
        try {
            (void)OutputFile::Create(c.path);
            ADD_FAILURE() << c.path << " was accepted";
        } catch (const RunError &e) {
            EXPECT_EQ(e.ExitCode(), exitcode::kCantCreate);
            EXPECT_EQ(e.what(), c.message);
        }
    }
    close(fd);
}

struct RefusalCase {
    const char *name;
    const char *path;
    ReplaceOptions options;
    int exitCode;
    const char *message; // after the path
};

void PrintTo(const RefusalCase &c, std::ostream *os) {
    *os << c.name;
}

// In a folder with real.txt, link.txt -> real.txt, way -> ., twin.txt (two links), sub/.
const RefusalCase kRefusals[] = {
    {"LinkWithOutput",
     "link.txt",
     {},
     73,
     ": is a symbolic link; give --follow-symlinks to replace the file it points to"},
    {"LinkInPlace",
     "link.txt",
     {.inPlace = true},
     73,
     ": is a symbolic link; give --follow-symlinks to convert the file it points to"},
    {"LinkOnTheWay",
     "way/real.txt",
     {},
     73,
     ": a folder on its path is a symbolic link; give --follow-symlinks to follow it"},
    {"DanglingLink",
     "dangling.txt",
     {.followSymlinks = true},
     73,
     ": is a symbolic link to nothing; not replacing it with a file"},
    {"LinksWithOutput",
     "twin.txt",
     {},
     73,
     ": has 2 links; replacing it would split them (give --break-links to replace it anyway)"},
    {"LinksInPlace",
     "twin.txt",
     {.inPlace = true},
     73,
     ": has 2 links; converting it would split them (give --break-links to convert it "
     "anyway)"},
    {"Folder", "sub", {}, 73, ": is a directory"},
    {"FolderInPlace",
     "sub",
     {.inPlace = true},
     66,
     ": not a regular file, cannot convert it in place"},
    {"MissingInPlace",
     "none.txt",
     {.inPlace = true},
     66,
     ": cannot open: No such file or directory"},
    {"MissingFolder",
     "none/out.txt",
     {},
     73,
     ": cannot open its folder: No such file or directory"},
};

class CliOutputRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CliOutputRefusals, NameTheOptionThatWouldGoOn) {
    const RefusalCase &c = GetParam();
    TempDir dir;
    WriteFile(dir.File("real.txt"), "old");
    std::filesystem::create_symlink("real.txt", dir.File("link.txt"));
    std::filesystem::create_symlink(".", dir.File("way"));
    std::filesystem::create_symlink("nowhere", dir.File("dangling.txt"));
    std::filesystem::create_hard_link(dir.File("real.txt"), dir.File("twin.txt"));
    std::filesystem::create_directory(dir.File("sub"));
    try {
        auto output = OutputFile::Create(dir.File(c.path), c.options);
        ADD_FAILURE() << "accepted";
    } catch (const RunError &e) {
        EXPECT_EQ(e.ExitCode(), c.exitCode);
        EXPECT_EQ(e.what(), dir.File(c.path) + c.message);
    }
    EXPECT_EQ(ReadFile(dir.File("real.txt")), "old");
    EXPECT_EQ(EntriesIn(dir), 6u);
}

INSTANTIATE_TEST_SUITE_P(CliOutputFile, CliOutputRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CliOutputFile, InPlaceReadsThroughTheSameFolder) {
    TempDir dir;
    WriteFile(dir.File("f.txt"), "old");
    auto output = OutputFile::Create(dir.File("f.txt"), {.inPlace = true});
    ASSERT_GE(output.InputFd(), 0);
    char text[8] = {};
    EXPECT_EQ(read(output.InputFd(), text, sizeof text), 3);
    EXPECT_STREQ(text, "old");
    Put(output, "new");
    output.Commit();
    EXPECT_EQ(output.InputFd(), -1);
    EXPECT_EQ(ReadFile(dir.File("f.txt")), "new");
}

} // namespace
} // namespace lumaret::cliio
