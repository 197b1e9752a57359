// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QSize>
#include <QtGlobal>

namespace lumetra {

// The largest picture the program decodes at once, in bytes. Decided once
// for the run from the machine's memory (DecodeBudget::forThisMachine() in
// main()) and handed to everything that decodes large pictures: the viewer
// plans its decodes within it and the JPEG loader refuses what exceeds it, so
// the two never disagree. Qt's own allocation limit is set from the same
// budget, once, at start-up.
class DecodeBudget {
public:
    static constexpr qint64 MB = 1024 * 1024;
    // Qt's own default allocation limit: what a decode may take unless the
    // program says otherwise.
    static constexpr qint64 Floor = 128 * MB;
    // No single picture gets more, however large the machine: shows decode
    // two slides at once, and a file that claims 60000 x 60000 pixels is
    // refused rather than trusted with 14 GB.
    static constexpr qint64 Ceiling = 2048 * MB;

    // Qt's default, the floor.
    DecodeBudget() = default;
    explicit DecodeBudget(qint64 bytes)
        : m_bytes(bytes)
    {
    }
    // Half the machine's memory, within the floor and the ceiling.
    static DecodeBudget forMemory(qint64 physicalMemory);
    static DecodeBudget forThisMachine();

    qint64 bytes() const { return m_bytes; }
    // In whole megabytes, rounded up: the unit of Qt's allocation limit.
    int megabytes() const;

    // What decoding a JPEG image of `full` upright pixels at `target` (empty:
    // full size) allocates at once, in bytes. libjpeg decodes at the largest
    // of 1/8, 1/4 and 1/2 that still covers the target; the step to the
    // exact size is a smaller copy.
    static qint64 readBytes(QSize full, QSize target = QSize());
    bool allows(QSize full, QSize target = QSize()) const
    {
        return readBytes(full, target) <= m_bytes;
    }
    // The largest size of `wanted`'s proportions, at most `wanted`, whose
    // decode from an image of `full` pixels fits the budget: `wanted` itself
    // when it fits, else what a reduced decode at 1/2, 1/4 or 1/8 gives.
    // Empty when not even 1/8 fits.
    QSize fit(QSize full, QSize wanted) const;

private:
    qint64 m_bytes = Floor;
};

// The machine's physical memory in bytes; 0 when it cannot be read.
qint64 physicalMemoryBytes();

} // namespace lumetra
