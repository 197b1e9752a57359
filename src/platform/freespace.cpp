// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/freespace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>

namespace lumetra {

qint64 freeSpace(const QString &path)
{
    QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The nearest existing folder: a save target's folder may not exist yet.
    while (!QFileInfo::exists(p)) {
        const QString parent = QFileInfo(p).path();
        if (parent == p)
            break;
        p = parent;
    }
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(p).constData(), &s) != 0)
        return -1;
    return qint64(s.f_bavail) * qint64(s.f_frsize);
}

} // namespace lumetra
