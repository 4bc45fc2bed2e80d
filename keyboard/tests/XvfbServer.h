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
    ~XvfbServer() { Stop(); }

    /// Starts the server and waits until it accepts connections; empty on success, else why not.
    std::string Start();
    /// Terminates the server and reaps it.
    void Stop();
    /// ":N", valid after Start().
    const std::string &DisplayName() const { return FDisplayName; }

  private:
    pid_t FPid = -1;
    std::string FDisplayName;
};

/// Runs a program to its end; its exit code, or a text saying why it did not run.
struct RunResult {
    int exitCode = -1;
    std::string error;
};
RunResult RunProgram(const std::vector<std::string> &argv);

} // namespace lumaret::keyboard::testing
