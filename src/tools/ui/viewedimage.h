#pragma once
#include "platform/ui/jpegloader.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace lumetra {

// The image the viewer shows and the print preview prints (viewJpeg): its
// file, its upright size, and a picture decoded no larger than it has been
// needed so far. A 100-megapixel photo shown at 25 % is decoded at a quarter
// of its size; the whole image is read only when a draw needs it (a zoom past
// what was decoded, or a print).
class ViewedImage {
public:
    ViewedImage();

    // Reads a JPEG file's header: size() is known, the picture not yet
    // decoded. On failure the image is empty and errorString() says why.
    bool open(const QString &path);
    // Makes the picture fit for drawing at `shown` without losing detail,
    // decoding the file (again, larger) when needed. False when that decode
    // failed: a picture decoded before stays, and an image never decoded is
    // empty afterwards.
    bool prepare(QSize shown);
    // A picture for drawing at `target` (a print): the one at hand when it is
    // large enough, else a fresh decode. Null on failure (errorString()).
    QImage pictureFor(QSize target);

    bool isNull() const { return m_picture.isNull(); }
    // The upright size of the image in the file.
    QSize size() const { return m_size; }
    const QImage &picture() const { return m_picture; }
    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

    // The largest decode allowed, in bytes (half the machine's memory).
    qint64 decodeLimit() const { return m_limit; }
    void setDecodeLimit(qint64 bytes);

private:
    QImage decode(QSize size);

    JpegLoader m_loader;
    QString m_path;
    QSize m_size;
    QImage m_picture;
    QString m_error;
    qint64 m_limit = 0;
};

} // namespace lumetra
