// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace lumetra {

namespace {

// The handler may only do async-signal-safe work: it writes a byte that the
// event loop reads.
int wake[2] = {-1, -1};

extern "C" void onTerminationSignal(int sig)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake[1], &byte, 1);
    // A second request is not waited on.
    ::signal(sig, SIG_DFL);
    errno = saved;
}

// Not quit(): that closes the windows first, and the main window asks
// "Quit Lumetra?" of a person who may not be there. exit() ends only the
// loops running now: a signal that comes while the program starts ends the
// splash's loop, and the main loop begins after it. So the request stands
// until the program is out of its main loop.
void endEventLoop()
{
    QCoreApplication::exit(0);
    QTimer::singleShot(20, QCoreApplication::instance(), endEventLoop);
}

} // namespace

bool quitOnTerminationSignals(QCoreApplication &app)
{
    if (wake[0] >= 0)
        return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wake) != 0)
        return false;
    auto *notifier = new QSocketNotifier(wake[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char bytes[16];
        while (::read(wake[0], bytes, sizeof bytes) > 0) {
        }
        endEventLoop();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(sig, &action, nullptr);
    return true;
}

} // namespace lumetra
