#include "showfile/workdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lumetra {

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

} // namespace lumetra
