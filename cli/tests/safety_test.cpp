// SPDX-License-Identifier: GPL-3.0-or-later
// End-to-end tests of what a run does to files besides its input and output: a folder
// swapped for a link, another program's update, a kill at the rename, descriptor paths, file
// size limits. The moments in between are held open by strace where it can run.
#include "runprogram.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <acl/libacl.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <sys/acl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lumaret::cliio {
namespace {

namespace fs = std::filesystem;
using testing::Entries;
using testing::Finished;
using testing::ReadFile;
using testing::RunProgram;
using testing::TempDir;
using testing::WriteFile;

constexpr uid_t kNobody = 65534;

/// True when strace can trace a program here (it needs ptrace, which containers may bar).
bool CanTrace() {
    static const bool can = std::system("strace -qq -o /dev/null true >/dev/null 2>&1") == 0;
    return can;
}

/// The program under strace with `injection`. LeakSanitizer cannot look for leaks in a
/// traced process, so a sanitized build is told not to.
std::vector<std::string> Traced(const std::string &injection) {
    std::vector<std::string> command{"strace", "-f", "-qq", "-o", "/dev/null", "-e", injection};
#if defined(LUMARET_SANITIZED)
    const char *options = std::getenv("ASAN_OPTIONS");
    command.insert(command.begin(),
                   {"env", std::string("ASAN_OPTIONS=") + (options != nullptr ? options : "") +
                               (options != nullptr && *options != '\0' ? ":" : "") +
                               "detect_leaks=0"});
#endif
    return command;
}

/// strace holding the run's first fsync (that of the new file, just before it is put in
/// place) for a second.
const std::string kHeldFlush = "inject=fsync:delay_enter=1000000:when=1";

/// Runs `meanwhile` in a child process (as the user nobody with `asNobody`) as soon as the
/// program closes `watched`, which a run does once it has read everything, just before it
/// flushes and renames. Returns the child's pid once it watches; WaitFor() ends it.
pid_t WhenClosed(const std::string &watched, bool asNobody,
                 const std::function<void()> &meanwhile) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        if (asNobody && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(90);
        const int events = inotify_init1(IN_CLOEXEC);
        if (events < 0 || inotify_add_watch(events, watched.c_str(), IN_CLOSE_NOWRITE) < 0)
            _exit(91);
        if (write(ready[1], "r", 1) != 1)
            _exit(92);
        pollfd wait{events, POLLIN, 0};
        if (poll(&wait, 1, 20000) != 1)
            _exit(93);
        meanwhile();
        _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    const bool watching = pid > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    if (!watching && pid > 0)
        waitpid(pid, nullptr, 0);
    return watching ? pid : -1;
}

int WaitFor(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct MeanwhileCase {
    const char *name;
    bool inPlace;    // -i d/file, or -o d/file from in.txt
    bool asNobody;   // the change is made by another user (needs the superuser)
    bool swapFolder; // the change: d becomes a link to victim/; else `change` on d/file
    std::function<void(const std::string &file)> change;
    const char *left; // what d/file (after a swap, d.real/file) holds in the end
};

void PrintTo(const MeanwhileCase &c, std::ostream *os) {
    *os << c.name;
}

const MeanwhileCase kMeanwhile[] = {
    // The owner of the folder above swaps it for a link to the victim's folder while a
    // privileged run converts a file in it: the run must not write there.
    {"FolderSwappedByAnotherUserInPlace", true, true, true, nullptr, "ⵜ user\n"},
    {"FolderSwappedByAnotherUserOutput", false, true, true, nullptr, "user's old\n"},
    // Another program's update between the read and the rename would be lost.
    {"AppendedInPlace", true, false, false,
     [](const std::string &file) { std::ofstream(file, std::ios::app) << "more\n"; },
     "ⵜ user\nmore\n"},
    {"SavedByRenameInPlace", true, false, false,
     [](const std::string &file) {
         WriteFile(file + ".new", "saved\n");
         fs::rename(file + ".new", file);
     },
     "saved\n"},
};

class CliMeanwhile : public ::testing::TestWithParam<MeanwhileCase> {};

TEST_P(CliMeanwhile, NothingIsReplacedAndTheRunFails) {
    const MeanwhileCase &c = GetParam();
    if (c.asNobody && geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, with another user as the attacker";
    if (!CanTrace())
        GTEST_SKIP() << "strace cannot trace here, so the moment cannot be held open";
    TempDir dir;
    chmod(dir.Path().c_str(), 0755);
    const std::string att = dir.File("att"), victim = dir.File("victim");
    fs::create_directories(att + "/d");
    fs::create_directory(victim);
    const std::string file = att + "/d/file";
    WriteFile(file, c.inPlace ? "ⵜ user\n" : "user's old\n");
    WriteFile(victim + "/file", "victim's\n");
    WriteFile(dir.File("in.txt"), "ⵜ\n");
    if (c.asNobody) {
        for (const std::string &path : {att, att + "/d", file})
            ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }
    const std::string watched = c.inPlace ? file : dir.File("in.txt");
    const pid_t changer = WhenClosed(watched, c.asNobody, [&] {
        if (c.swapFolder) {
            fs::rename(att + "/d", att + "/d.real");
            fs::create_directory_symlink(victim, att + "/d");
        } else {
            c.change(file);
        }
    });
    ASSERT_GT(changer, 0) << "cannot watch " << watched;
    std::vector<std::string> args{"-f", "t", "-t", "l"};
    if (c.inPlace)
        args.insert(args.end(), {"-i", file});
    else
        args.insert(args.end(), {"-o", file, dir.File("in.txt")});
    const Finished f = RunProgram(dir, args, "", Traced(kHeldFlush));
    EXPECT_EQ(WaitFor(changer), 0) << "the change was not made";
    EXPECT_EQ(f.exitCode, 74) << f.err;
    EXPECT_NE(f.err.find("meanwhile; left as it is"), std::string::npos) << f.err;
    EXPECT_EQ(ReadFile(victim + "/file"), "victim's\n");
    EXPECT_EQ(Entries(victim), std::vector<std::string>{"file"});
    const std::string real = c.swapFolder ? att + "/d.real" : att + "/d";
    EXPECT_EQ(ReadFile(real + "/file"), c.left);
    EXPECT_EQ(Entries(real), std::vector<std::string>{"file"});
}

INSTANTIATE_TEST_SUITE_P(Cli, CliMeanwhile, ::testing::ValuesIn(kMeanwhile),
                         [](const auto &info) { return std::string(info.param.name); });

// A run killed after the new file got its partial name and before the rename leaves that
// name, which tells what it is; the next run on the file removes it.
TEST(CliKilled, AtTheRenameLeavesAPartialNameTheNextRunRemoves) {
    if (!CanTrace())
        GTEST_SKIP() << "strace cannot trace here, so the run cannot be killed at the rename";
    TempDir dir;
    const std::string file = dir.File("f.txt");
    WriteFile(file, "ⵜ\n");
    const Finished killed = RunProgram(dir, {"-f", "t", "-t", "l", "-i", file}, "",
                                       Traced("inject=rename,renameat,renameat2:signal=SIGKILL"));
    EXPECT_NE(killed.exitCode, 0);
    EXPECT_EQ(ReadFile(file), "ⵜ\n");
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{".f.txt.partial~", "f.txt"}));
    const Finished next = RunProgram(dir, {"-f", "t", "-t", "l", "-i", file});
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(ReadFile(file), "t\n");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"f.txt"});
}

// -o /dev/stdout and its kin name the open file that standard output is: written through it,
// appended to where it was opened to append, never replaced by a new file.
TEST(CliDescriptors, OutputThroughADescriptorPathAppendsToALog) {
    TempDir dir;
    WriteFile(dir.File("in.txt"), "ⵜ\n");
    WriteFile(dir.File("log"), "earlier\n");
    struct stat before {};
    stat(dir.File("log").c_str(), &before);
    for (const char *path : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        const int log = open(dir.File("log").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
        Finished f;
        testing::Wait(
            testing::Start({"-f", "t", "-t", "l", "-o", path, dir.File("in.txt")}, null, log, null),
            f);
        close(log);
        close(null);
        EXPECT_EQ(f.exitCode, 0) << path;
    }
    EXPECT_EQ(ReadFile(dir.File("log")), "earlier\nt\nt\nt\n");
    struct stat after {};
    stat(dir.File("log").c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // Onto a pipe, where a replacement would find a link to nothing.
    int pipeFds[2];
    ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    Finished f;
    const pid_t pid = testing::Start(
        {"-f", "t", "-t", "l", "-o", "/dev/stdout", dir.File("in.txt")}, null, pipeFds[1], null);
    close(pipeFds[1]);
    char got[16] = {};
    EXPECT_EQ(read(pipeFds[0], got, sizeof got), 2);
    EXPECT_STREQ(got, "t\n");
    testing::Wait(pid, f);
    close(pipeFds[0]);
    close(null);
    EXPECT_EQ(f.exitCode, 0);
}

// A file size limit (ulimit -f) ends a run with a message and status 74, not by SIGXFSZ.
TEST(CliLimits, FileSizeLimitIsAWriteError) {
    TempDir dir;
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "ⵜⴰⵎⴰⵣⵉⵖⵜ\n";
    WriteFile(dir.File("in.txt"), text);
    WriteFile(dir.File("out.txt"), "old\n");
    const Finished f =
        RunProgram(dir, {"-f", "t", "-t", "l", "-o", dir.File("out.txt"), dir.File("in.txt")}, "",
                   {"prlimit", "--fsize=1024"});
    EXPECT_EQ(f.signal, 0);
    EXPECT_EQ(f.exitCode, 74);
    EXPECT_EQ(f.err,
              "lumaret-convert: " + dir.File("out.txt") + ": write failed: File too large\n");
    EXPECT_EQ(ReadFile(dir.File("out.txt")), "old\n");
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"in.txt", "out.txt"}));
}

std::string AclText(const std::string &path) {
    acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    if (acl == nullptr)
        return "none";
    char *text = acl_to_any_text(acl, nullptr, ',', 0);
    std::string result = text != nullptr ? text : "";
    acl_free(text);
    acl_free(acl);
    return result;
}

// In a folder with a default ACL, a new -o file gets the mask that the shell's > gives.
TEST(CliNewFile, GetsWhatTheShellWouldGiveIt) {
    TempDir dir;
    WriteFile(dir.File("in.txt"), "ⵜ\n");
    fs::create_directory(dir.File("shared"));
    acl_t acl = acl_from_text("u::rwx,u:nobody:rw-,g::r-x,m::rwx,o::---");
    const bool set = acl_set_file(dir.File("shared").c_str(), ACL_TYPE_DEFAULT, acl) == 0;
    acl_free(acl);
    if (!set)
        GTEST_SKIP() << "no POSIX ACLs here";
    const Finished f = RunProgram(
        dir, {"-f", "t", "-t", "l", "-o", dir.File("shared/new.txt"), dir.File("in.txt")});
    ASSERT_EQ(f.exitCode, 0) << f.err;
    close(
        open(dir.File("shared/shell.txt").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    EXPECT_EQ(AclText(dir.File("shared/new.txt")), AclText(dir.File("shared/shell.txt")));
    struct stat made {
    }, shell{};
    stat(dir.File("shared/new.txt").c_str(), &made);
    stat(dir.File("shared/shell.txt").c_str(), &shell);
    EXPECT_EQ(made.st_mode, shell.st_mode);
}

} // namespace
} // namespace lumaret::cliio
