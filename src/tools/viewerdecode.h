// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/decodebudget.h"

#include <QSize>
#include <QtGlobal>

namespace lumetra {

// Bytes of a decoded picture of this size (32 bits a pixel, as Qt decodes JPEG).
qint64 decodedBytes(QSize size);

// The size to decode an image of `image` pixels at, so that it can be drawn at
// `target`: the target itself when it is smaller than the image (the decoder
// scales on the way, so a large photo shown small is never decoded whole),
// else the whole image. When that decode would take more than the budget,
// the largest size of the same proportions that a reduced decode within it
// gives, so a photo too large for memory still shows, less sharp. Empty for
// an image without pixels, or one too large to decode even at an eighth.
QSize decodeSizeFor(QSize image, QSize target, const DecodeBudget &budget);

// True when a picture decoded at `decoded` cannot serve a draw that wants
// `wanted` without losing detail, so the file must be decoded again.
bool needsDecode(QSize decoded, QSize wanted);

} // namespace lumetra
