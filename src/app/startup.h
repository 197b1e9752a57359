// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "app/datafolders.h"

#include <QString>
#include <QStringList>

namespace lumetra {

// What the start-up hands the windows: the main window's state and the show
// to open after the splash box (from the command line), and the folders of
// this copy, which main() finds once (locateDataFolders) before any window
// exists.
struct StartupOptions {
    enum class WindowState { Normal, Minimized, Maximized };
    WindowState windowState = WindowState::Normal;
    QString showPath; // the first positional argument; later ones are ignored
    // folders.user is the program folder (exeDir: recent files, the track
    // library); folders.data holds the user's guide and the shipped tracks.
    DataFolders folders;
    // How long the splash box shows at the first showing; 0 shows none
    // (window tests, which must not wait for it).
    int splashMilliseconds = 3000;
    // Shipped tracks that could not be copied into the user's track library
    // (seedUserTracks): the main window says so once, at its first showing.
    QStringList tracksNotCopied;
};

// The command line read: the options, or a request for the help or version
// text (the program prints it and ends).
struct StartupRequest {
    StartupOptions options;
    // "--program-folder DIR", absolute; empty when not given. It takes the
    // user's files (locateDataFolders).
    QString programFolder;
    bool help = false;
    bool version = false;
    QString helpText;
};

// Reads the whole command line, program name first: "--minimized",
// "--maximized" (the last one given wins), "--program-folder DIR", "--help",
// "--version", and the first argument that is not an option (the show).
// Unknown options are ignored, so that a launcher's extras do no harm; "--"
// ends the options.
StartupRequest parseStartup(const QStringList &commandLine);

// The program folder: the executable's folder when it is writable (a portable
// install, the build tree), otherwise the per-user data folder, created when
// missing. Recent files and the track library live there. The
// writability test is a parameter so that the fallback can be tried by any
// user, root included.
bool folderWritable(const QString &folder);
QString programFolder(const QString &executableFolder,
                      bool (*writable)(const QString &) = &folderWritable);

} // namespace lumetra
