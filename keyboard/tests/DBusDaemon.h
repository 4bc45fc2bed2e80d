// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <string>

namespace lumaret::keyboard::testing {

/// A private session bus for the tests, ended with the test process even when that crashes.
class DBusDaemon {
  public:
    DBusDaemon() = default;
    DBusDaemon(const DBusDaemon &) = delete;
    DBusDaemon &operator=(const DBusDaemon &) = delete;
    ~DBusDaemon() { stop(); }

    /// Starts the bus and waits for its address; empty on success, else why not.
    std::string start();
    void stop();
    /// The address clients connect to, valid after Start().
    const std::string &address() const { return m_address; }

  private:
    pid_t m_pid = -1;
    std::string m_address;
};

} // namespace lumaret::keyboard::testing
