// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

namespace lumetra {

// Where a copy of the program finds its files.
struct DataFolders {
    QString data;           // read-only data: the user's guide, the shipped tracks
    QString user;           // the program folder (exeDir): recent files, the user's track library
    bool installed = false; // the data came from <prefix>/share/lumetra
};

// The folder an installed copy reads its data from: ../share/lumetra beside
// the executable's folder (bin/), cleaned.
QString installedDataFolder(const QString &executableFolder);

// An installed copy (its executable has ../share/lumetra) reads its data from
// there and keeps the user's files in the per-user data folder, even when it
// may write to its own folder (root, or a prefix in the user's home): nothing
// of a user belongs in bin/. Any other copy (the build tree, a portable
// folder) finds its data beside the executable and keeps the user's files by
// the program-folder rule (beside the executable when writable). A program
// folder given on the command line (programFolderOption) takes the user's
// files instead; the data stays where the copy has it.
// The read-only data folder of the copy whose executable is in the folder:
// installedDataFolder when it exists, else the executable's folder.
QString dataFolderOf(const QString &executableFolder);

DataFolders locateDataFolders(const QString &executableFolder,
                              const QString &programFolderOption = QString());

// Names inside the data and program folders.
QString userGuideFileName();   // "LUMETRA USERS GUIDE.html"
QString trackLibraryFolderName(); // "AudioTracks"
QString seededTracksFileName();   // the list of shipped tracks already given to the user

struct SeedReport {
    QStringList copied; // names copied into the user's library
    QStringList failed; // names that could not be copied (tried again next time)
    bool recorded = true; // false: the marker could not be written, so a copied
                          // track the user deletes would come back next time
};

// Gives the user's track library the shipped tracks (its MIDI files) it has
// not been given before. markerFile lists, one per line, every shipped name already handled;
// those are never copied again, so a track the user deleted stays deleted,
// while a track shipped by a later version still arrives. A user's own file
// of the same name is kept and counts as handled. Nothing happens when both
// folders are the same (a portable copy reads the shipped tracks in place).
SeedReport seedTrackLibrary(const QString &shippedFolder, const QString &userFolder,
                            const QString &markerFile);

// seedTrackLibrary for the folders of a copy: data/AudioTracks into
// user/AudioTracks, with the marker in the user's folder.
SeedReport seedUserTracks(const DataFolders &folders);

// The warning when shipped tracks could not be copied into the library
// folder: it names the folder and the first few tracks, counting the rest.
QString tracksNotCopiedText(const QString &libraryFolder, const QStringList &names);

} // namespace lumetra
