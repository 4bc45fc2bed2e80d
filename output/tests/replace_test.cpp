// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/replace.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <acl/libacl.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace lumaret::output {
namespace {

namespace fs = std::filesystem;

/// The library's tests' temporary folder.
class TempDir : public lumaret::testing::TempDir {
  public:
    TempDir() : lumaret::testing::TempDir("lumaret-output-test") {}
};

void WriteFile(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Entries(const fs::path &folder) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t ModeOf(const std::string &path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

void Put(int fd, const std::string &text) {
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

/// Replaces the file at path with text, as a caller of the library does.
void Replace(const std::string &path, const std::string &text, const ReplaceOptions &options = {}) {
    auto file = Replacement::Open(path, options);
    Put(file.Begin(), text);
    file.Commit();
}

/// The failure that body raises, or nothing.
std::optional<Failure> FailureOf(const std::function<void()> &body) {
    try {
        body();
    } catch (const Error &e) {
        return e.Kind();
    }
    return std::nullopt;
}

TEST(Replacement, ExistingFileChangesOnlyOnCommit) {
    TempDir dir;
    const std::string target = dir.File("out.txt");
    WriteFile(target, "old");
    chmod(target.c_str(), 0640);
    auto file = Replacement::Open(target);
    EXPECT_EQ(file.What(), Replacement::Kind::Regular);
    Put(file.Begin(), "new");
    EXPECT_EQ(ReadFile(target), "old");
    file.Commit();
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(ModeOf(target), 0640u);
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"out.txt"});
}

TEST(Replacement, AbandonedReplacementLeavesTheFileAndNothingElse) {
    TempDir dir;
    const std::string target = dir.File("out.txt");
    WriteFile(target, "old");
    {
        auto file = Replacement::Open(target);
        Put(file.Begin(), "partial");
    } // destroyed without Commit, as after a failed conversion
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"out.txt"});
}

// A run killed between naming the new file and renaming it leaves ".NAME.partial~"; the next
// replacement of that file removes it.
TEST(Replacement, PartialNameLeftByAKilledRunIsRemovedNextTime) {
    TempDir dir;
    WriteFile(dir.File("out.txt"), "old");
    WriteFile(dir.File(PartialName("out.txt")), "half");
    EXPECT_EQ(PartialName("out.txt"), ".out.txt.partial~");
    Replace(dir.File("out.txt"), "new");
    EXPECT_EQ(ReadFile(dir.File("out.txt")), "new");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"out.txt"});
    // A name near the limit still gets a partial name that fits, and one of its own.
    const std::string longName(250, 'n');
    EXPECT_LE(PartialName(longName).size(), 255u);
    EXPECT_NE(PartialName(longName), PartialName(longName.substr(1)));
}

acl_t AclOf(const std::string &path) {
    return acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
}

std::string AclText(const std::string &path) {
    acl_t acl = AclOf(path);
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
    acl_t acl = acl_from_text(text);
    EXPECT_NE(acl, nullptr) << text;
    const bool set = acl_set_file(path.c_str(), type, acl) == 0;
    acl_free(acl);
    return set;
}

// A new file gets the permissions that the shell's `>` would give it there: 0666 less the
// umask, or under a folder's default ACL that ACL with the mask `>` leaves.
TEST(Replacement, NewFileIsMadeAsTheShellWould) {
    TempDir dir;
    const mode_t mask = umask(022);
    Replace(dir.File("plain.txt"), "x");
    EXPECT_EQ(ModeOf(dir.File("plain.txt")), 0644u);
    const bool acls =
        SetAcl(dir.Path().string(), "u::rwx,u:nobody:rw-,g::r-x,m::rwx,o::---", ACL_TYPE_DEFAULT);
    if (acls) {
        Replace(dir.File("new.txt"), "x");
        const int shell = open(dir.File("shell.txt").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        close(shell);
        EXPECT_EQ(AclText(dir.File("new.txt")), AclText(dir.File("shell.txt")));
        EXPECT_EQ(ModeOf(dir.File("new.txt")), ModeOf(dir.File("shell.txt")));
    }
    umask(mask);
    EXPECT_EQ(ReadFile(dir.File("plain.txt")), "x");
    if (!acls)
        GTEST_SKIP() << "no POSIX ACLs here: only the umask case ran";
}

// Someone who was let in by an ACL entry stays in, the owning group stays out, and the
// attributes that other tools keep on the file survive.
TEST(Replacement, KeepsOwnerAclAndAttributes) {
    TempDir dir;
    const std::string target = dir.File("secret.txt");
    WriteFile(target, "old");
    chmod(target.c_str(), 0600);
    if (!SetAcl(target, "u::rw-,u:nobody:rw-,g::---,m::rw-,o::---"))
        GTEST_SKIP() << "no POSIX ACLs here";
    const bool attributes = setxattr(target.c_str(), "user.origin", "scanner 7", 9, 0) == 0;
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
    }
    struct stat before {};
    ASSERT_EQ(stat(target.c_str(), &before), 0);
    const std::string acl = AclText(target);

    Replace(target, "new");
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
        char value[32] = {};
        EXPECT_EQ(getxattr(target.c_str(), "user.origin", value, sizeof value), 9);
        EXPECT_STREQ(value, "scanner 7");
    }
}

// A new file takes its folder's default ACL; the file it replaces had none, so neither may
// the replacement.
TEST(Replacement, FolderDefaultAclDoesNotWidenAReplacedFile) {
    TempDir dir;
    const std::string target = dir.File("private.txt");
    WriteFile(target, "old");
    chmod(target.c_str(), 0600);
    const std::string acl = AclText(target);
    if (!SetAcl(dir.Path().string(), "u::rwx,u:nobody:rw-,g::rwx,m::rwx,o::---", ACL_TYPE_DEFAULT))
        GTEST_SKIP() << "no POSIX ACLs here";
    Replace(target, "new");
    EXPECT_EQ(AclText(target), acl);
    EXPECT_EQ(ModeOf(target), 0600u);
}

struct LinkCase {
    const char *name;
    const char *path; // in a folder with real/file.txt, link.txt -> real/file.txt, way -> real
    bool follow;
    std::optional<Failure> refusal;
};

void PrintTo(const LinkCase &c, std::ostream *os) {
    *os << c.name;
}

const LinkCase kLinkCases[] = {
    {"LinkAtTheEndIsRefused", "link.txt", false, Failure::SymbolicLink},
    {"LinkAtTheEndIsFollowedWhenAsked", "link.txt", true, std::nullopt},
    {"LinkOnTheWayIsRefused", "way/file.txt", false, Failure::LinkOnTheWay},
    {"LinkOnTheWayIsFollowedWhenAsked", "way/file.txt", true, std::nullopt},
    {"DanglingLinkIsRefused", "dangling.txt", false, Failure::SymbolicLink},
    {"DanglingLinkIsNotReplacedWithAFile", "dangling.txt", true, Failure::DanglingLink},
    {"MissingFolderIsNamed", "none/file.txt", false, Failure::NotFound},
};

class ReplacementLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ReplacementLinks, AreRefusedOrFollowed) {
    const LinkCase &c = GetParam();
    TempDir dir;
    fs::create_directory(dir.File("real"));
    WriteFile(dir.File("real/file.txt"), "old");
    fs::create_symlink("real/file.txt", dir.File("link.txt"));
    fs::create_symlink("real", dir.File("way"));
    fs::create_symlink("nowhere.txt", dir.File("dangling.txt"));
    const auto failure =
        FailureOf([&] { Replace(dir.File(c.path), "new", {.followSymlinks = c.follow}); });
    EXPECT_EQ(failure, c.refusal);
    EXPECT_EQ(ReadFile(dir.File("real/file.txt")), c.refusal ? "old" : "new");
    EXPECT_EQ(Entries(dir.Path()),
              (std::vector<std::string>{"dangling.txt", "link.txt", "real", "way"}));
    EXPECT_TRUE(fs::is_symlink(dir.File("link.txt")));
}

INSTANTIATE_TEST_SUITE_P(Replacement, ReplacementLinks, ::testing::ValuesIn(kLinkCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Replacement, FolderWithoutLinksIsOpenedStepByStepToo) {
    TempDir dir;
    fs::create_directories(dir.File("a/b"));
    fs::create_symlink("a", dir.File("l"));
    const int fd = detail::OpenFolderStepByStep(dir.File("a/./b"));
    ASSERT_GE(fd, 0) << std::strerror(errno);
    struct stat byHandle {
    }, byPath{};
    fstat(fd, &byHandle);
    stat(dir.File("a/b").c_str(), &byPath);
    close(fd);
    EXPECT_EQ(byHandle.st_ino, byPath.st_ino);
    EXPECT_EQ(detail::OpenFolderStepByStep(dir.File("l/b")), -1);
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(detail::OpenFolderStepByStep(dir.File("a/none")), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST(Replacement, HardLinksAreNotSplitUnlessAsked) {
    TempDir dir;
    WriteFile(dir.File("a.txt"), "old");
    fs::create_hard_link(dir.File("a.txt"), dir.File("b.txt"));
    EXPECT_EQ(FailureOf([&] { Replace(dir.File("a.txt"), "new"); }), Failure::SeveralLinks);
    EXPECT_EQ(ReadFile(dir.File("a.txt")), "old");
    Replace(dir.File("a.txt"), "new", {.breakLinks = true});
    EXPECT_EQ(ReadFile(dir.File("a.txt")), "new");
    EXPECT_EQ(ReadFile(dir.File("b.txt")), "old");
}

// The attack on a replacement by path: while a privileged run converts d/file, the owner of
// the folder above swaps d for a link to a folder of the victim's. The run keeps to the
// folder it opened and, as the path no longer leads there, replaces nothing at all.
TEST(Replacement, FolderSwappedForALinkMeanwhileIsNotFollowed) {
    for (const bool swapBeforeBegin : {false, true}) {
        SCOPED_TRACE(swapBeforeBegin ? "swapped before the new file is made"
                                     : "swapped while it is written");
        TempDir dir;
        fs::create_directory(dir.File("d"));
        fs::create_directory(dir.File("victim"));
        WriteFile(dir.File("d/passwd"), "user's text");
        WriteFile(dir.File("victim/passwd"), "victim's text");
        const auto swap = [&] {
            fs::rename(dir.File("d"), dir.File("d.real"));
            fs::create_directory_symlink(dir.File("victim"), dir.File("d"));
        };
        auto file = Replacement::Open(dir.File("d/passwd"));
        close(file.OpenOriginal());
        if (swapBeforeBegin)
            swap();
        Put(file.Begin(), "attacker's text");
        if (!swapBeforeBegin)
            swap();
        EXPECT_EQ(FailureOf([&] { file.Commit(); }), Failure::Changed);
        EXPECT_EQ(ReadFile(dir.File("victim/passwd")), "victim's text");
        EXPECT_EQ(Entries(dir.File("victim")), std::vector<std::string>{"passwd"});
        EXPECT_EQ(ReadFile(dir.File("d.real/passwd")), "user's text");
        EXPECT_EQ(Entries(dir.File("d.real")), std::vector<std::string>{"passwd"});
    }
}

struct UpdateCase {
    const char *name;
    std::function<void(const std::string &path)> change;
    const char *left; // what the file holds afterwards
};

void PrintTo(const UpdateCase &c, std::ostream *os) {
    *os << c.name;
}

void SetModified(const std::string &path, const timespec &when) {
    const timespec times[2] = {when, when};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

const UpdateCase kUpdateCases[] = {
    {"Appended", [](const std::string &p) { std::ofstream(p, std::ios::app) << "+"; }, "text+"},
    {"SavedByRename",
     [](const std::string &p) {
         WriteFile(p + ".new", "saved");
         fs::rename(p + ".new", p);
     },
     "saved"},
    // Same size, and the modification time put back: only the change time tells.
    {"RewrittenWithItsTimeRestored",
     [](const std::string &p) {
         struct stat st {};
         stat(p.c_str(), &st);
         std::fstream(p, std::ios::in | std::ios::out) << "TEXT";
         SetModified(p, st.st_mtim);
     },
     "TEXT"},
};

class ReplacementUpdates : public ::testing::TestWithParam<UpdateCase> {};

// Another program's change between the read and the replacement would be lost: the
// replacement is refused and the file keeps that change.
TEST_P(ReplacementUpdates, MadeMeanwhileAreNotLost) {
    TempDir dir;
    const std::string path = dir.File("f.txt");
    WriteFile(path, "text");
    auto file = Replacement::Open(path);
    close(file.OpenOriginal());
    Put(file.Begin(), "converted");
    GetParam().change(path);
    EXPECT_EQ(FailureOf([&] { file.Commit(); }), Failure::Changed);
    EXPECT_EQ(ReadFile(path), GetParam().left);
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"f.txt"});
}

INSTANTIATE_TEST_SUITE_P(Replacement, ReplacementUpdates, ::testing::ValuesIn(kUpdateCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Replacement, NewFileThatSomeoneElseMadeMeanwhileIsKept) {
    TempDir dir;
    auto file = Replacement::Open(dir.File("new.txt"));
    EXPECT_EQ(file.What(), Replacement::Kind::Missing);
    Put(file.Begin(), "ours");
    WriteFile(dir.File("new.txt"), "theirs");
    EXPECT_EQ(FailureOf([&] { file.Commit(); }), Failure::Changed);
    EXPECT_EQ(ReadFile(dir.File("new.txt")), "theirs");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"new.txt"});
}

TEST(Replacement, DirectoryAndDeviceAreNotReplaced) {
    TempDir dir;
    EXPECT_EQ(FailureOf([&] { Replace(dir.Path().string(), "x"); }), Failure::IsDirectory);
    auto device = Replacement::Open("/dev/null");
    EXPECT_EQ(device.What(), Replacement::Kind::Other);
    EXPECT_EQ(FailureOf([&] { (void)device.Begin(); }), Failure::NotRegular);
    const int fd = device.OpenDirectly();
    EXPECT_GE(fd, 0);
    close(fd);
}

/// Runs body as the user nobody in a child process; its exit status, or -1 where that
/// cannot be done (not the superuser).
int AsNobody(const std::function<int()> &body) {
    if (geteuid() != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(90);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) != 90 ? WEXITSTATUS(status) : -1;
}

// A rename could replace a file its user may not write; that is refused as `>` would refuse.
// As the superuser, the case runs as the user nobody.
TEST(Replacement, ReadOnlyFileIsNotReplaced) {
    TempDir dir;
    chmod(dir.Path().c_str(), 0777);
    const std::string target = dir.File("locked.txt");
    WriteFile(target, "keep");
    chmod(target.c_str(), 0444);
    const auto attempt = [&] {
        const auto failure = FailureOf([&] { Replace(target, "new"); });
        return failure == Failure::CannotCreate ? 0 : 1;
    };
    const int status = geteuid() == 0 ? AsNobody(attempt) : attempt();
    if (status < 0)
        GTEST_SKIP() << "cannot run as the user nobody here";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFile(target), "keep");
}

TEST(Replacement, WithoutSyncTheResultIsTheSame) {
    TempDir dir;
    WriteFile(dir.File("out.txt"), "old");
    Replace(dir.File("out.txt"), "new", {.sync = false});
    EXPECT_EQ(ReadFile(dir.File("out.txt")), "new");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"out.txt"});
}

} // namespace
} // namespace lumaret::output
