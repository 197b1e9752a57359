#pragma once
#include <QString>
#include <QStringList>

namespace lumetra {

// What the command line asks of the start-up: the main window's state and the
// show to open after the splash box.
struct StartupOptions {
    enum class WindowState { Normal, Minimized, Maximized };
    WindowState windowState = WindowState::Normal;
    QString showPath; // the first positional argument; later ones are ignored
};

// Reads the arguments after the program name: "--minimized", "--maximized"
// (the last one given wins), and the first argument that is not an option.
// Unknown options are ignored; "--" ends the options.
StartupOptions parseStartup(const QStringList &arguments);

// The program folder: the executable's folder when it is writable (a portable
// install, the build tree), otherwise the per-user data folder, created when
// missing. Recent files, the track library and the guide live there.
QString programFolder(const QString &executableFolder);

} // namespace lumetra
