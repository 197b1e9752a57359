// SPDX-License-Identifier: GPL-3.0-or-later
#include "showfile/replacingfile.h"

#include "document/paths.h"
#include "showfile/storedtext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumetra {

namespace {

bool g_unnamedAllowed = true;

// When this program started: temporaries older than this belong to earlier runs.
const timespec kProgramStart = [] {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return t;
}();

constexpr int kRandomChars = 6;
constexpr int kMaxNameBytes = 255;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

QString randomSuffix()
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < kRandomChars; ++i)
        s.append(QLatin1Char(kChars[QRandomGenerator::system()->bounded(int(sizeof kChars) - 1)]));
    return s;
}

bool isTemporaryName(const QString &name, const QString &prefix)
{
    if (name.size() != prefix.size() + kRandomChars || !name.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (!(c.isDigit() || (c.unicode() < 0x80 && c.isLetter())))
            return false;
    }
    return true;
}

bool olderThanProgram(const struct stat &st)
{
    return st.st_mtim.tv_sec < kProgramStart.tv_sec
           || (st.st_mtim.tv_sec == kProgramStart.tv_sec && st.st_mtim.tv_nsec < kProgramStart.tv_nsec);
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Creates a new file of a temporary name in folder (or, with linkFrom, gives
// that open file the name) and returns the name; errno tells after a failure.
QString createTemporaryName(const QString &folder, const QString &prefix, int *fd, int linkFrom)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = folder + QLatin1Char('/') + prefix + randomSuffix();
        const QByteArray p = encoded(path);
        if (linkFrom >= 0) {
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(linkFrom);
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, p.constData(), AT_SYMLINK_FOLLOW) == 0)
                return path;
        } else {
            *fd = ::open(p.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (*fd >= 0)
                return path;
        }
        if (errno != EEXIST)
            return QString();
    }
    errno = EEXIST;
    return QString();
}

} // namespace

ReplacingFile::ReplacingFile(const QString &target) : m_target(target) {}

ReplacingFile::~ReplacingFile()
{
    discard();
}

void ReplacingFile::setUnnamedFilesAllowed(bool allowed)
{
    g_unnamedAllowed = allowed;
}

QString ReplacingFile::temporaryPrefix(const QString &targetName)
{
    // A file name holds at most 255 bytes: a long target name is cut.
    const int room = kMaxNameBytes - 1 - int(qstrlen(".lumetra-tmp-")) - kRandomChars;
    return QLatin1Char('.') + QString::fromUtf8(utf8Cut(targetName, room))
           + QStringLiteral(".lumetra-tmp-");
}

int ReplacingFile::removeStaleTemporaries(const QString &target)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    const QString prefix = temporaryPrefix(info.fileName());
    const QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    int removed = 0;
    for (const QString &name : names) {
        if (!isTemporaryName(name, prefix))
            continue;
        const QByteArray p = encoded(folder + QLatin1Char('/') + name);
        const int fd = ::open(p.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {}, now {};
        // A writer holds its file locked until it is renamed or removed:
        // a lock we can take means nobody is writing it.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
            && olderThanProgram(st) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::lstat(p.constData(), &now) == 0 && sameFile(st, now) && ::unlink(p.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

bool ReplacingFile::fail(const QString &file, int err)
{
    m_error = file + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
    discard();
    return false;
}

void ReplacingFile::discard()
{
    if (!m_tempPath.isEmpty()) {
        ::unlink(encoded(m_tempPath).constData());
        m_tempPath.clear();
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool ReplacingFile::openUnnamed(const QString &folder)
{
#ifdef O_TMPFILE
    // The file is linked in through /proc at the end.
    if (!g_unnamedAllowed || ::access("/proc/self/fd", X_OK) != 0)
        return false;
    m_fd = ::open(encoded(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (m_fd < 0)
        return false;
    ::flock(m_fd, LOCK_EX | LOCK_NB); // held while it has a name, at the end
    return true;
#else
    Q_UNUSED(folder);
    return false;
#endif
}

bool ReplacingFile::openNamed(const QString &folder)
{
    const QString prefix = temporaryPrefix(localName(m_final));
    for (int attempt = 0; attempt < 10; ++attempt) {
        int fd = -1;
        const QString path = createTemporaryName(folder, prefix, &fd, -1);
        if (path.isEmpty())
            return fail(folder, errno);
        m_fd = fd;
        m_tempPath = path;
        // Locked at once; a file system without locks still saves.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            discard(); // another run's cleaner took it in the instant between
            continue;
        }
        // Still ours under that name? (Same reason.)
        struct stat mine {}, named {};
        if (::fstat(fd, &mine) == 0 && ::lstat(encoded(path).constData(), &named) == 0
            && sameFile(mine, named))
            return true;
        m_tempPath.clear(); // the name is no longer ours: do not remove it
        discard();
    }
    return fail(folder, EEXIST);
}

bool ReplacingFile::open()
{
    discard();
    m_error.clear();
    m_keepMode = false;

    // Follow links, so that a show reached through one is replaced where it lives.
    QFileInfo info(m_target);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    m_final = info.absoluteFilePath();

    struct stat st {};
    const QByteArray f = encoded(m_final);
    if (::stat(f.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return fail(m_final, EISDIR);
        if (::access(f.constData(), W_OK) != 0)
            return fail(m_final, errno);
        m_keepMode = true;
        m_mode = st.st_mode & 07777;
    }

    const QString folder = info.absolutePath();
    removeStaleTemporaries(m_final);
    if (!openUnnamed(folder) && !openNamed(folder))
        return false;
    if (m_keepMode)
        ::fchmod(m_fd, mode_t(m_mode));
    return true;
}

bool ReplacingFile::commit(const std::function<bool()> &beforeReplace)
{
    m_declined = false;
    if (m_fd < 0)
        return fail(m_final, EBADF);
    if (::fsync(m_fd) != 0)
        return fail(m_final, errno);
    const QString folder = QFileInfo(m_final).absolutePath();
    if (m_tempPath.isEmpty()) {
        // An unnamed file gets a temporary name first: rename() replaces the
        // target in one step, a link cannot.
        int unused = -1;
        m_tempPath = createTemporaryName(folder, temporaryPrefix(localName(m_final)), &unused, m_fd);
        if (m_tempPath.isEmpty())
            return fail(m_final, errno);
    }
    if (beforeReplace && !beforeReplace()) {
        m_declined = true;
        return fail(m_final, ECANCELED);
    }
    if (::rename(encoded(m_tempPath).constData(), encoded(m_final).constData()) != 0)
        return fail(m_final, errno);
    m_tempPath.clear();
    ::close(m_fd); // its contents are on disk already
    m_fd = -1;
    // The new name on disk too.
    const int dirFd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace lumetra
