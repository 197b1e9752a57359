// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/captionbytes.h"

namespace lumetra {

int captionBytes(const QString &caption)
{
    int bytes = 0;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const char16_t c = caption.at(i).unicode();
        // A high half followed by a low half is one character of four bytes, and the low half is
        // skipped so it is not counted twice.
        if (QChar::isHighSurrogate(c) && i + 1 < caption.size() && caption.at(i + 1).isLowSurrogate()) {
            bytes += 4;
            ++i;
        } else if (QChar::isSurrogate(c)) {
            bytes += 4;
        } else {
            // For example, U+00E9 counts 2 bytes and U+4E2D counts 3.
            bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
    }
    return bytes;
}

} // namespace lumetra
