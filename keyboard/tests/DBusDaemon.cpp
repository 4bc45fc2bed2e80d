// SPDX-License-Identifier: GPL-3.0-or-later
#include "DBusDaemon.h"

#include "XvfbServer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace lumaret::keyboard::testing {

std::string DBusDaemon::start() {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return std::string("pipe: ") + std::strerror(errno);
    fcntl(ready[1], F_SETFD, 0);
    // Its complaints about limits it may not raise are no concern of the tests.
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // The daemon prints its address to this descriptor once it listens.
    m_pid = SpawnProgram({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                          "--print-address=" + std::to_string(ready[1])},
                         quiet);
    close(ready[1]);
    if (quiet >= 0)
        close(quiet);
    if (m_pid < 0) {
        close(ready[0]);
        return std::string("fork: ") + std::strerror(errno);
    }
    m_address = ReadLineFrom(ready[0], 20000);
    close(ready[0]);
    if (m_address.empty()) {
        stop();
        return "dbus-daemon printed no address (is it installed?)";
    }
    return {};
}

void DBusDaemon::stop() {
    StopProgram(m_pid);
}

} // namespace lumaret::keyboard::testing
