// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moves the stored files' contents of a .cjf in large steps, without holding
// a file whole.
#include <QtGlobal>

#include <functional>
#include <vector>

namespace lumetra {

// Copies in large steps: in the kernel with copy_file_range where the two
// files allow it, else through one 1 MiB buffer. Never holds a file whole.
class FileCopier {
public:
    static constexpr qint64 Chunk = 8 << 20;

    // Copies up to length bytes from in at offset to out's current position.
    // tick(n) runs after every chunk with the bytes of that chunk and may
    // cancel. Returns the bytes copied (fewer when in ends early), -1 after
    // an error or a cancel.
    qint64 copy(int in, qint64 offset, int out, qint64 length,
                const std::function<bool(qint64)> &tick);

    bool cancelled = false;
    // After an error: its number and whether reading or writing failed.
    enum class Side { None, Read, Write };
    int lastErrno = 0;
    Side failedSide = Side::None;

private:
    qint64 step(int in, qint64 offset, int out, qint64 want);
    qint64 bufferedStep(int in, qint64 offset, int out, qint64 want);

    bool m_kernelCopy = true;
    std::vector<char> m_buffer;
};

} // namespace lumetra
