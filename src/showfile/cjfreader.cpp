// SPDX-License-Identifier: GPL-3.0-or-later
#include "showfile/cjfreader.h"

#include "document/showdocument.h"
#include "document/tracknames.h"
#include "showfile/filecopier.h"
#include "showfile/posixfile.h"
#include "showfile/storedtext.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace lumetra {

// Returns the entry's content bytes that lie before the end of the file, capped at its stored size
// and at least 0. For example, with fileSize 1000, an entry at offset 900 of stored size 300 has
// 100 bytes available, and one at offset 1200 has 0.
qint64 CjfDirectory::available(int i) const
{
    const qint64 size = entries.at(i).fileSize;
    const qint64 left = fileSize - offsets.at(i);
    return qBound<qint64>(0, left, size);
}

namespace {

// Lets every caller pass null for a message or error text it does not want.
void setText(QString *out, const QString &text)
{
    if (out)
        *out = text;
}

// Checks run in this order: fstat, header read, magic, version, then the directory. Only format
// rejections set message; read failures set just error, from errno.
bool readDirectory(int fd, CjfDirectory &dir, QString *message, QString *error)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        setText(error, errnoText(errno));
        return false;
    }
    // Reset after fstat, so a rejection leaves no entries from an earlier read, while the header
    // read so far stays in dir for the caller.
    dir = CjfDirectory();
    dir.fileSize = st.st_size;
    char head[TCjfHeader::Size];
    // A single read at offset 0; fewer than 44 bytes is treated as a file that is not a .cjf.
    const ssize_t got = ::pread(fd, head, sizeof head, 0);
    if (got < 0) {
        setText(error, errnoText(errno));
        return false;
    }
    if (got < TCjfHeader::Size) {
        setText(message, notValidCjfMessage());
        setText(error, QStringLiteral("shorter than the 44-byte header"));
        return false;
    }
    dir.header = TCjfHeader::fromBytes(head);
    if (!dir.header.magicOk()) {
        setText(message, notValidCjfMessage());
        setText(error, QStringLiteral("no CJFF magic"));
        return false;
    }
    if (!dir.header.versionOk()) {
        setText(message, unsupportedVersionMessage());
        setText(error, QStringLiteral("version %1").arg(double(dir.header.version)));
        return false;
    }
    const std::int32_t count = dir.header.entryCount;
    // A count of zero or less is accepted as a show with no entries.
    if (count <= 0)
        return true;
    // The count decides an allocation: it must fit the table and the file.
    const qint64 dirEnd = TCjfHeader::Size + qint64(count) * TCjfEntry::Size;
    if (count > MaxReadEntries || dirEnd > dir.fileSize) {
        setText(message, notValidCjfMessage());
        setText(error, count > MaxReadEntries
                           ? QStringLiteral("%1 entries, more than %2").arg(count).arg(MaxReadEntries)
                           : QStringLiteral("the directory of %1 entries does not fit the file").arg(count));
        return false;
    }
    QByteArray raw(dirEnd - TCjfHeader::Size, Qt::Uninitialized);
    qint64 have = 0;
    // pread may return fewer bytes than asked, so the loop resumes at the next offset. EINTR is
    // retried, and 0 means the file ended before the directory did.
    while (have < raw.size()) {
        const ssize_t n = ::pread(fd, raw.data() + have, size_t(raw.size() - have),
                                  off_t(TCjfHeader::Size + have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            setText(error, n < 0 ? errnoText(errno) : QCoreApplication::translate("CjfReader", "the file ended early"));
            return false;
        }
        have += n;
    }
    dir.entries.reserve(count);
    dir.offsets.reserve(count);
    // Contents follow the directory back to back, so each offset is the previous one plus its
    // stored size. For example, with dirEnd 1076 and sizes 500 and 200, the offsets are 1076 and
    // 1576.
    qint64 offset = dirEnd;
    for (int i = 0; i < count; ++i) {
        TCjfEntry e = TCjfEntry::fromBytes(raw.constData() + qsizetype(i) * TCjfEntry::Size);
        // A negative size would move every later offset backwards. Both lists are cleared together
        // so that entries and offsets stay paired.
        if (e.fileSize < 0) {
            setText(message, notValidCjfMessage());
            setText(error, QStringLiteral("entry %1 has a negative size").arg(i + 1));
            dir.entries.clear();
            dir.offsets.clear();
            return false;
        }
        dir.offsets.append(offset);
        offset += e.fileSize;
        dir.entries.append(std::move(e));
    }
    return true;
}

// What an entry of this (local) name is to the show: ".JPG" anywhere in it
// makes a slide; ".MID" anywhere in it, or a song's extension at its end, a
// track (isShowTrackName); a name can be both, or neither.
bool isSlideName(const QString &name)
{
    // The test ignores case and matches anywhere: "a.Jpg" and "x.jpg.mid" match, "x.jpeg" does
    // not.
    return name.toUpper().contains(QLatin1String(".JPG"));
}

bool isTrackName(const QString &name)
{
    return isShowTrackName(name);
}

// Creates path afresh for writing. An existing entry of that name is removed
// first, so a link planted in the folder is replaced, never followed.
int createFresh(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    if (::unlink(p.constData()) != 0 && errno != ENOENT)
        return -1;
    // O_EXCL makes the open fail if something reappears between the unlink and here, instead of
    // writing into it. Any unlink failure other than ENOENT returns -1 with errno set for the
    // caller to report.
    return ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

} // namespace

bool ReadCjfDirectory(const QString &source, CjfDirectory &dir, QString *message, QString *error)
{
    // Cleared first, so a file that cannot be opened leaves message empty, which tells the caller
    // it was unreadable and not rejected.
    setText(message, QString());
    Fd in(openRead(source));
    if (!in.valid()) {
        setText(error, errnoText(errno));
        return false;
    }
    return readDirectory(in.get(), dir, message, error);
}

// Works in two passes: the first builds the local names, lists and byte total without touching the
// folder, and the second creates and copies each file. A failure in the second pass leaves the
// lists filled and the files already unpacked in place.
bool ExtractFiles(const QString &source, const QString &folder, TCjfHeader &header,
                  CjfShowLists lists, CjfReadReport *report, const CjfProgressFn &progress,
                  const std::function<void(const QString &localName)> &unpacking)
{
    CjfReadReport local;
    // With no report given, rep points at a local one, so the code below always writes through it.
    CjfReadReport &rep = report ? *report : local;
    rep = CjfReadReport();

    Fd in(openRead(source));
    if (!in.valid()) {
        rep.error = source + QStringLiteral(": ") + errnoText(errno);
        return false;
    }
    CjfDirectory dir;
    const bool ok = readDirectory(in.get(), dir, &rep.message, &rep.error);
    // Copied even on failure, so the caller can see, for example, the version that was rejected.
    header = dir.header;
    if (!ok) {
        rep.error = source + QStringLiteral(": ") + rep.error;
        return false;
    }

    // The lists are cleared only once the directory is accepted, which keeps them untouched on any
    // rejection.
    lists.trackFiles.clear();
    lists.slideFiles.clear();
    lists.slideCaptions.clear();
    const int n = int(dir.entries.size());
    QStringList localNames;
    localNames.reserve(n);
    qint64 total = 0;
    for (int i = 0; i < n; ++i) {
        const TCjfEntry &e = dir.entries.at(i);
        const QString name = safeLocalName(e.fileName, i);
        const QString path = folder + QLatin1Char('/') + name;
        localNames.append(name);
        // One caption is added per entry, tracks included, so caption i belongs to entry i and not
        // to the i-th slide.
        lists.slideCaptions.append(e.caption);
        rep.captionsAsRead.add(e);
        // Sorted by the name the file really gets, which for any plain
        // stored name is the stored name itself. Tracks keep their stored
        // order, MIDI files and songs alike: it is the order they play in.
        if (isSlideName(name))
            lists.slideFiles.append(path);
        if (isTrackName(name))
            lists.trackFiles.append(path);
        // Sums the available bytes, not the stored sizes, so bytesDone can reach bytesTotal even
        // when entries are short.
        total += dir.available(i);
    }

    FileCopier copier;
    CjfProgress pr;
    pr.fileCount = n;
    pr.bytesTotal = total;
    for (int i = 0; i < n; ++i) {
        pr.fileIndex = i;
        pr.fileName = localNames.at(i);
        // Asked before each file is created; cancelling here leaves the earlier files in the
        // folder.
        if (progress && !progress(pr)) {
            rep.cancelled = true;
            rep.error = QStringLiteral("cancelled");
            return false;
        }
        const QString path = folder + QLatin1Char('/') + localNames.at(i);
        if (unpacking)
            unpacking(localNames.at(i));
        Fd out(createFresh(path));
        if (!out.valid()) {
            rep.error = path + QStringLiteral(": ") + errnoText(errno);
            return false;
        }
        const qint64 want = dir.available(i);
        // An empty entry skips the copier but still gets an empty file. During a copy, each chunk
        // adds to bytesDone and asks progress, and false stops the copy.
        const qint64 got = want == 0 ? 0 : copier.copy(in.get(), dir.offsets.at(i), out.get(), want,
                                                       [&](qint64 step) {
                                                           pr.bytesDone += step;
                                                           return !progress || progress(pr);
                                                       });
        // A negative result covers a read error, a write error and a cancel. failedSide picks
        // whether the source or the output path is named.
        if (got < 0) {
            out.reset();
            QFile::remove(path); // a half-written file is no use to anyone
            rep.cancelled = copier.cancelled;
            rep.error = copier.cancelled
                            ? QStringLiteral("cancelled")
                            : (copier.failedSide == FileCopier::Side::Write ? path : source)
                                  + QStringLiteral(": ") + errnoText(copier.lastErrno);
            return false;
        }
        // A short entry is recorded with its stored size and the bytes actually written, and the
        // result stays true.
        if (got < dir.entries.at(i).fileSize)
            rep.shortEntries.append({i, localNames.at(i), dir.entries.at(i).fileSize, got});
    }
    return true;
}

// Classifies entries as ExtractFiles does, but records byte ranges in source instead of creating
// any file.
bool ReadCjfInPlace(const QString &source, CjfShowInPlace &show, CjfReadReport *report)
{
    CjfReadReport local;
    CjfReadReport &rep = report ? *report : local;
    rep = CjfReadReport();
    show = CjfShowInPlace();
    CjfDirectory dir;
    QString error;
    if (!ReadCjfDirectory(source, dir, &rep.message, &error)) {
        rep.error = source + QStringLiteral(": ") + error;
        // The header is kept even for a rejected show, as ExtractFiles does.
        show.header = dir.header;
        return false;
    }
    show.header = dir.header;
    for (int i = 0; i < dir.entries.size(); ++i) {
        const TCjfEntry &e = dir.entries.at(i);
        const QString name = safeLocalName(e.fileName, i);
        // The part's size is the available bytes, so a short entry's part ends at the end of the
        // file.
        const FilePart part{source, dir.offsets.at(i), dir.available(i)};
        show.slideCaptions.append(e.caption);
        if (isSlideName(name)) {
            show.slideNames.append(name);
            show.slideParts.append(part);
        }
        if (isTrackName(name)) {
            show.trackNames.append(name);
            show.trackParts.append(part);
        }
        if (part.size < e.fileSize)
            rep.shortEntries.append({i, name, e.fileSize, part.size});
    }
    return true;
}

bool ExtractFiles(const QString &source, const QString &folder, TCjfHeader &header,
                  ShowDocument &doc, CjfReadReport *report, const CjfProgressFn &progress,
                  const std::function<void(const QString &localName)> &unpacking)
{
    // The document's three lists are bound by reference, so the other overload fills them
    // directly.
    return ExtractFiles(source, folder, header,
                        CjfShowLists{doc.slideFiles, doc.trackFiles, doc.slideCaptions}, report,
                        progress, unpacking);
}

} // namespace lumetra
