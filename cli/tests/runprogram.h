// SPDX-License-Identifier: GPL-3.0-or-later
// Running the built lumaret-convert from the end-to-end tests.
#pragma once

#include "testsupport.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace lumaret::cliio::testing {

using Bytes = std::string;

inline const std::string kProgram = LUMARET_CONVERT_PATH;

struct Finished {
    int exitCode = -1; // -1 when ended by a signal
    int signal = 0;
    Bytes out, err;
};

/// Starts the program with stdin, stdout and stderr on the given files or descriptors.
/// With `under`, the program runs under that command (its first word found on PATH).
inline pid_t Start(const std::vector<std::string> &args, int in, int out, int err,
                   const std::vector<std::string> &under = {}) {
    std::vector<char *> argv;
    for (const auto &a : under)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(const_cast<char *>(kProgram.c_str()));
    for (const auto &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
    // Signals that the test runner ignores would stay ignored in the child.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        sigaddset(&defaults, s);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << "cannot start " << kProgram;
    return pid;
}

inline void Wait(pid_t pid, Finished &f) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        f.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        f.signal = WTERMSIG(status);
}

/// Runs the program to its end with `input` on standard input.
inline Finished RunProgram(const TempDir &dir, const std::vector<std::string> &args,
                           const Bytes &input = "", const std::vector<std::string> &under = {}) {
    WriteFile(dir.File(".stdin"), input);
    const int in = open(dir.File(".stdin").c_str(), O_RDONLY | O_CLOEXEC);
    const int out =
        open(dir.File(".stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err =
        open(dir.File(".stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    Finished f;
    Wait(Start(args, in, out, err, under), f);
    close(in);
    close(out);
    close(err);
    f.out = ReadFile(dir.File(".stdout"));
    f.err = ReadFile(dir.File(".stderr"));
    for (const char *name : {".stdin", ".stdout", ".stderr"})
        std::filesystem::remove(dir.File(name));
    return f;
}

/// Names in the folder, the helper files of RunProgram aside.
inline std::vector<std::string> Entries(const std::filesystem::path &folder) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace lumaret::cliio::testing
