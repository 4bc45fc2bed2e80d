// SPDX-License-Identifier: GPL-3.0-or-later
#include "XvfbServer.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lumaret::keyboard::testing {
namespace {

// Runs child processes for the tests and builds a private X server on top of them. Start gives
// Xvfb the write end of a pipe, waits on the read end for the display number, then opens a trial
// connection. Children are created through SpawnProgram and must be reaped, by StopProgram or by
// waitpid. Start reports failure as text, and an empty string means success.
constexpr int kReadyTimeoutMs = 20000;

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecChild(pid_t parent, const std::vector<char *> &argv, int quietFd) {
    // Dies with the test process, whatever kills it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl took effect, no signal will come; a changed parent id
    // reveals that.
    if (getppid() != parent)
        _exit(126);
    if (quietFd >= 0) {
        dup2(quietFd, STDOUT_FILENO);
        dup2(quietFd, STDERR_FILENO);
    }
    // Returns only on failure. Exit code 127 is what ExitText and RunProgram take as "could not be
    // run".
    execvp(argv[0], argv.data());
    _exit(127);
}

} // namespace

pid_t SpawnProgram(const std::vector<std::string> &args, int quietFd) {
    // Built before the fork, because allocating memory in the child is not async-signal-safe. The
    // pointers borrow from `args`.
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0)
        ExecChild(parent, argv, quietFd);
    return pid;
}

void StopProgram(pid_t &pid) {
    // kill() treats 0 and negative ids as process groups or, for -1, every process it may signal.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    // Up to 100 waits of 50 ms give the program about five seconds before SIGKILL.
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        usleep(50000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

std::string ReadLineFrom(int fd, int timeoutMs) {
    std::string line;
    pollfd waiting{fd, POLLIN, 0};
    while (line.find('\n') == std::string::npos) {
        if (poll(&waiting, 1, timeoutMs) <= 0)
            return {};
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // End of file counts as failure too, so a writer that exits early ends the wait at once.
        if (n <= 0)
            return {};
        // A line may arrive in pieces; anything after the first newline is dropped.
        line.append(buffer, size_t(n));
    }
    line.resize(line.find('\n'));
    return line;
}

namespace {

std::string ExitText(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status) == 127
                   ? "could not be run (is it installed?)"
                   : "exited with code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "was killed by signal " + std::to_string(WTERMSIG(status));
    return "stopped";
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    // The child shares this file offset and has moved it by writing, so reading starts with a
    // rewind.
    lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    return text;
}

} // namespace

std::string XvfbServer::start() {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return std::string("pipe: ") + std::strerror(errno);
    // The server's chatter goes to a file we show only when it fails.
    char logPath[] = "/tmp/lumaret-xvfb-XXXXXX";
    const int log = mkstemp(logPath);
    if (log >= 0)
        unlink(logPath);
    // The server writes the display number it found free to this descriptor once it is ready.
    fcntl(ready[1], F_SETFD, 0);
    m_pid = SpawnProgram({"Xvfb", "-displayfd", std::to_string(ready[1]), "-nolisten", "tcp",
                          // Without -noreset the server resets, and forgets its keymap, whenever
                          // its last client leaves.
                          "-noreset", "-screen", "0", "640x480x24"},
                         log);
    close(ready[1]);
    if (m_pid < 0) {
        close(ready[0]);
        if (log >= 0)
            close(log);
        return std::string("fork: ") + std::strerror(errno);
    }

    const std::string number = ReadLineFrom(ready[0], kReadyTimeoutMs);
    close(ready[0]);
    if (number.empty()) {
        int status = 0;
        std::string why = "Xvfb was not ready in time";
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            why = "Xvfb " + ExitText(status);
            m_pid = -1;
        }
        if (log >= 0) {
            why += "; its output:\n" + ReadAll(log);
            close(log);
        }
        stop();
        return why;
    }
    if (log >= 0)
        close(log);
    m_displayName.assign(1, ':').append(number);

    Display *probe = XOpenDisplay(m_displayName.c_str());
    if (!probe) {
        stop();
        return "Xvfb announced display " + m_displayName + " but refuses connections";
    }
    XCloseDisplay(probe);
    return {};
}

void XvfbServer::stop() {
    StopProgram(m_pid);
}

RunResult RunProgram(const std::vector<std::string> &argv) {
    const pid_t pid = SpawnProgram(argv, -1);
    if (pid < 0)
        return {-1, std::string("fork: ") + std::strerror(errno)};
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR retries.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return {-1, std::string("waitpid: ") + std::strerror(errno)};
    if (WIFEXITED(status) && WEXITSTATUS(status) != 127)
        return {WEXITSTATUS(status), {}};
    return {-1, argv[0] + " " + ExitText(status)};
}

} // namespace lumaret::keyboard::testing
