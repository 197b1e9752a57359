// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private D-Bus session bus for a test (header-only): dbus-daemon started
// by the test and ended with it, its address made the process's session bus.
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace lumetra::test {

// Starts dbus-daemon in `bus` and makes it the session bus of this process.
// Returns its address; empty when dbus-daemon is not installed (`missing` is
// then true) or did not start.
inline QString startPrivateSessionBus(QProcess &bus, bool *missing = nullptr)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (missing)
        *missing = daemon.isEmpty();
    if (daemon.isEmpty())
        return {};
    bus.start(daemon, {"--session", "--nofork", "--print-address=1"});
    if (!bus.waitForStarted() || !bus.waitForReadyRead(10000))
        return {};
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    if (!address.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    return address;
}

} // namespace lumetra::test
