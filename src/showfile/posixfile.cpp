// SPDX-License-Identifier: GPL-3.0-or-later
#include "showfile/posixfile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>

namespace lumetra {

int openRead(const QString &path)
{
    // QFile::encodeName turns the path into the local 8-bit file-name encoding, so non-ASCII names
    // reach open() as the system expects.
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
}

QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

bool writeAll(int fd, const char *data, qint64 size)
{
    // write() may take fewer bytes than asked, so data and size move on by what was taken; a size
    // of 0 returns true without writing.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace lumetra
