// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plain POSIX file work: a descriptor closed on every path, opening for
// reading, whole writes and the system's error texts.
#include <QString>
#include <QtGlobal>

#include <unistd.h>

namespace lumetra {

// A file descriptor, closed when it goes.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd() { reset(); }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Hands the descriptor over: it is no longer closed here.
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

// Opens path for reading (close-on-exec); -1 and errno on failure.
int openRead(const QString &path);
// The system's text for an error number.
QString errnoText(int err);
// Writes all of data, going on after interruptions; false and errno on failure.
bool writeAll(int fd, const char *data, qint64 size);

} // namespace lumetra
