// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the .cjf reader as a file and unpacks them into a
// scratch folder. Beside memory errors it checks the reader's promises: no
// file appears outside the folder, the lists agree with the directory,
// nothing unpacked is larger than the input and no unpacked name holds a
// control or invisible character.
#include "showfile/cjfreader.h"
#include "showfile/storedtext.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

using namespace lumetra;

namespace {

// The scratch folder lives in memory (/dev/shm, or $LUMETRA_FUZZ_SCRATCH) and
// goes when the fuzzer ends: libFuzzer leaves through exit(), which runs the
// destructors of statics.
class ScratchRoot {
public:
    ScratchRoot()
    {
        const QByteArray base = qgetenv("LUMETRA_FUZZ_SCRATCH");
        path = QString::fromLocal8Bit(base.isEmpty() ? QByteArray("/dev/shm") : base)
               + QStringLiteral("/lumetra-fuzz-%1").arg(::getpid());
        QDir(path).removeRecursively();
        QDir().mkpath(path + QStringLiteral("/work"));
    }
    ~ScratchRoot() { QDir(path).removeRecursively(); }
    ScratchRoot(const ScratchRoot &) = delete;
    ScratchRoot &operator=(const ScratchRoot &) = delete;
    QString path;
};

QString scratchRoot()
{
    static const ScratchRoot root;
    return root.path;
}

[[noreturn]] void broken(const char *what)
{
    fprintf(stderr, "reader promise broken: %s\n", what);
    abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString root = scratchRoot();
    const QString work = root + QStringLiteral("/work");

    const int fd = memfd_create("cjf", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    if (size && write(fd, data, size) != ssize_t(size)) {
        close(fd);
        return 0;
    }
    const QString source = QStringLiteral("/proc/self/fd/%1").arg(fd);

    TextList slides, tracks, captions;
    TCjfHeader header;
    CjfReadReport report;
    const bool ok = ExtractFiles(source, work, header, CjfShowLists{slides, tracks, captions}, &report);

    CjfDirectory dir;
    QString message;
    const bool dirOk = ReadCjfDirectory(source, dir, &message);
    close(fd);
    if (ok != dirOk)
        broken("ExtractFiles and ReadCjfDirectory disagree");

    // Only the work folder may hold anything.
    const QStringList rootEntries = QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                         | QDir::NoDotAndDotDot);
    if (rootEntries != QStringList{QStringLiteral("work")})
        broken("something was written beside the work folder");
    if (ok) {
        if (captions.count() != dir.entries.size())
            broken("one caption per entry");
        qint64 unpacked = 0;
        const QFileInfoList files = QDir(work).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                             | QDir::NoDotAndDotDot);
        for (const QFileInfo &f : files) {
            if (!f.isFile() || f.isSymLink())
                broken("something other than a plain file was unpacked");
            for (const uint c : f.fileName().toUcs4()) {
                if (isHiddenOrControl(c))
                    broken("an unpacked name holds a control or invisible character");
            }
            unpacked += f.size();
        }
        if (unpacked > qint64(size))
            broken("more bytes unpacked than the input holds");
        for (const QString &p : slides.items() + tracks.items()) {
            if (!p.startsWith(work + QLatin1Char('/')) || p.mid(work.size() + 1).contains(QLatin1Char('/')))
                broken("a list path leaves the work folder");
            if (!QFileInfo(p).isFile())
                broken("a listed file was not unpacked");
        }
    } else if (!report.message.isEmpty() && (slides.count() || tracks.count() || captions.count())) {
        broken("a rejected file touched the lists");
    }
    for (const QFileInfo &f : QDir(work).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                      | QDir::NoDotAndDotDot))
        QFile::remove(f.absoluteFilePath());
    return 0;
}
