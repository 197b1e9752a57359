// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the JPEG marker walks: the check of a file's
// wholeness and the cost of its decode, which decides before any decoding
// whether the decode fits the budget. Beside memory errors it checks their
// promises: the walk stops past the most scans, the coefficients are those of
// the frame it names (none without one), and a stream that is not a JPEG
// stream costs nothing.
#include "platform/jpegcheck.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace lumetra;

namespace {

[[noreturn]] void broken(const char *what)
{
    fprintf(stderr, "marker walk promise broken: %s\n", what);
    abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer first(&bytes);
    first.open(QIODevice::ReadOnly);
    const JpegDefect defect = checkJpegStream(first);
    QBuffer second(&bytes);
    second.open(QIODevice::ReadOnly);
    const JpegDecodeCost cost = jpegDecodeCost(second);

    if (cost.scans < 0 || cost.scans > JpegMostScans + 1)
        broken("the scans were counted past the most");
    if (cost.coefficientBytes < 0)
        broken("a negative cost");
    if (!cost.frame && (cost.coefficientBytes != 0 || cost.progressive || cost.components != 0))
        broken("a cost without a frame");
    if (cost.frame) {
        if (cost.stored.width() < 0 || cost.stored.height() < 0 || cost.stored.width() > 65535
            || cost.stored.height() > 65535 || cost.components < 0 || cost.components > 255)
            broken("a frame of sizes no header can hold");
        // No frame's coefficients exceed those of its size with every
        // component at full resolution, its blocks rounded up to a multiple
        // of a sampling factor (at most 4: three blocks more a side).
        const qint64 blocksWide = (qint64(cost.stored.width()) + 7) / 8 + 3;
        const qint64 blocksHigh = (qint64(cost.stored.height()) + 7) / 8 + 3;
        if (cost.coefficientBytes > blocksWide * blocksHigh * 128 * cost.components)
            broken("more coefficients than the frame has blocks");
    }
    if ((defect == JpegDefect::Empty || size < 2) && (cost.frame || cost.scans))
        broken("an empty stream has a frame");
    if (cost.scans > 0 && !cost.frame && cost.coefficientBytes)
        broken("scans without a frame cost coefficients");
    return 0;
}
