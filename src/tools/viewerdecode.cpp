#include "tools/viewerdecode.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unistd.h>

namespace lumetra {

namespace {
constexpr qint64 QtDefaultLimit = 128ll * 1024 * 1024;
constexpr qint64 MB = 1024 * 1024;
} // namespace

qint64 decodedBytes(QSize size)
{
    if (size.isEmpty())
        return 0;
    return qint64(size.width()) * size.height() * 4;
}

QSize decodeSizeFor(QSize image, QSize target, qint64 maxBytes)
{
    if (image.isEmpty())
        return QSize();
    QSize wanted = image;
    if (target.width() < image.width() && target.height() < image.height())
        wanted = target.expandedTo(QSize(1, 1));
    const qint64 bytes = decodedBytes(wanted);
    if (maxBytes > 0 && bytes > maxBytes) {
        const double shrink = std::sqrt(double(maxBytes) / double(bytes));
        wanted = QSize(std::max(1, int(wanted.width() * shrink)),
                       std::max(1, int(wanted.height() * shrink)));
    }
    return wanted;
}

bool needsDecode(QSize decoded, QSize wanted)
{
    if (decoded.isEmpty())
        return true;
    return decoded.width() < wanted.width() || decoded.height() < wanted.height();
}

qint64 decodeLimitBytes(qint64 physicalMemory)
{
    return std::max(QtDefaultLimit, physicalMemory / 2);
}

int decodeLimitMegabytes(qint64 physicalMemory)
{
    return int(std::min<qint64>(decodeLimitBytes(physicalMemory) / MB, INT_MAX));
}

qint64 physicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return qint64(pages) * pageSize;
}

} // namespace lumetra
