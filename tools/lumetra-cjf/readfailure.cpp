// SPDX-License-Identifier: GPL-3.0-or-later
#include "readfailure.h"

#include "commandline.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace lumetra::cjftool {

// When message is empty, error is printed as is, or the bare path if error is also empty.
int readFailure(const QString &path, const QString &message, const QString &error)
{
    if (message.isEmpty())
        return fail(Failed, error.isEmpty() ? path : error);
    QString reason = error;
    // A reason that already begins with "path: " loses that prefix so the file is named once: path
    // "a.cjf", message "Not valid" and error "a.cjf: truncated" give "a.cjf: Not valid
    // (truncated)".
    if (reason.startsWith(path + QStringLiteral(": ")))
        reason = reason.mid(path.size() + 2);
    return fail(Failed, path + QStringLiteral(": ") + message
                            + (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + QLatin1Char(')')));
}

QString notAFileReason(const QString &path)
{
    struct stat st {};
    // stat follows symlinks, so a link to a regular file passes. A missing path reads "no such
    // file"; any other error gives the system's text for errno.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? QStringLiteral("no such file") : QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISREG(st.st_mode))
        return QString();
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("is a folder, not a file");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("is a FIFO, not a file");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("is a socket, not a file");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("is a device, not a file");
    return QStringLiteral("is not a regular file");
}

} // namespace lumetra::cjftool
