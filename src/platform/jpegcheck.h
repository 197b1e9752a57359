// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/filepart.h"

#include <QList>
#include <QPair>
#include <QSize>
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

// What libjpeg needs beyond the picture it returns, read from the frame and
// scan headers without decoding. A progressive frame, and a sequential one
// whose first scan does not hold every component, is decoded through
// coefficient buffers of the whole image at full size, whatever the scale of
// the output: two bytes for each of the 64 coefficients of every block of
// every component. Each of its scans is one more pass over those blocks, and
// a scan can cover millions of blocks in a few bytes.
struct JpegDecodeCost {
    bool frame = false;          // a frame header was found
    bool progressive = false;
    QSize stored;                // the frame's size as stored (not turned upright)
    int components = 0;
    qint64 scans = 0;            // start-of-scan headers (counted to the end only where the buffers are needed)
    qint64 coefficientBytes = 0; // the whole-image coefficient buffers; 0 where none are needed
};
// The most scans the program decodes in one frame. libjpeg's own progression
// for a colour picture has 10 and encoders that tune it stay near that; a file
// with hundreds costs that many passes over the whole picture.
constexpr qint64 JpegMostScans = 100;

// Walks the stream from its current position. The walk stops early where the
// rest does not change the answer: after the first scan of a sequential frame
// that holds every component, and past JpegMostScans scans.
JpegDecodeCost jpegDecodeCost(QIODevice &in);
JpegDecodeCost jpegDecodeCostOfFile(const QString &path);
JpegDecodeCost jpegDecodeCostOfFile(const FilePart &part);
// libjpeg's coefficient buffers for a frame of `stored` pixels whose
// components have the sampling factors given (horizontal, vertical; 1 to 4).
qint64 jpegCoefficientBytes(QSize stored, const QList<QPair<int, int>> &sampling);

// The cause in words, to follow "Cannot load the image X.jpg: ": "the file
// is empty", "not a JPEG image", "the image data ends early", ... Empty for
// JpegDefect::None.
QString jpegDefectText(const JpegCheck &check);

} // namespace lumetra
