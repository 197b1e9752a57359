#include "showfile/workfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace lumetra {

QString workFolderBase()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
         + QStringLiteral("/Lumetra/~LumetraSlides");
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
        QFile::remove(path);
    }
}

WorkFolder::WorkFolder(const QString &base)
    : m_path(chooseWorkDir(base))
{
    ClearWorkDir(m_path);
}

WorkFolder::~WorkFolder()
{
    if (!m_removed)
        remove();
}

QString WorkFolder::parentFolder() const
{
    return QFileInfo(m_path).absolutePath();
}

int WorkFolder::remove()
{
    m_removed = true;
    ClearWorkDir(m_path);
    return removeWorkDir(m_path);
}

} // namespace lumetra
