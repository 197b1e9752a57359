// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filepart.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumetra {

FilePartDevice::FilePartDevice(const FilePart &part)
    : m_part(part)
{
}

FilePartDevice::~FilePartDevice()
{
    close();
}

bool FilePartDevice::open(OpenMode mode)
{
    // Unbuffered is masked off, so only ReadOnly, alone or with Unbuffered, passes; a second open
    // while one is open is refused, so the first descriptor is never overwritten.
    if (isOpen() || (mode & ~OpenMode(Unbuffered)) != OpenMode(ReadOnly)) {
        setErrorString(QCoreApplication::translate("FilePart", "a part of a file can only be read"));
        return false;
    }
    const int fd = ::open(QFile::encodeName(m_part.path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // When fstat itself fails, st stays zeroed, so S_ISDIR is false and the message is "not a
        // regular file".
        setErrorString(S_ISDIR(st.st_mode) ? QString::fromLocal8Bit(std::strerror(EISDIR))
                                           : QCoreApplication::translate("FilePart", "not a regular file"));
        ::close(fd);
        return false;
    }
    m_fd = fd;
    // The size is clipped to what the file holds: a 1000-byte file, offset 900 and size 300 gives
    // left 100 and m_size 100; an offset past the end gives 0.
    const qint64 left = qMax<qint64>(0, qint64(st.st_size) - qMax<qint64>(0, m_part.offset));
    m_size = m_part.isWhole() ? left : qMin(left, m_part.size);
    // No buffer of the base class: each read is one pread() at pos(), and
    // the readers (libjpeg's source, the MIDI reader) read in blocks anyway.
    return QIODevice::open(ReadOnly | Unbuffered);
}

void FilePartDevice::close()
{
    if (m_fd >= 0) {
        QIODevice::close();
        ::close(m_fd);
        // Reset so the destructor's close after an explicit close does nothing.
        m_fd = -1;
    }
}

qint64 FilePartDevice::size() const
{
    return m_size;
}

bool FilePartDevice::seek(qint64 pos)
{
    if (pos < 0 || pos > m_size)
        return false;
    return QIODevice::seek(pos);
}

qint64 FilePartDevice::readData(char *data, qint64 maxSize)
{
    // Unbuffered, pos() is where this read starts; seek() moves it.
    const qint64 at = pos();
    const qint64 want = qMin(maxSize, m_size - at);
    // At or past the part's end this is end of data, not an error.
    if (want <= 0)
        return 0;
    for (;;) {
        // pread reads at the absolute offset without moving any shared file position; an
        // interrupted call is retried, and a short read returns what came.
        const ssize_t n = ::pread(m_fd, data, size_t(want), off_t(m_part.offset + at));
        if (n >= 0)
            return n;
        if (errno != EINTR) {
            setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
            return -1;
        }
    }
}

qint64 FilePartDevice::writeData(const char *, qint64)
{
    return -1;
}

std::unique_ptr<QIODevice> openFilePart(const FilePart &part)
{
    std::unique_ptr<QIODevice> device;
    if (part.isWhole())
        device = std::make_unique<QFile>(part.path);
    else
        device = std::make_unique<FilePartDevice>(part);
    // The result is not checked here: the caller tests isOpen() and reads errorString().
    device->open(QIODevice::ReadOnly);
    return device;
}

} // namespace lumetra
