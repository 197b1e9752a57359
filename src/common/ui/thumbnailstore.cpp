// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/thumbnailstore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryFile>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumetra {

namespace {

constexpr QFile::Permissions OwnerOnlyFolder =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Creates the folder and any missing folder above it, each for the user alone.
bool makeFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent == folder || !makeFolder(parent))
        return false;
    return QDir().mkdir(folder, OwnerOnlyFolder) || QFileInfo(folder).isDir();
}

} // namespace

ThumbnailStore::ThumbnailStore(const QString &root, const QString &programCache)
    : m_root(root)
    , m_programCache(programCache)
{
}

QImage ThumbnailStore::readPng(const QString &file, qint64 maxBytes, int maxSide,
                               QMap<QString, QString> *keys)
{
    // No link is followed and nothing but a regular file is read: opening a
    // FIFO or a device planted in the cache must not block or flood us.
    const int fd = ::open(QFile::encodeName(file).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QImage();
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 8 || st.st_size > maxBytes) {
        ::close(fd);
        return QImage();
    }
    QFile in;
    if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QImage();
    }
    QByteArray bytes = in.read(maxBytes + 1);
    in.close();
    if (bytes.size() > maxBytes)
        return QImage();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoTransform(false);
    // The header alone first: nothing is decoded beyond the bound.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() < 1 || size.height() < 1 || size.width() > maxSide
        || size.height() > maxSide)
        return QImage();
    QImage image;
    if (!reader.read(&image) || image.size() != size)
        return QImage();
    if (keys) {
        keys->clear();
        for (const QString &key : image.textKeys())
            keys->insert(key, image.text(key));
    }
    return image;
}

QImage ThumbnailStore::find(const ThumbnailSubject &subject, const QSize &natural,
                            const QSize &shown) const
{
    for (const ThumbnailBucket bucket : thumbnailCandidates(shown)) {
        QMap<QString, QString> keys;
        const QImage image = readPng(thumbnailPath(m_root, bucket, subject.uri),
                                     thumbnailMaxBytes(bucket), thumbnailPixels(bucket), &keys);
        if (image.isNull())
            continue;
        if (thumbnailUsable(image.size(), bucket, natural, shown)
            && thumbnailKeysMatch(keys, subject, natural))
            return image;
    }
    return QImage();
}

bool ThumbnailStore::write(const QString &target, const QImage &image,
                           const QList<std::pair<QByteArray, QByteArray>> &keys) const
{
    const QString folder = QFileInfo(target).absolutePath();
    if (!makeFolder(folder))
        return false;
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(image))
            return false;
    }
    // Qt would compress long values into zTXt chunks; the keys go in as
    // plain tEXt, where every reader of the cache looks.
    png = pngWithTextChunks(png, keys);
    if (png.isEmpty())
        return false;
    // Complete in a temporary file of the same folder (created 0600), then
    // renamed over the target: a reader never sees half a thumbnail.
    QTemporaryFile temp(target + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return false;
    temp.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (temp.write(png) != png.size() || !temp.flush())
        return false;
    if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                    QFile::encodeName(target).constData())
        != 0)
        return false;
    temp.setAutoRemove(false);
    return true;
}

bool ThumbnailStore::save(ThumbnailBucket bucket, const ThumbnailSubject &subject,
                          const QImage &thumbnail, const QSize &natural) const
{
    if (thumbnail.isNull() || thumbnail.width() > thumbnailPixels(bucket)
        || thumbnail.height() > thumbnailPixels(bucket))
        return false;
    const QImage rgb = thumbnail.hasAlphaChannel() ? thumbnail.convertToFormat(QImage::Format_ARGB32)
                                                   : thumbnail.convertToFormat(QImage::Format_RGB32);
    return write(thumbnailPath(m_root, bucket, subject.uri), rgb, thumbnailKeys(subject, natural));
}

bool ThumbnailStore::hasFailure(const ThumbnailSubject &subject) const
{
    QMap<QString, QString> keys;
    const QImage mark = readPng(thumbnailFailFolder(m_root) + QLatin1Char('/')
                                    + thumbnailFileName(subject.uri),
                                64 * 1024, 16, &keys);
    return !mark.isNull() && thumbnailKeysMatch(keys, subject);
}

bool ThumbnailStore::saveFailure(const ThumbnailSubject &subject) const
{
    QImage mark(1, 1, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    return write(thumbnailFailFolder(m_root) + QLatin1Char('/') + thumbnailFileName(subject.uri),
                 mark, thumbnailKeys(subject));
}

} // namespace lumetra
