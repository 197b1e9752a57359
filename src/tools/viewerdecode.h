#pragma once
#include <QSize>
#include <QtGlobal>

namespace lumetra {

// Bytes of a decoded picture of this size (32 bits a pixel, as Qt decodes JPEG).
qint64 decodedBytes(QSize size);

// The size to decode an image of `image` pixels at, so that it can be drawn at
// `target`: the target itself when it is smaller than the image (the decoder
// scales on the way, so a large photo shown small is never decoded whole),
// else the whole image. When that would take more than maxBytes, the largest
// size of the same proportions within maxBytes, so a photo too large for
// memory still shows, less sharp. Empty for an image without pixels.
QSize decodeSizeFor(QSize image, QSize target, qint64 maxBytes);

// True when a picture decoded at `decoded` cannot serve a draw that wants
// `wanted` without losing detail, so the file must be decoded again.
bool needsDecode(QSize decoded, QSize wanted);

// The largest decode the program allows, in bytes: half the machine's memory,
// and never less than Qt's own default of 128 MB.
qint64 decodeLimitBytes(qint64 physicalMemory);
// The same as the megabytes a QImageReader's allocation limit takes.
int decodeLimitMegabytes(qint64 physicalMemory);

// The machine's physical memory in bytes; 0 when it cannot be read.
qint64 physicalMemoryBytes();

} // namespace lumetra
