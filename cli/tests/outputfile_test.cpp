// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/outputfile.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <acl/libacl.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

// The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky. stat
// follows links, so a link gives the mode of its target. If stat fails, the zeroed struct makes
// this return 0 after the failure is recorded.
mode_t ModeOf(const std::string &path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

/// True when files in the folder can be made without a name (O_TMPFILE).
bool HasUnnamedFiles(const TempDir &dir) {
    // O_TMPFILE makes an inode with no directory entry, so closing it frees it and the probe adds
    // nothing to what EntriesIn counts.
    const int fd = open(dir.Path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0)
        close(fd);
    return fd >= 0;
}

TEST(CliOutputFile, ExistingFileChangesOnlyOnCommit) {
    TempDir dir;
    const std::string target = dir.File("out.txt");
    WriteFile(target, "old");
    // 0640 differs from the 0644 that a new file gets under umask 022, so a replacement made with
    // default permissions would show. chmod is used because, unlike creation, it is not subject to
    // the umask.
    chmod(target.c_str(), 0640);
    auto output = OutputFile::Create(target);
    EXPECT_EQ(output.TargetPath(), target);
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
        // Unnamed until committed, so that a killed run leaves nothing.
        if (HasUnnamedFiles(dir)) {
            EXPECT_FALSE(output.HasTemporaryName());
            EXPECT_EQ(EntriesIn(dir), 1u);
        } else {
            // Here the temporary has a name in the target's own folder: the target and the
            // temporary make 2.
            EXPECT_EQ(EntriesIn(dir), 2u);
        }
    } // destroyed without Commit, as after a failed conversion
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(EntriesIn(dir), 1u);

    // This object is still alive at the last count, so it is Discard and not the destructor that
    // has to remove a named temporary.
    auto discarded = OutputFile::Create(target);
    discarded.Discard();
    EXPECT_EQ(EntriesIn(dir), 1u);
}

TEST(CliOutputFile, NewFileGetsUsualPermissions) {
    TempDir dir;
    const std::string target = dir.File("new.txt");
    // The umask belongs to the whole process. It is fixed here so that the expected mode does not
    // depend on who runs the test (0666 without 022 is 0644), and put back after Commit so that
    // both Create and Commit run under it.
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
    // The link holds a relative path, which counts from the link's folder and not from the working
    // directory, so Create must resolve it there.
    std::filesystem::create_symlink("real.txt", dir.File("link.txt"));
    auto output = OutputFile::Create(dir.File("link.txt"));
    Put(output, "new");
    output.Commit();
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.txt")));
    EXPECT_EQ(ReadFile(dir.File("real.txt")), "new");
}

TEST(CliOutputFile, DeviceIsWrittenDirectly) {
    auto output = OutputFile::Create("/dev/null");
    // An empty target path marks an output with nothing to move into place. Renaming a file over
    // /dev/null, which the superuser could do, would turn the device into a regular file; the last
    // check looks for that.
    EXPECT_TRUE(output.TargetPath().empty());
    Put(output, "gone");
    output.Commit();
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST(CliOutputFile, UncreatableOutputsAreRefused) {
    TempDir dir;
    // The second message names the folder, not the output, because the temporary is made in the
    // target's folder.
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

// Renaming over a file needs write permission on the folder, not on the file, so mode 0444 would
// not stop a replacement by itself. Create has to refuse.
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

// The access ACL as one line of comma-separated entries, so that two files compare as strings. A
// file without extra entries still gives the three that mirror its mode: 0600 reads
// user::rw-,group::---,other::---.
std::string AclText(const std::string &path) {
    acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    if (acl == nullptr)
        return "no ACL: " + std::string(std::strerror(errno));
    char *text = acl_to_any_text(acl, nullptr, ',', 0);
    std::string result = text != nullptr ? text : "";
    acl_free(text);
    acl_free(acl);
    return result;
}

/// Sets an ACL from its text form; false where the file system has none.
bool SetAcl(const std::string &path, const char *text, acl_type_t type = ACL_TYPE_ACCESS) {
    // Text that does not parse is a mistake in the test and is recorded as a failure; a refusal by
    // the file system is returned, so that the caller can skip.
    acl_t acl = acl_from_text(text);
    EXPECT_NE(acl, nullptr) << text;
    const bool set = acl_set_file(path.c_str(), type, acl) == 0;
    acl_free(acl);
    return set;
}

// Someone who was let in by an ACL entry stays in, the owning group stays out, and the
// attributes that other tools keep on the file survive.
TEST(CliOutputFile, ReplacementKeepsOwnerAclAndAttributes) {
    TempDir dir;
    const std::string target = dir.File("secret.txt");
    WriteFile(target, "old");
    chmod(target.c_str(), 0600);
    // With a mask entry, the group bits of the mode show the mask: stat reports 0660 here although
    // the owning group has no access. Copying the mode without the ACL would let that group in.
    if (!SetAcl(target, "u::rw-,u:nobody:rw-,g::---,m::rw-,o::---"))
        GTEST_SKIP() << "no POSIX ACLs here";
    // The 9 bytes are the text without its terminating null. Not every file system takes user
    // attributes, so the result decides whether they are checked later.
    const bool attributes = setxattr(target.c_str(), "user.origin", "scanner 7", 9, 0) == 0;
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
    }
    // Taken after the ACL and the owner are set, since both calls can change the mode bits.
    struct stat before {};
    ASSERT_EQ(stat(target.c_str(), &before), 0);
    const std::string acl = AclText(target);

    auto output = OutputFile::Create(target, {.inPlace = true});
    Put(output, "new");
    output.Commit();
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(AclText(target), acl);
    struct stat after {};
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(after.st_gid, before.st_gid);
    if (root) {
        EXPECT_EQ(after.st_uid, before.st_uid);
    }
    if (attributes) {
        // getxattr adds no terminator; the zeroed buffer supplies it for the string comparison.
        char value[32] = {};
        EXPECT_EQ(getxattr(target.c_str(), "user.origin", value, sizeof value), 9);
        EXPECT_STREQ(value, "scanner 7");
    }
}

// A new file takes its folder's default ACL; the file it replaces had none, so neither may
// the replacement.
TEST(CliOutputFile, FolderDefaultAclDoesNotWidenAReplacedFile) {
    TempDir dir;
    const std::string target = dir.File("private.txt");
    WriteFile(target, "old");
    chmod(target.c_str(), 0600);
    const std::string acl = AclText(target);
    // Set after the target exists, so the target does not inherit it, while a file made in the
    // folder from now on does.
    if (!SetAcl(dir.Path().string(), "u::rwx,u:nobody:rw-,g::rwx,m::rwx,o::---", ACL_TYPE_DEFAULT))
        GTEST_SKIP() << "no POSIX ACLs here";
    auto output = OutputFile::Create(target);
    Put(output, "new");
    output.Commit();
    EXPECT_EQ(AclText(target), acl);
    EXPECT_EQ(ModeOf(target), 0600u);
}

struct LinkCase {
    const char *name;
    ReplaceOptions options;
    const char *refusal; // empty when the target is replaced
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const LinkCase &c, std::ostream *os) {
    *os << c.name;
}

// The names become part of the test names, so they must be unique and hold just letters, digits
// and underscores.
const LinkCase kLinkCases[] = {
    {"InPlaceRefusesASymbolicLink",
     {.inPlace = true},
     ": is a symbolic link; give --follow-symlinks to convert the file it points to"},
    {"InPlaceFollowsWhenAsked", {.inPlace = true, .followSymlinks = true}, ""},
    {"OutputFollowsASymbolicLink", {}, ""},
};

class CliOutputLinks : public ::testing::TestWithParam<LinkCase> {};

// One body serves both outcomes. A row that expects a refusal fails at the check after Commit if
// nothing is thrown; a row that expects none fails on the message if something is.
TEST_P(CliOutputLinks, SymbolicLinkIsKeptOrRefused) {
    const LinkCase &c = GetParam();
    TempDir dir;
    WriteFile(dir.File("real.txt"), "old");
    std::filesystem::create_symlink("real.txt", dir.File("link.txt"));
    try {
        auto output = OutputFile::Create(dir.File("link.txt"), c.options);
        Put(output, "new");
        output.Commit();
        EXPECT_STREQ(c.refusal, "") << "replaced";
    } catch (const RunError &e) {
        EXPECT_EQ(e.ExitCode(), exitcode::kCantCreate);
        EXPECT_EQ(e.what(), dir.File("link.txt") + c.refusal);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.txt")));
    EXPECT_EQ(ReadFile(dir.File("real.txt")), *c.refusal == '\0' ? "new" : "old");
    // The link and its target make 2; a third entry would be a leftover temporary.
    EXPECT_EQ(EntriesIn(dir), 2u);
}

INSTANTIATE_TEST_SUITE_P(CliOutputFile, CliOutputLinks, ::testing::ValuesIn(kLinkCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CliOutputFile, DanglingLinkIsNotReplacedWithAFile) {
    TempDir dir;
    // A check that follows the link finds no file, just as for a new output, so Create must look
    // at the link itself to tell the two apart.
    std::filesystem::create_symlink("nowhere.txt", dir.File("link.txt"));
    try {
        (void)OutputFile::Create(dir.File("link.txt"));
        ADD_FAILURE() << "accepted";
    } catch (const RunError &e) {
        EXPECT_EQ(e.ExitCode(), exitcode::kCantCreate);
        EXPECT_EQ(e.what(), dir.File("link.txt") +
                                ": is a symbolic link to nothing; not replacing it with a file");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.txt")));
    EXPECT_EQ(EntriesIn(dir), 1u);
}

// A replacement is a new inode under one name, while the other name keeps the old one. That is
// why, once breakLinks allows it, a.txt reads "new" and b.txt still "old".
TEST(CliOutputFile, HardLinksAreNotSplitUnlessAsked) {
    TempDir dir;
    WriteFile(dir.File("a.txt"), "old");
    std::filesystem::create_hard_link(dir.File("a.txt"), dir.File("b.txt"));
    try {
        (void)OutputFile::Create(dir.File("a.txt"), {.inPlace = true});
        ADD_FAILURE() << "accepted";
    } catch (const RunError &e) {
        EXPECT_EQ(e.what(), dir.File("a.txt") + ": has 2 links; converting it would split them "
                                                "(give --break-links to convert it anyway)");
    }
    auto output = OutputFile::Create(dir.File("a.txt"), {.inPlace = true, .breakLinks = true});
    Put(output, "new");
    output.Commit();
    EXPECT_EQ(ReadFile(dir.File("a.txt")), "new");
    EXPECT_EQ(ReadFile(dir.File("b.txt")), "old");
}

// Whether data was flushed to disk cannot be seen from here; the test covers the content and the
// absence of leftovers when syncing is off.
TEST(CliOutputFile, WithoutSyncTheResultIsTheSame) {
    TempDir dir;
    WriteFile(dir.File("out.txt"), "old");
    auto output = OutputFile::Create(dir.File("out.txt"), {.sync = false});
    Put(output, "new");
    output.Commit();
    EXPECT_EQ(ReadFile(dir.File("out.txt")), "new");
    EXPECT_EQ(EntriesIn(dir), 1u);
}

} // namespace
} // namespace lumaret::cliio
