// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/filestamp.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace lumetra {

// The rules of the desktop's shared thumbnail cache ($XDG_CACHE_HOME/thumbnails),
// which file managers and photo programs read and write too. A thumbnail is a
// PNG named by the MD5 of the file's URI, in a folder per size, carrying the
// file's URI and modification time in text keys; it holds only while those
// keys match the file. The PNG itself is read and written elsewhere; these are
// the names, the checks and the choices.

enum class ThumbnailBucket { Normal, Large, XLarge, XXLarge };

// The folder's name ("normal", "large", "x-large", "xx-large") and the largest
// side of a thumbnail in it (128, 256, 512, 1024).
QString thumbnailFolderName(ThumbnailBucket bucket);
int thumbnailPixels(ThumbnailBucket bucket);

// $XDG_CACHE_HOME/thumbnails (normally ~/.cache/thumbnails).
QString thumbnailRoot();

// The CRC-32 of PNG chunks (and zlib): the reader checks it, the writer and the
// tests write it.
quint32 crc32(const QByteArray &bytes);

// The file's URI as the cache names it: "file://" and the absolute, cleaned
// path, percent-encoded (RFC 3986).
QByteArray thumbnailUri(const QString &path);
// The MD5 of the URI in lower-case hex, and ".png".
QString thumbnailFileName(const QByteArray &uri);
// root/<folder>/<md5>.png
QString thumbnailPath(const QString &root, ThumbnailBucket bucket, const QByteArray &uri);
// root/fail/<program>-<version>: where this program records files it could
// not read, so that it does not try them again until they change.
QString thumbnailFailFolder(const QString &root);

// What a thumbnail stands for: the file's URI, modification time in whole
// seconds, and size in bytes.
struct ThumbnailSubject {
    QByteArray uri;
    qint64 mtime = 0;
    qint64 size = -1;
};
// The subject of an existing file as stamped; nothing for a missing one.
std::optional<ThumbnailSubject> thumbnailSubject(const QString &path, const FileStamp &stamp);

// The text keys a thumbnail of the subject carries, in the order written:
// Thumb::URI, Thumb::MTime, Thumb::Size, Thumb::Mimetype, Software, and for a
// real thumbnail (not a failure entry) Thumb::Image::Width and ::Height, the
// upright picture's size.
QList<std::pair<QByteArray, QByteArray>> thumbnailKeys(const ThumbnailSubject &subject,
                                                       const QSize &natural = QSize());

// Whether the keys read from a PNG in the cache stand for this subject: the
// URI equal, Thumb::MTime a whole number equal to the file's, Thumb::Size
// (where present) equal to its size, Thumb::Image::Width and ::Height (where
// present) equal to the picture's size either way round. A missing or
// malformed required key fails.
bool thumbnailKeysMatch(const QMap<QString, QString> &keys, const ThumbnailSubject &subject,
                        const QSize &natural = QSize());

// The folders worth looking in for a picture shown at `shown`: smallest first,
// only those whose thumbnails can be that large.
QList<ThumbnailBucket> thumbnailCandidates(const QSize &shown);
// The size a thumbnail in the folder has, for a picture of `natural` pixels:
// the larger side brought to the folder's size, the other in proportion
// (rounded, at least 1); a picture no larger than that keeps its size.
QSize thumbnailSize(const QSize &natural, ThumbnailBucket bucket);
// Whether a thumbnail of `thumb` pixels found in the folder may stand in for a
// picture of `natural` pixels drawn at `shown`: it fits the folder, it is no
// larger than the picture, its proportions are the picture's (upright, within
// rounding) and it is at least as large as what is drawn from it.
bool thumbnailUsable(const QSize &thumb, ThumbnailBucket bucket, const QSize &natural,
                     const QSize &shown);
// The folder to write a thumbnail to after decoding a picture shown at
// `shown`: the smallest that serves the preview. Nothing when the picture is
// no larger than such a thumbnail would be (decoding it costs as little).
std::optional<ThumbnailBucket> thumbnailBucketToWrite(const QSize &natural, const QSize &shown);
// The most bytes a PNG in the folder may have before it is read at all.
qint64 thumbnailMaxBytes(ThumbnailBucket bucket);

// Whether thumbnails may be made for (and looked up for) the file: never for
// files under the thumbnail root, nor under this program's cache folder
// `programCache` (the working folders of open shows live there), nor under any
// of `keepOut`. Never at all while the program's cache folder is not known.
bool thumbnailAllowed(const QString &path, const QString &root, const QString &programCache,
                      const QStringList &keepOut = {});

// Whether a folder of the cache (the root, a size's folder, the folder of
// failures) may be used: a real folder, not a symbolic link, owned by `owner`
// (the user running the program) and writable by nobody else. Thumbnails in a
// folder that others may write can be forged, and a link leads reads and
// writes anywhere.
enum class CacheFolderTrust { Trusted, Missing, Link, NotFolder, NotOwn, OpenToOthers };
CacheFolderTrust cacheFolderTrust(const QString &folder, uint owner);
CacheFolderTrust cacheFolderTrust(const QString &folder);
// Why the folder is not used, for the log: "it is a symbolic link", ...;
// empty for Trusted and Missing.
QString cacheFolderTrustText(CacheFolderTrust trust);

// A PNG with tEXt chunks for the keys inserted after its header chunk. Empty
// when `png` is not a PNG or a key or value cannot go into a tEXt chunk
// (keyword of 1 to 79 Latin-1 bytes, value without NUL).
QByteArray pngWithTextChunks(const QByteArray &png,
                             const QList<std::pair<QByteArray, QByteArray>> &keys);

// What a walk over the chunks of a PNG from the cache finds before any
// decoder sees it. libpng allocates what a chunk declares and inflates
// compressed text whole, so a small file can ask for gigabytes: such a file is
// refused here, by its chunk headers alone.
enum class PngDefect {
    None,
    NotPng,          // no PNG signature, or no header chunk first
    ChunkPastEnd,    // a chunk declares more bytes than the file holds, or the file ends without IEND
    TooManyTexts,    // more text chunks than a thumbnail carries
    CompressedTooLarge, // more compressed text or profile than a thumbnail's keys need
};
// Text chunks (tEXt, zTXt, iTXt) a PNG of the cache may carry: the standard's
// keys and a few of the program's that wrote it.
constexpr int PngMostTextChunks = 32;
// The compressed bytes (zTXt, compressed iTXt, iCCP) a PNG of the cache may
// carry in all. Programs of the desktop compress long keys such as the URI;
// inflated, these bytes can grow at most about 1032-fold (zlib's limit), so
// the text a decoder makes of them stays below 9 MB.
constexpr qint64 PngMostCompressedBytes = 8 * 1024;
PngDefect checkPngChunks(const QByteArray &png);

} // namespace lumetra
