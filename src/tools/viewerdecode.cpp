// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/viewerdecode.h"

namespace lumetra {

qint64 decodedBytes(QSize size)
{
    if (size.isEmpty())
        return 0;
    // Four bytes a pixel. Multiplying in qint64 keeps large photos from overflowing int: 50000 x
    // 50000 gives 10^10 bytes.
    return qint64(size.width()) * size.height() * 4;
}

QSize decodeSizeFor(QSize image, QSize target, const DecodeBudget &budget)
{
    if (image.isEmpty())
        return QSize();
    QSize wanted = image;
    // Both sides must be smaller. A 4000 x 3000 image drawn at 1000 x 750 wants 1000 x 750, while
    // a 5000 x 2000 target wants the whole image. expandedTo keeps a zero target at 1 x 1 or more.
    if (target.width() < image.width() && target.height() < image.height())
        wanted = target.expandedTo(QSize(1, 1));
    return budget.fit(image, wanted);
}

bool needsDecode(QSize decoded, QSize wanted)
{
    if (decoded.isEmpty())
        return true;
    // One side short is enough to need a new decode.
    return decoded.width() < wanted.width() || decoded.height() < wanted.height();
}

} // namespace lumetra
