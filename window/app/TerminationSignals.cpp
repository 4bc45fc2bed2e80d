// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/app/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace lumaret::window {
namespace {

// A signal handler may do next to nothing: it writes the signal's number to a socket whose
// other end the event loop watches.
int gSignalSocket[2] = {-1, -1};

void OnSignal(int signal) {
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(gSignalSocket[0], &number, 1);
}

} // namespace

bool QuitOnTerminationSignals() {
    auto *app = QCoreApplication::instance();
    if (!app || gSignalSocket[0] >= 0)
        return false;
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gSignalSocket) != 0)
        return false;
    auto *notifier = new QSocketNotifier(gSignalSocket[1], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [] {
        unsigned char number = 0;
        if (read(gSignalSocket[1], &number, 1) == 1)
            QCoreApplication::exit(128 + number);
    });

    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Once is enough: a second signal finds the default action and ends a program that hangs.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    return sigaction(SIGTERM, &action, nullptr) == 0 && sigaction(SIGINT, &action, nullptr) == 0;
}

} // namespace lumaret::window
