// SPDX-License-Identifier: GPL-3.0-or-later
#include "showfile/workfolder.h"

#include "showfile/posixfile.h"
#include "showfile/workfolderfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumetra {

QString workFolderBase()
{
    // Without a home folder the cache is "/" + ".cache": joined, not pasted
    // ("//.cache"), so that every message names the folder as it is.
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                           + QStringLiteral("/Lumetra/~LumetraSlides"));
}

QString chooseWorkDir(const QString &base)
{
    QDir().mkpath(QFileInfo(base).absolutePath());
    // Upper bound only against a pathological folder; real runs stop at once.
    for (int n = 1; n < 1000000; ++n) {
        const QString candidate = base + QString::number(n);
        if (QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink())
            continue;
        if (::mkdir(QFile::encodeName(candidate).constData(), 0700) == 0)
            return candidate;
        if (errno == EEXIST)
            continue; // another program took it between the test and the claim
        return candidate;
    }
    return base + QStringLiteral("1");
}

int removeWorkDir(const QString &folder)
{
    if (::rmdir(QFile::encodeName(folder).constData()) == 0)
        return 0;
    return errno;
}

void ClearWorkDir(const QString &folder)
{
    QDir dir(folder);
    if (!dir.exists()) {
        QDir().mkdir(folder);
        return;
    }
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &e : entries) {
        const QString path = e.absoluteFilePath();
        // The plain attributes: readable and writable by the owner, as a
        // freshly written file would be. Links are left as they are.
        if (!e.isSymLink())
            QFile::setPermissions(path, e.permissions() | QFile::ReadOwner | QFile::WriteOwner
                                            | (e.isDir() ? QFile::ExeOwner : QFileDevice::Permissions()));
        if (e.fileName().toUpper().contains(QLatin1String(".CJF")))
            continue;
        if (e.isDir() && !e.isSymLink())
            continue; // deleting a folder as a file fails; that is ignored
        if (e.fileName() == unpackedListName())
            continue; // last, so that it lists what is still there
        QFile::remove(path);
    }
    QFile::remove(dir.filePath(unpackedListName()));
}

namespace {

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the folder name in parent (a descriptor, or AT_FDCWD with a full
// path) without following a link, and takes its lock without waiting. The
// lock counts only while the name still leads to the folder locked: a folder
// removed or replaced meanwhile is not ours. -1 when not taken.
int lockFolder(int parent, const QByteArray &name)
{
    Fd fd(::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return -1;
    struct stat locked {}, named {};
    if (::fstat(fd.get(), &locked) != 0 || ::fstatat(parent, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0
        || !sameFile(locked, named))
        return -1;
    return fd.release();
}

QString errnoProblem(const QString &folder, int err)
{
    return folder + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
}

} // namespace

int removeStaleWorkFolders(const QString &base)
{
    const QFileInfo info(base);
    // The cache folder may be a link (a cache moved to another disk): it is
    // followed only to a folder of the user's own, so that the clean-up never
    // works in a folder that someone else controls. The descriptor is checked,
    // so what is checked is what is cleaned.
    Fd parent(::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat parentStat {};
    if (!parent.valid() || ::fstat(parent.get(), &parentStat) != 0 || parentStat.st_uid != ::geteuid())
        return 0;
    const QRegularExpression ours(QStringLiteral("^") + QRegularExpression::escape(info.fileName())
                                  + QStringLiteral("[0-9]+$"));
    const QStringList names = QDir(info.absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                                  | QDir::NoDotAndDotDot);
    int removed = 0;
    for (const QString &name : names) {
        if (!ours.match(name).hasMatch())
            continue;
        const QByteArray encoded = QFile::encodeName(name);
        struct stat st {};
        if (::fstatat(parent.get(), encoded.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)
            || st.st_uid != ::geteuid())
            continue;
        Fd lock(lockFolder(parent.get(), encoded));
        if (!lock.valid())
            continue; // a running copy holds it, or it went meanwhile
        // Only what this program unpacked goes: a folder that holds
        // anything else stays, with it.
        removeUnpackedFiles(lock.get());
        if (::unlinkat(parent.get(), encoded.constData(), AT_REMOVEDIR) == 0)
            ++removed;
    }
    return removed;
}

QString workFolderProblem(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(path.constData(), &st) == 0) {
        if (!S_ISDIR(st.st_mode))
            return errnoProblem(folder, ENOTDIR);
        return ::access(path.constData(), W_OK | X_OK) == 0 ? QString() : errnoProblem(folder, errno);
    }
    // Missing: the cause lies with the nearest folder above that exists.
    QString above = QFileInfo(folder).absolutePath();
    for (;;) {
        const QByteArray a = QFile::encodeName(above);
        if (::stat(a.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return errnoProblem(folder, ENOTDIR);
            if (::access(a.constData(), W_OK | X_OK) != 0)
                return errnoProblem(folder, errno);
            return errnoProblem(folder, ENOENT);
        }
        const QString up = QFileInfo(above).absolutePath();
        if (up == above)
            return errnoProblem(folder, ENOENT);
        above = up;
    }
}

QString workFolderStartupWarning(const QString &problem)
{
    return QCoreApplication::translate("WorkFolder", "The working folder, where opened shows are unpacked, cannot be "
                                                     "created:\n%1\nShows cannot be opened until it can.")
        .arg(problem);
}

QString workFolderOpenError(const QString &problem)
{
    return QCoreApplication::translate("WorkFolder", "The show cannot be opened: the working folder, where it is "
                                                     "unpacked, cannot be written:\n%1")
        .arg(problem);
}

WorkFolder::WorkFolder(const QString &base)
{
    removeStaleWorkFolders(base);
    // A folder that another copy locks, or that a clean-up removes, between
    // its creation and the lock is given up for the next number.
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_path = chooseWorkDir(base);
        if (!QFileInfo(m_path).isDir())
            break;
        m_lock = lockFolder(AT_FDCWD, QFile::encodeName(m_path));
        if (m_lock >= 0)
            break;
    }
    m_problem = m_lock >= 0 ? QString() : workFolderProblem(m_path);
    if (m_problem.isEmpty() && m_lock < 0)
        m_problem = errnoProblem(m_path, EWOULDBLOCK);
    ClearWorkDir(m_path);
}

WorkFolder::~WorkFolder()
{
    if (!m_removed)
        remove();
    if (m_lock >= 0)
        ::close(m_lock);
}

QString WorkFolder::parentFolder() const
{
    return QFileInfo(m_path).absolutePath();
}

int WorkFolder::remove()
{
    m_removed = true;
    // A folder that could not be made was named at start-up, once; there is
    // nothing to remove, and nothing more to say at the end.
    if (m_lock < 0 && !m_problem.isEmpty())
        return 0;
    ClearWorkDir(m_path);
    const int err = removeWorkDir(m_path);
    if (err == 0 && m_lock >= 0) {
        ::close(m_lock);
        m_lock = -1;
    }
    return err;
}

} // namespace lumetra
