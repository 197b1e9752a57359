// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/thumbnailrules.h"

#include <QImage>
#include <QMap>
#include <QString>

namespace lumetra {

// Reads and writes PNG files of the desktop's shared thumbnail cache, by the
// rules of common/thumbnailrules.h. What it reads is treated as foreign: a
// file that is not a regular file, too large, not a PNG, damaged, of the wrong
// size or with keys that do not match is ignored. Only folders of the cache
// that are the user's own, writable by nobody else and no links are read or
// written (see cacheFolderTrust); the log says once why one is not. Writes go to a temporary
// file in the same folder, renamed over the target when complete; files are
// the user's alone (0600), and folders it creates too (0700). Holds no state
// beyond its root and the program's cache folder: any thread may use it.
class ThumbnailStore {
public:
    // A store without the program's cache folder serves nothing (see
    // thumbnailAllowed): the owner that knows the folder gives it.
    explicit ThumbnailStore(const QString &root = thumbnailRoot(),
                            const QString &programCache = QString());

    const QString &root() const { return m_root; }
    // Whether the file may have thumbnails here: not under the root, the
    // program's cache folder or any of `keepOut` (the open show's working
    // folder).
    bool allows(const QString &path, const QStringList &keepOut = {}) const
    {
        return thumbnailAllowed(path, m_root, m_programCache, keepOut);
    }

    // A thumbnail of the picture (`natural` pixels, upright) that holds for
    // the subject and can be drawn at `shown`: the smallest such in the cache,
    // or a null image.
    QImage find(const ThumbnailSubject &subject, const QSize &natural, const QSize &shown) const;
    // Writes the thumbnail into the folder; false when it could not.
    bool save(ThumbnailBucket bucket, const ThumbnailSubject &subject, const QImage &thumbnail,
              const QSize &natural) const;

    // Whether this program recorded the file (as it is now) as unreadable.
    bool hasFailure(const ThumbnailSubject &subject) const;
    // Records the file as unreadable: a 1 x 1 PNG with the subject's keys.
    bool saveFailure(const ThumbnailSubject &subject) const;

    // Reads a PNG of at most maxBytes bytes and maxSide pixels a side, with
    // its text keys; a null image for anything else.
    static QImage readPng(const QString &file, qint64 maxBytes, int maxSide,
                          QMap<QString, QString> *keys);

private:
    // Whether the folder (the root or one below it) and every folder from
    // the root down to it may be used (cacheFolderTrust); with `create`,
    // missing ones are made first. A folder not used is named in the log,
    // once.
    bool usable(const QString &folder, bool create) const;
    bool write(const QString &target, const QImage &image,
               const QList<std::pair<QByteArray, QByteArray>> &keys) const;

    QString m_root;
    QString m_programCache;
};

// The image's pixels without the text keys a decoder attached to it (a PNG's
// text chunks, a JPEG's comments): what is held for long keeps no text.
QImage imageWithoutText(const QImage &image);

} // namespace lumetra
