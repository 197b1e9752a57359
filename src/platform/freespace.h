// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace lumetra {

// The bytes an unprivileged user may still write on the volume that holds the
// path: statvfs's f_bavail x f_frsize, asked of the path or, when it does not
// exist yet, of its nearest existing parent folder. -1 when the system cannot
// tell. statvfs needs no mount table, so it works in chroots and containers
// whose mount table lists no volume.
qint64 freeSpace(const QString &path);

} // namespace lumetra
