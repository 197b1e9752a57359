// SPDX-License-Identifier: GPL-3.0-or-later
#include "showfile/recentfiles.h"

#include "document/paths.h"

#include <QFileInfo>

#include <optional>

namespace lumetra {

QString recentFilesPath(const QString &exeDir)
{
    return AddSlash(exeDir) + QStringLiteral("rctf");
}

namespace {

// The list file's entries, without empty lines, or only those that name
// existing files; nothing when it cannot be read.
std::optional<QStringList> listEntries(const QString &listFile, bool existingOnly)
{
    TextList loaded;
    if (!loaded.loadFromFile(listFile))
        return std::nullopt;
    QStringList kept;
    for (const QString &p : loaded.items()) {
        if (!p.isEmpty() && (!existingOnly || QFileInfo(p).isFile()))
            kept.append(p);
    }
    return kept;
}

} // namespace

void UpdateRecentFiles(TextList &recentFiles, const QString &exeDir, const QString &path,
                       bool reload)
{
    const QString listFile = recentFilesPath(exeDir);
    if (reload && QFileInfo::exists(listFile)) {
        const std::optional<QStringList> kept = listEntries(listFile, true);
        if (!kept)
            return; // unreadable: the list stays as it was
        recentFiles.setItems(*kept);
    } else if (!reload && QFileInfo::exists(listFile)) {
        // Another copy may have written the file since this one read it. A
        // show deleted meanwhile stays in the list until the next start, here
        // as in the file.
        if (const std::optional<QStringList> onDisk = listEntries(listFile, false)) {
            TextList merged;
            merged.setItems(*onDisk);
            for (const QString &p : recentFiles.items()) {
                if (!merged.contains(p))
                    merged.append(p);
            }
            recentFiles = merged;
        }
    }
    if (!path.isEmpty() && QFileInfo(path).isFile() && recentFiles.indexOf(path) < 0)
        recentFiles.insert(0, path);
    while (recentFiles.count() > MaxRecentFiles)
        recentFiles.removeAt(recentFiles.count() - 1);
    recentFiles.saveToFile(listFile); // a failure leaves the list right for this run
}

} // namespace lumetra
