// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/datafolders.h"

#include "app/startup.h"
#include "show/tracklibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

namespace lumetra {

// Finds where a copy of the program reads its shipped data and keeps the user's files, names the
// files inside those folders, and gives the user's track library each shipped track once.
// locateDataFolders builds on installedDataFolder and dataFolderOf, and falls back to
// programFolder from the start-up code when no per-user folder can be made. seedUserTracks joins
// the folder names onto a DataFolders and hands them to seedTrackLibrary. That function reads the
// marker file through readNames, copies the shipped tracks not yet listed, then rewrites the
// marker through writeNames.
QString installedDataFolder(const QString &executableFolder)
{
    return QDir::cleanPath(executableFolder + QStringLiteral("/../share/lumetra"));
}

QString dataFolderOf(const QString &executableFolder)
{
    const QString shared = installedDataFolder(executableFolder);
    // For an executable in /opt/x/bin this yields /opt/x/share/lumetra when that folder exists,
    // else /opt/x/bin.
    return QFileInfo(shared).isDir() ? shared : QDir::cleanPath(executableFolder);
}

DataFolders locateDataFolders(const QString &executableFolder, const QString &programFolderOption)
{
    DataFolders f;
    f.installed = QFileInfo(installedDataFolder(executableFolder)).isDir();
    f.data = dataFolderOf(executableFolder);
    // The command-line folder takes only the user's files; the data folder and installed flag set
    // above are kept.
    if (!programFolderOption.isEmpty()) {
        f.user = QDir::cleanPath(programFolderOption);
        return f;
    }
    if (f.installed) {
        const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // An empty location or a failed mkpath falls through to programFolder below.
        if (!perUser.isEmpty() && QDir().mkpath(perUser)) {
            f.user = QDir::cleanPath(perUser);
            return f;
        }
        // No home to write to: the program-folder rule decides.
    }
    f.user = programFolder(executableFolder);
    return f;
}

QString userGuideFileName()
{
    return QStringLiteral("LUMETRA USERS GUIDE.html");
}

QString trackLibraryFolderName()
{
    return QStringLiteral("AudioTracks");
}

QString seededTracksFileName()
{
    return QStringLiteral("seeded-tracks");
}

namespace {

QStringList readNames(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    // Blank lines and surrounding whitespace are dropped; a missing or unreadable marker gives an
    // empty list, so every shipped name counts as new.
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QString name = QString::fromUtf8(line).trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

bool writeNames(const QString &path, const QStringList &names)
{
    // QSaveFile replaces the marker only on commit, so a failed write leaves the previous list in
    // place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const QString &n : names)
        f.write(n.toUtf8() + '\n');
    return f.commit();
}

} // namespace

SeedReport seedTrackLibrary(const QString &shippedFolder, const QString &userFolder,
                            const QString &markerFile)
{
    SeedReport report;
    const QFileInfo shipped(shippedFolder);
    if (!shipped.isDir())
        return report;
    const QFileInfo user(userFolder);
    // Comparing canonical paths catches the same folder reached through links or different
    // spellings; a user folder that does not exist yet cannot be the shipped one.
    if (user.exists() && user.canonicalFilePath() == shipped.canonicalFilePath())
        return report;

    QStringList handled = readNames(markerFile);
    const QSet<QString> known(handled.cbegin(), handled.cend());
    const QStringList names = listTrackLibrary(shippedFolder);
    bool changed = false;
    for (const QString &name : names) {
        if (known.contains(name))
            continue;
        const QString target = userFolder + QLatin1Char('/') + name;
        // A file already at the target is left untouched but still recorded as handled below.
        if (!QFileInfo::exists(target)) {
            if (!QDir().mkpath(userFolder)
                || !QFile::copy(shippedFolder + QLatin1Char('/') + name, target)) {
                // A failed name is not added to handled, so the next start tries it again.
                report.failed.append(name);
                continue;
            }
            // A copy of a read-only shipped file is the user's to change or delete.
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner
                                              | QFile::ReadGroup | QFile::ReadOther);
            report.copied.append(name);
        }
        handled.append(name);
        changed = true;
    }
    // The marker is written only when a new name was handled, so a run with nothing new never
    // creates or rewrites it.
    if (changed && !writeNames(markerFile, handled))
        report.recorded = false;
    return report;
}

QString tracksNotCopiedText(const QString &libraryFolder, const QStringList &names)
{
    constexpr int shown = 8;
    QString list = names.mid(0, shown).join(QStringLiteral(", "));
    // With 11 names the list shows the first 8 and then " and 3 more".
    if (names.size() > shown)
        list += QCoreApplication::translate("DataFolders", " and %1 more").arg(names.size() - shown);
    return QCoreApplication::translate("DataFolders", "The music tracks that come with Lumetra cannot be copied into "
                                                      "your track library, %1: it cannot be written.\n"
                                                      "Not copied: %2\n"
                                                      "Lumetra tries again at its next start.")
        .arg(libraryFolder, list);
}

SeedReport seedUserTracks(const DataFolders &folders)
{
    // All three paths join the folder name with "/", so userFolder and the marker both sit under
    // folders.user.
    return seedTrackLibrary(folders.data + QLatin1Char('/') + trackLibraryFolderName(),
                            folders.user + QLatin1Char('/') + trackLibraryFolderName(),
                            folders.user + QLatin1Char('/') + seededTracksFileName());
}

} // namespace lumetra
