// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/decodebudget.h"

#include <algorithm>
#include <climits>
#include <unistd.h>

namespace lumetra {

namespace {

// For example, 4000×3000 gives 48,000,000 bytes.
qint64 pixelBytes(qint64 w, qint64 h)
{
    return w * h * 4; // Qt decodes JPEG at 32 bits a pixel
}

// libjpeg's scale for a decode at `target`: 1, 2, 4 or 8.
int scaleDenominator(QSize full, QSize target)
{
    // There is no downscaling when the target is invalid or empty, or is not smaller than the full
    // size on both sides.
    if (!target.isValid() || target.isEmpty() || target.width() >= full.width()
        || target.height() >= full.height())
        return 1;
    // Takes the smaller whole-number ratio of the two sides, rounded down to 8, 4, 2 or 1. For
    // 4000×3000 to 800×600, min(5, 5) = 5 gives 4.
    const int ratio = std::min(full.width() / target.width(), full.height() / target.height());
    return ratio >= 8 ? 8 : ratio >= 4 ? 4 : ratio >= 2 ? 2 : 1;
}

} // namespace

DecodeBudget DecodeBudget::forMemory(qint64 physicalMemory)
{
    // Half the physical memory, held between Floor and Ceiling; a reading of 0 gives Floor.
    return DecodeBudget(std::clamp(physicalMemory / 2, Floor, Ceiling));
}

DecodeBudget DecodeBudget::forThisMachine()
{
    return forMemory(physicalMemoryBytes());
}

int DecodeBudget::megabytes() const
{
    // Rounds up to whole megabytes, capped at INT_MAX.
    return int(std::min<qint64>((m_bytes + MB - 1) / MB, INT_MAX));
}

qint64 DecodeBudget::readBytes(QSize full, QSize target)
{
    if (full.isEmpty())
        return 0;
    const qint64 d = scaleDenominator(full, target);
    // Each side is divided by d, rounding up. 4000×3000 at d = 4 is 1000×750, or 3,000,000 bytes.
    return pixelBytes((full.width() + d - 1) / d, (full.height() + d - 1) / d);
}

QSize DecodeBudget::fit(QSize full, QSize wanted) const
{
    if (full.isEmpty() || wanted.isEmpty())
        return QSize();
    if (allows(full, wanted))
        return wanted;
    // Tries ever coarser decodes. A wanted size too large for full/d is scaled down into it,
    // keeping its aspect, to no less than 1×1, and each candidate is passed to allows.
    for (int d : {2, 4, 8}) {
        // A decode at 1/d needs a target no larger than full / d.
        const QSize most(std::max(1, full.width() / d), std::max(1, full.height() / d));
        const QSize size = wanted.boundedTo(most) == wanted
                               ? wanted
                               : wanted.scaled(most, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        if (allows(full, size))
            return size;
    }
    // No scale fits: an invalid QSize.
    return QSize();
}

qint64 physicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // If sysconf fails, the result is 0, which forMemory turns into Floor.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return qint64(pages) * pageSize;
}

} // namespace lumetra
