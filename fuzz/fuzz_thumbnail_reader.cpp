// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the thumbnail cache's reader as a PNG file of the
// large folder: the chunk walk, then the decode. Beside memory errors it
// checks the reader's promises: a picture comes only from a file whose chunks
// pass the walk, never larger than the folder's size, and holds no text;
// the keys it reports are no more than the walk admits.
#include "common/thumbnailrules.h"
#include "common/ui/thumbnailstore.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace lumetra;

namespace {

// The file lives in memory (/dev/shm, or $LUMETRA_FUZZ_SCRATCH) and goes
// when the fuzzer ends (libFuzzer leaves through exit(), which runs the
// destructors of statics). The reader opens files without following links,
// so a descriptor of memory (/proc/self/fd/N, a link) would not do.
class ScratchFile {
public:
    ScratchFile()
    {
        const QByteArray base = qgetenv("LUMETRA_FUZZ_SCRATCH");
        folder = QString::fromLocal8Bit(base.isEmpty() ? QByteArray("/dev/shm") : base)
                 + QStringLiteral("/lumetra-fuzz-png-%1").arg(::getpid());
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        path = folder + QStringLiteral("/thumb.png");
    }
    ~ScratchFile() { QDir(folder).removeRecursively(); }
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;
    QString folder;
    QString path;
};

const QString &scratchFile()
{
    static const ScratchFile file;
    return file.path;
}

[[noreturn]] void broken(const char *what)
{
    fprintf(stderr, "reader promise broken: %s\n", what);
    abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString &path = scratchFile();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            return 0;
    }
    const ThumbnailBucket bucket = ThumbnailBucket::Large;
    const int side = thumbnailPixels(bucket);
    QMap<QString, QString> keys;
    const QImage image = ThumbnailStore::readPng(path, thumbnailMaxBytes(bucket), side, &keys);
    QFile::remove(path);
    const PngDefect defect = checkPngChunks(bytes);
    if (image.isNull())
        return 0;
    if (defect != PngDefect::None)
        broken("a picture from a file that the chunk walk refuses");
    if (image.width() < 1 || image.height() < 1 || image.width() > side || image.height() > side)
        broken("a picture of a size the folder does not hold");
    if (!image.textKeys().isEmpty())
        broken("the picture keeps the file's text");
    if (keys.size() > PngMostTextChunks)
        broken("more keys than text chunks are admitted");
    return 0;
}
