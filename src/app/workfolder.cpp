#include "app/workfolder.h"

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

} // namespace lumetra
