// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/filepart.h"

#include <QString>

class QIODevice;

namespace lumetra {

// What the bytes of a file say about it as a JPEG image: the cause to name
// when a decoder refuses it ("Unknown error" tells a person nothing), and
// whether an image that decoded is whole. The check walks the markers and
// segments of the stream up to its end-of-image marker, without decoding.
enum class JpegDefect {
    None,         // a whole JPEG stream
    Missing,      // no such file
    Unreadable,   // the file could not be opened or read
    Empty,        // zero bytes
    NotJpeg,      // does not start as a JPEG image does
    HeaderEndsEarly, // ends before the image data starts: nothing to show
    DataEndsEarly,   // ends inside the image data: its top part can be shown
    Damaged,      // a segment that cannot be (a length below 2, no frame)
};

struct JpegCheck {
    JpegDefect defect = JpegDefect::None;
    QString systemError; // why a file could not be read (Unreadable)
};

// Checks a stream read from its current position to its end.
JpegDefect checkJpegStream(QIODevice &in);
// Checks the file at `path`.
JpegCheck checkJpegFile(const QString &path);
// Checks the image whose bytes are the part (a whole file, or a slide where
// it lies in a show).
JpegCheck checkJpegFile(const FilePart &part);

// The cause in words, to follow "Cannot load the image X.jpg: ": "the file
// is empty", "not a JPEG image", "the image data ends early", ... Empty for
// JpegDefect::None.
QString jpegDefectText(const JpegCheck &check);

} // namespace lumetra
