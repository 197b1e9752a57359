// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/thumbnailstore.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMutex>
#include <QSet>
#include <QTemporaryFile>

#include <cstdio>
#include <cstring>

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

// Says once a run, for each folder, why the cache does not use it.
void reportUntrusted(const QString &folder, CacheFolderTrust trust)
{
    static QMutex mutex;
    static QSet<QString> reported;
    const QMutexLocker lock(&mutex);
    if (reported.contains(folder))
        return;
    reported.insert(folder);
    qWarning("lumetra: the thumbnail cache is not used in %s: %s", qPrintable(folder),
             qPrintable(cacheFolderTrustText(trust)));
}

} // namespace

bool ThumbnailStore::usable(const QString &folder, bool create) const
{
    // The root, then each folder below it on the way to `folder`: each must
    // be the user's own, writable by nobody else, and no link. Folders that
    // are missing are made for the user alone when something is to be
    // written; the folders above the root are the user's cache folder and
    // are taken as they are.
    QStringList levels{m_root};
    const QString below = QDir(m_root).relativeFilePath(folder);
    if (below.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(below))
        return false;
    if (!below.isEmpty() && below != QLatin1String(".")) {
        for (const QString &part : below.split(QLatin1Char('/'), Qt::SkipEmptyParts))
            levels << levels.last() + QLatin1Char('/') + part;
    }
    for (const QString &level : std::as_const(levels)) {
        CacheFolderTrust trust = cacheFolderTrust(level);
        if (trust == CacheFolderTrust::Missing) {
            if (!create)
                return false;
            if (level == m_root)
                makeFolder(QFileInfo(m_root).absolutePath());
            QDir().mkdir(level, OwnerOnlyFolder);
            trust = cacheFolderTrust(level);
        }
        if (trust != CacheFolderTrust::Trusted) {
            if (trust != CacheFolderTrust::Missing)
                reportUntrusted(level, trust);
            return false;
        }
    }
    return true;
}

QImage imageWithoutText(const QImage &image)
{
    if (image.textKeys().isEmpty())
        return image;
    // QImage keeps a key whose value is set empty, and every copy, scaled or
    // converted, takes the text along: only a fresh image of the same pixels
    // is free of it.
    QImage bare(image.size(), image.format());
    if (bare.isNull())
        return QImage();
    bare.setColorTable(image.colorTable());
    bare.setColorSpace(image.colorSpace());
    bare.setDevicePixelRatio(image.devicePixelRatio());
    bare.setDotsPerMeterX(image.dotsPerMeterX());
    bare.setDotsPerMeterY(image.dotsPerMeterY());
    const size_t line = size_t(qMin(bare.bytesPerLine(), image.bytesPerLine()));
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(bare.scanLine(y), image.constScanLine(y), line);
    return bare;
}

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
    // The chunks are walked first: what a chunk declares is allocated by the
    // decoder, and compressed text is inflated whole.
    if (checkPngChunks(bytes) != PngDefect::None)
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
    // The picture is held (as a preview, for stepping back) long after its
    // keys were checked: it keeps none of the file's text.
    return imageWithoutText(image);
}

QImage ThumbnailStore::find(const ThumbnailSubject &subject, const QSize &natural,
                            const QSize &shown) const
{
    for (const ThumbnailBucket bucket : thumbnailCandidates(shown)) {
        if (!usable(m_root + QLatin1Char('/') + thumbnailFolderName(bucket), false))
            continue;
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
    if (!usable(folder, true))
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
    // The picture's own text (a JPEG's comments) stays out: the keys are all.
    return write(thumbnailPath(m_root, bucket, subject.uri), imageWithoutText(rgb),
                 thumbnailKeys(subject, natural));
}

bool ThumbnailStore::hasFailure(const ThumbnailSubject &subject) const
{
    if (!usable(thumbnailFailFolder(m_root), false))
        return false;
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
