// SPDX-License-Identifier: GPL-3.0-or-later
#include "showfile/cjfwriter.h"

#include "document/paths.h"
#include "showfile/filecopier.h"
#include "showfile/posixfile.h"
#include "showfile/replacingfile.h"

#include <QCoreApplication>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace lumetra {

bool CombineFiles(const QStringList &paths, const QString &target, const TCjfHeader &header,
                  const TextList &slideCaptions, const CjfProgressFn &progress,
                  CjfWriteReport *report, const CjfWriteOptions &options)
{
    CjfWriteReport local;
    CjfWriteReport &rep = report ? *report : local;
    rep = CjfWriteReport();
    auto fail = [&](const QString &why) {
        rep.error = why;
        return false;
    };

    const int n = int(paths.size());
    if (header.entryCount != n)
        return fail(QCoreApplication::translate("CjfWriter", "the header counts %1 entries for %2 files").arg(header.entryCount).arg(n));
    if (n > MaxWriteEntries)
        return fail(QCoreApplication::translate("CjfWriter", "more than %1 files").arg(MaxWriteEntries));

    // Directory pass: the sizes as they are now.
    QByteArray head = header.toBytes();
    head.reserve(TCjfHeader::Size + qsizetype(n) * TCjfEntry::Size);
    QList<qint64> sizes;
    sizes.reserve(n);
    qint64 total = 0;
    for (int i = 0; i < n; ++i) {
        Fd in(openRead(paths.at(i)));
        struct stat st {};
        if (!in.valid() || ::fstat(in.get(), &st) != 0)
            return fail(paths.at(i) + QStringLiteral(": ") + errnoText(errno));
        if (!S_ISREG(st.st_mode))
            return fail(QCoreApplication::translate("CjfWriter", "%1: not a file").arg(paths.at(i)));
        if (st.st_size > INT32_MAX) // fileSize is a signed 32-bit field
            return fail(QCoreApplication::translate("CjfWriter", "%1: larger than 2 GB, too large to store").arg(paths.at(i)));
        TCjfEntry e;
        // Readers cut stored names at '\' and ':' as well as '/', so a local
        // name holding them is stored with '_' instead: it unpacks whole.
        e.fileName = localName(paths.at(i));
        e.fileName.replace(QLatin1Char('\\'), QLatin1Char('_')).replace(QLatin1Char(':'), QLatin1Char('_'));
        e.caption = i < slideCaptions.count() ? slideCaptions.at(i) : QStringLiteral(" ");
        if (options.captionsAsRead)
            e.captionBytes = options.captionsAsRead->bytesFor(e.caption);
        e.fileSize = std::int32_t(st.st_size);
        head.append(e.toBytes());
        sizes.append(st.st_size);
        total += st.st_size;
    }

    // Everything goes to a file beside the target; the target is replaced
    // only once the whole show is written and on disk.
    ReplacingFile out(target);
    if (!out.open())
        return fail(out.error());
    const int outFd = out.handle();
    if (!writeAll(outFd, head.constData(), head.size()))
        return fail(target + QStringLiteral(": ") + errnoText(errno));

    FileCopier copier;
    CjfProgress pr;
    pr.fileCount = n;
    pr.bytesTotal = total;
    qint64 outPos = head.size();
    for (int i = 0; i < n; ++i) {
        pr.fileIndex = i;
        pr.fileName = localName(paths.at(i));
        if (progress && !progress(pr)) {
            rep.cancelled = true;
            return fail(QStringLiteral("cancelled"));
        }
        Fd in(openRead(paths.at(i)));
        struct stat st {};
        if (!in.valid() || ::fstat(in.get(), &st) != 0)
            return fail(paths.at(i) + QStringLiteral(": ") + errnoText(errno));
        // The directory already holds the size: a file that changed since
        // would make the directory lie about every later entry.
        if (st.st_size != sizes.at(i))
            return fail(QCoreApplication::translate("CjfWriter", "%1: changed while it was saved").arg(paths.at(i)));
        const qint64 got = copier.copy(in.get(), 0, outFd, sizes.at(i), [&](qint64 step) {
#ifdef __linux__
            // Start writing each chunk to disk now, so the flush at the end
            // has little left to wait for and a big save does not pile up
            // dirty pages.
            ::sync_file_range(outFd, outPos, step, SYNC_FILE_RANGE_WRITE);
#endif
            outPos += step;
            pr.bytesDone += step;
            return !progress || progress(pr);
        });
        if (copier.cancelled) {
            rep.cancelled = true;
            return fail(QStringLiteral("cancelled"));
        }
        if (got < 0)
            return fail((copier.failedSide == FileCopier::Side::Write ? target : paths.at(i))
                        + QStringLiteral(": ") + errnoText(copier.lastErrno));
        if (got != sizes.at(i))
            return fail(QCoreApplication::translate("CjfWriter", "%1: changed while it was saved").arg(paths.at(i)));
    }
    if (!out.commit(options.beforeReplace)) {
        rep.declined = out.declined();
        return fail(out.error());
    }
    return true;
}

} // namespace lumetra
