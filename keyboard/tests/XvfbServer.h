// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace lumaret::keyboard::testing {

/// A private X server for the tests: started on a display number the server itself finds
/// free, killed with the test process even when that crashes.
class XvfbServer {
  public:
    XvfbServer() = default;
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;
    ~XvfbServer() { stop(); }

    /// Starts the server and waits until it accepts connections; empty on success, else why not.
    std::string start();
    /// Terminates the server and reaps it.
    void stop();
    /// ":N", valid after Start().
    const std::string &displayName() const { return m_displayName; }

  private:
    pid_t m_pid = -1;
    std::string m_displayName;
};

/// Starts a program that dies with the test process; its output goes to quietFd when that is
/// not -1. Descriptors without close-on-exec are inherited.
pid_t SpawnProgram(const std::vector<std::string> &args, int quietFd);
/// Terminates a program SpawnProgram started, kills it when it lingers, reaps it; pid := -1.
void StopProgram(pid_t &pid);
/// The first line written to fd, without its newline; empty when none came within the time.
std::string ReadLineFrom(int fd, int timeoutMs);

/// Runs a program to its end; its exit code, or a text saying why it did not run.
struct RunResult {
    int exitCode = -1;
    std::string error;
};
RunResult RunProgram(const std::vector<std::string> &argv);

} // namespace lumaret::keyboard::testing
