// SPDX-License-Identifier: GPL-3.0-or-later
#include "showfile/workfolderfiles.h"

#include "document/paths.h"
#include "showfile/posixfile.h"
#include "showfile/workfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumetra {

namespace {

// More than any list a run writes (1602 entries of at most 255 bytes).
constexpr qint64 kMaxListBytes = 4 * 1024 * 1024;

// Returns the unpacked list of dir, or empty bytes when there is none. O_NOFOLLOW refuses a link
// standing in the list's place, O_NONBLOCK keeps a FIFO there from stalling the open, and anything
// but a regular file gives an empty list.
QByteArray readList(int dir)
{
    Fd fd(::openat(dir, QFile::encodeName(unpackedListName()).constData(),
                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return QByteArray();
    QByteArray bytes;
    char block[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), block, sizeof block);
        // A read cut short by a signal is retried rather than taken as the end.
        if (n < 0 && errno == EINTR)
            continue;
        // Stops at end of file, on an error, or before a block would pass kMaxListBytes; what was
        // read up to then is still returned.
        if (n <= 0 || bytes.size() + n > kMaxListBytes)
            break;
        bytes.append(block, n);
    }
    return bytes;
}

// The folder's canonical path, or its path made absolute and clean when it
// does not exist (a folder still to be made).
QString resolvedFolder(const QString &folder)
{
    // canonicalFilePath() is empty for a path that does not exist, which picks the cleaned
    // absolute form.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

} // namespace

QString unpackedListName()
{
    return QStringLiteral(".lumetra:unpacked");
}

void recordUnpacked(const QString &folder, const QString &name)
{
    const QByteArray list = QFile::encodeName(folder + QLatin1Char('/') + unpackedListName());
    // O_APPEND adds each name at the end, O_NOFOLLOW refuses a link in the list's place, and a new
    // list gets mode 0600.
    Fd fd(::open(list.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.valid())
        return;
    // One name per line, the form readList() gives back to removeUnpackedFiles() through its split
    // on '\n'.
    const QByteArray line = QFile::encodeName(name) + '\n';
    writeAll(fd.get(), line.constData(), line.size());
}

void removeUnpackedFiles(int dir)
{
    ::fchmod(dir, 0700); // a folder made read-only would keep its entries
    const QByteArray listName = QFile::encodeName(unpackedListName());
    // An empty or missing list splits into one empty name, which the check below skips.
    const QList<QByteArray> names = readList(dir).split('\n');
    for (const QByteArray &name : names) {
        // Plain names only: a line that names anything else is not ours.
        if (name.isEmpty() || name == "." || name == ".." || name.contains('/') || name == listName)
            continue;
        struct stat st {};
        // AT_SYMLINK_NOFOLLOW makes a link be judged as a link, and unlinkat with no flags never
        // removes a folder.
        if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))
            ::unlinkat(dir, name.constData(), 0);
    }
    ::unlinkat(dir, listName.constData(), 0);
}

// Walks up from the folder holding path to the root. Example: base /c/Lumetra/~LumetraSlides and
// path /c/Lumetra/~LumetraSlides3/a/b.jpg give folder a (no match), then ~LumetraSlides3, whose
// name matches and whose parent resolves to base's parent: true.
bool insideWorkFolder(const QString &path, const QString &base)
{
    const QFileInfo baseInfo(base);
    const QString parent = resolvedFolder(baseInfo.absolutePath());
    const QRegularExpression numbered(QStringLiteral("^") + QRegularExpression::escape(baseInfo.fileName())
                                      + QStringLiteral("[0-9]+$"));
    // The file itself may be a link into a working folder: a save replaces
    // what it leads to.
    const QFileInfo target(path);
    QString folder = target.isSymLink() && !target.canonicalFilePath().isEmpty()
                         ? QFileInfo(target.canonicalFilePath()).absolutePath()
                         : resolvedFolder(target.absolutePath());
    for (;;) {
        const QFileInfo f(folder);
        if (numbered.match(f.fileName()).hasMatch() && resolvedFolder(f.absolutePath()) == parent)
            return true;
        const QString up = f.absolutePath();
        // At the root, absolutePath() gives the folder itself or the name is empty, so the walk
        // ends there.
        if (up == folder || f.fileName().isEmpty())
            return false;
        folder = up;
    }
}

bool insideWorkFolder(const QString &path)
{
    return insideWorkFolder(path, workFolderBase());
}

QString workFolderBaseOf(const QString &workDir)
{
    qsizetype end = workDir.size();
    // Only ASCII digits count, since isDigit() also accepts other scripts' digits. Example:
    // "/c/~LumetraSlides12" gives "/c/~LumetraSlides"; a path with no trailing digit gives
    // workFolderBase().
    while (end > 0 && workDir.at(end - 1).isDigit() && workDir.at(end - 1).unicode() < 0x80)
        --end;
    return end < workDir.size() ? workDir.left(end) : workFolderBase();
}

QString workFolderSaveRefusal(const QString &path)
{
    return QCoreApplication::translate("WorkFolder",
                                       "%1 cannot be saved there: the folder is a working folder of Lumetra, "
                                       "whose files are removed when the program ends. Please choose another "
                                       "folder.")
        .arg(localName(path));
}

} // namespace lumetra
