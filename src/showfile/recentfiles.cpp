#include "showfile/recentfiles.h"

#include "document/paths.h"

#include <QFileInfo>

namespace lumetra {

QString recentFilesPath(const QString &exeDir)
{
    return AddSlash(exeDir) + QStringLiteral("rctf");
}

void UpdateRecentFiles(TextList &recentFiles, const QString &exeDir, const QString &path,
                       bool reload)
{
    const QString listFile = recentFilesPath(exeDir);
    if (reload && QFileInfo::exists(listFile)) {
        TextList loaded;
        if (!loaded.loadFromFile(listFile))
            return; // unreadable: the list stays as it was
        QStringList kept;
        for (const QString &p : loaded.items()) {
            if (!p.isEmpty() && QFileInfo(p).isFile())
                kept.append(p);
        }
        recentFiles.setItems(kept);
    }
    if (!path.isEmpty() && QFileInfo(path).isFile() && recentFiles.indexOf(path) < 0)
        recentFiles.insert(0, path);
    while (recentFiles.count() > MaxRecentFiles)
        recentFiles.removeAt(recentFiles.count() - 1);
    recentFiles.saveToFile(listFile); // a failure leaves the list right for this run
}

} // namespace lumetra
