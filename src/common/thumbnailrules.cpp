// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/thumbnailrules.h"

#include "common/programversion.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <array>

#include <sys/stat.h>
#include <unistd.h>

namespace lumetra {

namespace {

// Smallest to largest; thumbnailCandidates keeps this order, so its first entry is always the
// smallest that serves.
constexpr std::array<ThumbnailBucket, 4> AllBuckets{ThumbnailBucket::Normal, ThumbnailBucket::Large,
                                                    ThumbnailBucket::XLarge, ThumbnailBucket::XXLarge};

// A whole number as the keys carry it: decimal digits, an optional minus sign,
// nothing else (no blanks, no fraction, no exponent).
std::optional<qint64> wholeNumber(const QString &text)
{
    // Twenty characters hold a minus sign and the 19 digits of the largest qint64; longer text
    // could only overflow.
    if (text.isEmpty() || text.size() > 20)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // QChar::isDigit also accepts digits of other scripts, hence the ASCII test; a lone "-"
        // fails because the sign needs a digit after it.
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && c == QLatin1Char('-') && text.size() > 1))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    // toLongLong still fails a 19-digit value past qint64's range, such as 9999999999999999999.
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// The folder and its canonical form (when it exists), each with a trailing
// slash, for prefix tests that a symbolic link on the way does not defeat.
QStringList folderForms(const QString &folder)
{
    QStringList forms;
    if (folder.isEmpty())
        return forms;
    // The trailing slash keeps "/a/b/" from matching a file in "/a/bc".
    forms << QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + QLatin1Char('/');
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath is empty for a folder that does not exist; then only the absolute form is
    // tested, and an empty folder gives no forms at all.
    if (!canonical.isEmpty())
        forms << QDir::cleanPath(canonical) + QLatin1Char('/');
    return forms;
}


quint32 readBigEndian(const QByteArray &bytes, qsizetype at)
{
    return (quint32(quint8(bytes[at])) << 24) | (quint32(quint8(bytes[at + 1])) << 16)
        | (quint32(quint8(bytes[at + 2])) << 8) | quint32(quint8(bytes[at + 3]));
}

void appendBigEndian(QByteArray &out, quint32 v)
{
    // Most significant byte first, the byte order of PNG lengths and CRCs.
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

} // namespace

quint32 crc32(const QByteArray &bytes)
{
    // Built once, on the first call: each of the 256 byte values run through eight shift-and-xor
    // steps.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // The register starts with all bits set and is inverted at the end; each byte indexes the
    // table with the register's low byte.
    quint32 c = 0xFFFFFFFFu;
    for (const char b : bytes)
        c = table[(c ^ quint8(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QString thumbnailFolderName(ThumbnailBucket bucket)
{
    switch (bucket) {
    case ThumbnailBucket::Normal:
        return QStringLiteral("normal");
    case ThumbnailBucket::Large:
        return QStringLiteral("large");
    case ThumbnailBucket::XLarge:
        return QStringLiteral("x-large");
    case ThumbnailBucket::XXLarge:
        return QStringLiteral("xx-large");
    }
    return QString();
}

int thumbnailPixels(ThumbnailBucket bucket)
{
    switch (bucket) {
    case ThumbnailBucket::Normal:
        return 128;
    case ThumbnailBucket::Large:
        return 256;
    case ThumbnailBucket::XLarge:
        return 512;
    case ThumbnailBucket::XXLarge:
        return 1024;
    }
    return 0;
}

QString thumbnailRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/thumbnails");
}

QByteArray thumbnailUri(const QString &path)
{
    // A relative path is made absolute against the current folder and cleaned of "." and "..", so
    // two spellings of one file give one URI and one thumbnail name.
    return QUrl::fromLocalFile(QDir::cleanPath(QFileInfo(path).absoluteFilePath())).toEncoded();
}

QString thumbnailFileName(const QByteArray &uri)
{
    // toHex writes lower-case digits, 32 of them before ".png".
    return QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex())
        + QStringLiteral(".png");
}

QString thumbnailPath(const QString &root, ThumbnailBucket bucket, const QByteArray &uri)
{
    return root + QLatin1Char('/') + thumbnailFolderName(bucket) + QLatin1Char('/')
        + thumbnailFileName(uri);
}

QString thumbnailFailFolder(const QString &root)
{
    // The folder carries the version, so a new version starts with no recorded failures and tries
    // every file again.
    return root + QStringLiteral("/fail/lumetra-") + programVersion();
}

std::optional<ThumbnailSubject> thumbnailSubject(const QString &path, const FileStamp &stamp)
{
    if (!stamp.exists)
        return std::nullopt;
    ThumbnailSubject s;
    s.uri = thumbnailUri(path);
    // The file system's own whole seconds (st_mtime).
    s.mtime = stamp.modifiedSeconds;
    s.size = stamp.size;
    return s;
}

QList<std::pair<QByteArray, QByteArray>> thumbnailKeys(const ThumbnailSubject &subject,
                                                       const QSize &natural)
{
    QList<std::pair<QByteArray, QByteArray>> keys{
        {"Thumb::URI", subject.uri},
        {"Thumb::MTime", QByteArray::number(subject.mtime)},
        {"Thumb::Size", QByteArray::number(subject.size)},
        {"Thumb::Mimetype", "image/jpeg"},
        {"Software", QByteArray("Lumetra ") + programVersion().toUtf8()},
    };
    // The default QSize() is invalid, so a call without a size leaves out the image keys, as a
    // failure entry needs.
    if (natural.isValid() && !natural.isEmpty()) {
        keys.append({"Thumb::Image::Width", QByteArray::number(natural.width())});
        keys.append({"Thumb::Image::Height", QByteArray::number(natural.height())});
    }
    return keys;
}

bool thumbnailKeysMatch(const QMap<QString, QString> &keys, const ThumbnailSubject &subject,
                        const QSize &natural)
{
    // A missing URI key reads as empty and fails against any non-empty URI.
    if (keys.value(QStringLiteral("Thumb::URI")) != QString::fromLatin1(subject.uri))
        return false;
    // A missing or malformed MTime gives nullopt, which is unequal to every time, so the thumbnail
    // is refused.
    if (wholeNumber(keys.value(QStringLiteral("Thumb::MTime"))) != subject.mtime)
        return false;
    if (keys.contains(QStringLiteral("Thumb::Size"))
        && wholeNumber(keys.value(QStringLiteral("Thumb::Size"))) != subject.size)
        return false;
    const bool hasWidth = keys.contains(QStringLiteral("Thumb::Image::Width"));
    const bool hasHeight = keys.contains(QStringLiteral("Thumb::Image::Height"));
    // With only one of the two keys present, the other reads as empty and fails wholeNumber;
    // without a valid natural size both keys are ignored.
    if (natural.isValid() && (hasWidth || hasHeight)) {
        const std::optional<qint64> w = wholeNumber(keys.value(QStringLiteral("Thumb::Image::Width")));
        const std::optional<qint64> h = wholeNumber(keys.value(QStringLiteral("Thumb::Image::Height")));
        if (!w || !h)
            return false;
        const bool upright = *w == natural.width() && *h == natural.height();
        // Swapped sides also match: for a 4000 x 3000 picture, width 3000 and height 4000 pass.
        const bool stored = *w == natural.height() && *h == natural.width();
        if (!upright && !stored)
            return false;
    }
    return true;
}

QList<ThumbnailBucket> thumbnailCandidates(const QSize &shown)
{
    QList<ThumbnailBucket> out;
    if (!shown.isValid() || shown.isEmpty())
        return out;
    // The longer side decides: 200 x 150 needs 200, so the list is Large, XLarge, XXLarge,
    // Normal's 128 being too small.
    const int needed = qMax(shown.width(), shown.height());
    for (const ThumbnailBucket b : AllBuckets) {
        if (thumbnailPixels(b) >= needed)
            out.append(b);
    }
    return out;
}

QSize thumbnailSize(const QSize &natural, ThumbnailBucket bucket)
{
    const qint64 w = natural.width(), h = natural.height();
    const qint64 n = thumbnailPixels(bucket);
    if (w <= 0 || h <= 0)
        return QSize();
    if (w <= n && h <= n)
        return natural;
    // The larger side becomes n; the other is rounded to the nearest pixel.
    if (w >= h)
        return QSize(int(n), int(qMax<qint64>(1, (h * n * 2 + w) / (w * 2))));
    return QSize(int(qMax<qint64>(1, (w * n * 2 + h) / (h * 2))), int(n));
}

bool thumbnailUsable(const QSize &thumb, ThumbnailBucket bucket, const QSize &natural,
                     const QSize &shown)
{
    const qint64 tw = thumb.width(), th = thumb.height();
    const qint64 w = natural.width(), h = natural.height();
    const int n = thumbnailPixels(bucket);
    if (tw <= 0 || th <= 0 || w <= 0 || h <= 0 || shown.isEmpty())
        return false;
    if (tw > n || th > n || tw > w || th > h)
        return false;
    // Both sides must reach what is drawn, so the preview never enlarges a thumbnail.
    if (tw < shown.width() || th < shown.height())
        return false;
    // Same proportions within the rounding of either side to whole pixels:
    // |tw/th - w/h| small, compared crosswise in integers.
    return qAbs(tw * h - th * w) <= w + h;
}

std::optional<ThumbnailBucket> thumbnailBucketToWrite(const QSize &natural, const QSize &shown)
{
    const QList<ThumbnailBucket> candidates = thumbnailCandidates(shown);
    if (candidates.isEmpty())
        return std::nullopt;
    // Only the smallest candidate counts: 220 x 180 shown at 200 x 150 gets Large (256), which the
    // picture already fits, so nothing is written; 3000 x 2000 gets Large.
    const int n = thumbnailPixels(candidates.first());
    if (natural.width() <= n && natural.height() <= n)
        return std::nullopt;
    return candidates.first();
}

qint64 thumbnailMaxBytes(ThumbnailBucket bucket)
{
    // Four bytes a pixel uncompressed, and room for the text chunks.
    const qint64 n = thumbnailPixels(bucket);
    // Normal allows 128*128*4 + 1 MiB = 1,114,112 bytes.
    return n * n * 4 + (qint64(1) << 20);
}

bool thumbnailAllowed(const QString &path, const QString &root, const QString &programCache,
                      const QStringList &keepOut)
{
    // An empty path, root or program cache refuses the file outright.
    if (path.isEmpty() || root.isEmpty() || programCache.isEmpty())
        return false;
    QStringList folders{root, programCache};
    folders += keepOut;
    const QFileInfo file(path);
    QStringList fileForms{QDir::cleanPath(file.absoluteFilePath())};
    // The folder resolved (links and all), the name as it is.
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    if (!folder.isEmpty())
        fileForms << folder + QLatin1Char('/') + file.fileName();
    for (const QString &folder : folders) {
        for (const QString &prefix : folderForms(folder)) {
            for (const QString &f : fileForms) {
                // Any form of the file under any form of any listed folder refuses it.
                if (f.startsWith(prefix))
                    return false;
            }
        }
    }
    return true;
}

CacheFolderTrust cacheFolderTrust(const QString &folder, uint owner)
{
    struct stat st {};
    // lstat does not follow a final link, so a link reports as Link rather than as its target; any
    // lstat failure, not only a missing path, reads as Missing.
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0)
        return CacheFolderTrust::Missing;
    if (S_ISLNK(st.st_mode))
        return CacheFolderTrust::Link;
    if (!S_ISDIR(st.st_mode))
        return CacheFolderTrust::NotFolder;
    // The tests run in this order, so a link owned by another user reports Link, and a foreign
    // folder open to all reports NotOwn.
    if (st.st_uid != owner)
        return CacheFolderTrust::NotOwn;
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return CacheFolderTrust::OpenToOthers;
    return CacheFolderTrust::Trusted;
}

CacheFolderTrust cacheFolderTrust(const QString &folder)
{
    // The effective user id, the one that owns what the process creates.
    return cacheFolderTrust(folder, uint(::geteuid()));
}

QString cacheFolderTrustText(CacheFolderTrust trust)
{
    switch (trust) {
    case CacheFolderTrust::Trusted:
    case CacheFolderTrust::Missing:
        return QString();
    case CacheFolderTrust::Link:
        return QStringLiteral("it is a symbolic link");
    case CacheFolderTrust::NotFolder:
        return QStringLiteral("it is not a folder");
    case CacheFolderTrust::NotOwn:
        return QStringLiteral("it belongs to another user");
    case CacheFolderTrust::OpenToOthers:
        return QStringLiteral("others may write in it");
    }
    return QString();
}

QByteArray pngWithTextChunks(const QByteArray &png,
                             const QList<std::pair<QByteArray, QByteArray>> &keys)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    // The signature, then IHDR: length 13, type, data, CRC.
    constexpr int ihdrEnd = 8 + 4 + 4 + 13 + 4;
    // Needs at least 33 bytes, the signature, and IHDR declared with length 13 at offset 8;
    // anything else gives an empty result.
    if (png.size() < ihdrEnd || !png.startsWith(signature) || png.mid(12, 4) != "IHDR"
        || png.mid(8, 4) != QByteArray("\0\0\0\x0d", 4))
        return QByteArray();
    QByteArray chunks;
    for (const auto &[key, value] : keys) {
        // One bad key empties the whole result rather than leaving a PNG with only some keys.
        if (key.isEmpty() || key.size() > 79 || key.contains('\0') || value.contains('\0'))
            return QByteArray();
        const QByteArray body = QByteArray("tEXt") + key + '\0' + value;
        // The length counts keyword, NUL and value only, hence the 4 bytes of "tEXt" are taken
        // off; the CRC covers type and data, which is exactly body.
        appendBigEndian(chunks, quint32(body.size() - 4));
        chunks += body;
        appendBigEndian(chunks, crc32(body));
    }
    // The chunks go straight after IHDR's CRC, at byte 33, ahead of every other chunk.
    return png.left(ihdrEnd) + chunks + png.mid(ihdrEnd);
}

PngDefect checkPngChunks(const QByteArray &png)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    // Only the 8 signature bytes here; the header chunk is checked on the loop's first turn.
    if (!png.startsWith(signature))
        return PngDefect::NotPng;
    int texts = 0;
    qint64 compressed = 0;
    qsizetype at = signature.size();
    for (bool first = true;; first = false) {
        // Length, type, data, CRC: the header of the chunk must be there, and
        // all it declares.
        if (png.size() - at < 12)
            return first ? PngDefect::NotPng : PngDefect::ChunkPastEnd;
        const quint32 length = readBigEndian(png, at);
        const QByteArray type = png.mid(at + 4, 4);
        if (first && (type != "IHDR" || length != 13))
            return PngDefect::NotPng;
        // PNG lengths stop at 2^31 - 1; the second test checks that the data and its CRC fit in
        // what is left.
        if (length > 0x7FFFFFFFu || qint64(length) > qint64(png.size() - at - 12))
            return PngDefect::ChunkPastEnd;
        const qsizetype data = at + 8;
        // The walk ends as soon as IEND's header fits; bytes after it are not looked at.
        if (type == "IEND")
            return PngDefect::None;
        // Every text chunk counts, compressed or not; the 33rd refuses the file.
        if (type == "tEXt" || type == "zTXt" || type == "iTXt") {
            if (++texts > PngMostTextChunks)
                return PngDefect::TooManyTexts;
        }
        // zTXt: keyword, NUL, method, compressed text. iTXt: keyword, NUL,
        // compression flag, method, language, NUL, translated keyword, NUL,
        // text (compressed when the flag says so). iCCP: name, NUL, method,
        // compressed profile. Where the NUL is missing the decoder refuses
        // the chunk; its whole length is counted all the same.
        qint64 packed = 0;
        if (type == "zTXt" || type == "iCCP") {
            packed = length;
        } else if (type == "iTXt") {
            const qsizetype nul = png.indexOf('\0', data);
            // The byte after the keyword's NUL is the compression flag; a nonzero flag, or a NUL
            // found at or past the chunk's last byte, counts the whole chunk as compressed.
            if (nul < 0 || nul + 1 >= data + qsizetype(length) || png.at(nul + 1) != 0)
                packed = length;
        }
        compressed += packed;
        if (compressed > PngMostCompressedBytes)
            return PngDefect::CompressedTooLarge;
        // The next chunk follows the data and its 4-byte CRC: IHDR at 8 has data at 16 and the
        // next chunk at 33.
        at = data + qsizetype(length) + 4;
    }
}

} // namespace lumetra
