// SPDX-License-Identifier: GPL-3.0-or-later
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
// what was decoded). Every decode stays within the decode budget: a photo
// too large for it is shown from a reduced decode, less sharp.
class ViewedImage {
public:
    explicit ViewedImage(DecodeBudget budget = JpegLoader::currentDecodeBudget());

    // Reads a JPEG file's header: size() is known, the picture not yet
    // decoded. On failure the image is empty and errorString() names the
    // cause ("the file is empty", "not a JPEG image", ...).
    bool open(const QString &path);
    // Makes the picture fit for drawing at `shown` without losing detail,
    // decoding the file (again, larger) when needed. False when that decode
    // failed: a picture decoded before stays, and an image never decoded is
    // empty afterwards.
    bool prepare(QSize shown);
    // A picture for drawing at `target` pixels (a print): never larger than
    // the target, nor than the image; from the picture at hand when it has
    // the detail, else from a fresh decode. Null on failure (errorString()).
    QImage pictureFor(QSize target);

    bool isNull() const { return m_picture.isNull(); }
    // The file ends inside its image data: what was read shows, the rest of
    // the picture is filled in by the decoder.
    bool isIncomplete() const { return m_incomplete; }
    // The upright size of the image in the file.
    QSize size() const { return m_size; }
    const QImage &picture() const { return m_picture; }
    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

    const DecodeBudget &budget() const { return m_loader.budget(); }

private:
    QImage decode(QSize size);

    JpegLoader m_loader;
    QString m_path;
    QSize m_size;
    QImage m_picture;
    QString m_error;
    bool m_incomplete = false;
};

} // namespace lumetra
