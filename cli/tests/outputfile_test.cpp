// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/outputfile.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace lumaret::cliio {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

std::size_t EntriesIn(const TempDir &dir) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(dir.Path()))
        ++count;
    return count;
}

void Put(const OutputFile &output, const std::string &text) {
    WriteAll(output.Fd(), reinterpret_cast<const unsigned char *>(text.data()), text.size(),
             output.Name());
}

mode_t ModeOf(const std::string &path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

TEST(CliOutputFile, ExistingFileChangesOnlyOnCommit) {
    TempDir dir;
    const std::string target = dir.File("out.txt");
    WriteFile(target, "old");
    chmod(target.c_str(), 0640);
    auto output = OutputFile::Create(target);
    ASSERT_FALSE(output.TemporaryPath().empty());
    EXPECT_EQ(std::filesystem::path(output.TemporaryPath()).parent_path(), dir.Path());
    Put(output, "new");
    EXPECT_EQ(ReadFile(target), "old");
    output.Commit();
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(ModeOf(target), 0640u);
    EXPECT_EQ(EntriesIn(dir), 1u);
}

TEST(CliOutputFile, AbandonedOutputLeavesTargetAndNoTemporary) {
    TempDir dir;
    const std::string target = dir.File("out.txt");
    WriteFile(target, "old");
    {
        auto output = OutputFile::Create(target);
        Put(output, "partial");
        EXPECT_EQ(EntriesIn(dir), 2u);
    } // destroyed without Commit, as after a failed conversion
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(EntriesIn(dir), 1u);

    auto discarded = OutputFile::Create(target);
    discarded.Discard();
    EXPECT_EQ(EntriesIn(dir), 1u);
}

TEST(CliOutputFile, NewFileGetsUsualPermissions) {
    TempDir dir;
    const std::string target = dir.File("new.txt");
    const mode_t mask = umask(022);
    auto output = OutputFile::Create(target);
    EXPECT_FALSE(std::filesystem::exists(target));
    Put(output, "x");
    output.Commit();
    umask(mask);
    EXPECT_EQ(ReadFile(target), "x");
    EXPECT_EQ(ModeOf(target), 0644u);
}

TEST(CliOutputFile, SymbolicLinkStaysAndItsTargetIsReplaced) {
    TempDir dir;
    WriteFile(dir.File("real.txt"), "old");
    std::filesystem::create_symlink("real.txt", dir.File("link.txt"));
    auto output = OutputFile::Create(dir.File("link.txt"));
    Put(output, "new");
    output.Commit();
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.txt")));
    EXPECT_EQ(ReadFile(dir.File("real.txt")), "new");
}

TEST(CliOutputFile, DeviceIsWrittenDirectly) {
    auto output = OutputFile::Create("/dev/null");
    EXPECT_TRUE(output.TemporaryPath().empty());
    Put(output, "gone");
    output.Commit();
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST(CliOutputFile, UncreatableOutputsAreRefused) {
    TempDir dir;
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {dir.Path().string(), dir.Path().string() + ": is a directory"},
        {dir.File("no/such/folder/out"),
         dir.File("no/such/folder") +
             ": cannot create a temporary file: No such file or directory"},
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
}

TEST(CliOutputFile, ReadOnlyFileIsNotReplaced) {
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser may write any file";
    TempDir dir;
    const std::string target = dir.File("locked.txt");
    WriteFile(target, "keep");
    chmod(target.c_str(), 0444);
    EXPECT_THROW((void)OutputFile::Create(target), RunError);
    EXPECT_EQ(ReadFile(target), "keep");
}

} // namespace
} // namespace lumaret::cliio
