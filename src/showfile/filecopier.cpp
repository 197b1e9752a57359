// SPDX-License-Identifier: GPL-3.0-or-later
#include "showfile/filecopier.h"

#include "showfile/posixfile.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace lumetra {

qint64 FileCopier::copy(int in, qint64 offset, int out, qint64 length,
                        const std::function<bool(qint64)> &tick)
{
    qint64 done = 0;
    while (done < length) {
        const qint64 want = qMin(Chunk, length - done);
        const qint64 n = step(in, offset + done, out, want);
        if (n < 0)
            return -1;
        if (n == 0)
            break; // end of the input
        done += n;
        if (tick && !tick(n)) {
            cancelled = true;
            return -1;
        }
    }
    return done;
}

qint64 FileCopier::step(int in, qint64 offset, int out, qint64 want)
{
#ifdef __linux__
    if (m_kernelCopy) {
        loff_t off = offset;
        qint64 total = 0;
        while (total < want) {
            const ssize_t n = ::copy_file_range(in, &off, out, nullptr, size_t(want - total), 0);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                if (total > 0)
                    return total; // the next step meets the error again
                // Either these two files cannot be copied in the kernel
                // (other file systems, special files), or one of them
                // failed and the error does not say which: the buffer
                // copies the first kind and tells reading from writing.
                m_kernelCopy = false;
                return bufferedStep(in, offset, out, want);
            }
            if (n == 0)
                break;
            total += n;
        }
        return total;
    }
#endif
    return bufferedStep(in, offset, out, want);
}

qint64 FileCopier::bufferedStep(int in, qint64 offset, int out, qint64 want)
{
    if (m_buffer.empty())
        m_buffer.resize(1 << 20);
    qint64 total = 0;
    while (total < want) {
        const size_t ask = size_t(qMin<qint64>(qint64(m_buffer.size()), want - total));
        const ssize_t n = ::pread(in, m_buffer.data(), ask, off_t(offset + total));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            lastErrno = errno;
            failedSide = Side::Read;
            return -1;
        }
        if (n == 0)
            break;
        if (!writeAll(out, m_buffer.data(), n)) {
            lastErrno = errno;
            failedSide = Side::Write;
            return -1;
        }
        total += n;
    }
    return total;
}

} // namespace lumetra
