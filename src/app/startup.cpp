// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace lumetra {

// Turns the command line into a StartupRequest and chooses the folder that keeps the user's files.
// parseStartup declares the options on a QCommandLineParser, parses without stopping at errors,
// and reads the window state, program folder and show from the result. programFolder tests the
// executable's folder with the predicate it is given, and falls back to the per-user data folder.
StartupRequest parseStartup(const QStringList &commandLine)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("Startup", "Lumetra makes and plays slide shows of JPEG pictures."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption minimized(QStringLiteral("minimized"),
                                       QCoreApplication::translate("Startup", "Start with the main window minimized."));
    const QCommandLineOption maximized(QStringLiteral("maximized"),
                                       QCoreApplication::translate("Startup", "Start with the main window maximized."));
    const QCommandLineOption folder(
        QStringLiteral("program-folder"),
        QCoreApplication::translate("Startup", "Keep recent files and the track library in <folder> (default: the "
                                               "program's folder when writable and not installed, else the user's "
                                               "data folder)."),
        QCoreApplication::translate("Startup", "folder"));
    parser.addOption(minimized);
    parser.addOption(maximized);
    parser.addOption(folder);
    parser.addPositionalArgument(QStringLiteral("show"), QCoreApplication::translate("Startup", "The .cjf show to open."),
                                 QStringLiteral("[show.cjf]"));
    // An unknown option makes parse() report an error but the rest is still
    // read; unknown options are ignored.
    parser.parse(commandLine);

    StartupRequest r;
    r.help = parser.isSet(help);
    r.version = parser.isSet(version);
    if (r.help)
        r.helpText = parser.helpText();
    // The last of the two window states on the line wins.
    for (const QString &name : parser.optionNames()) {
        if (name == QLatin1String("minimized"))
            r.options.windowState = StartupOptions::WindowState::Minimized;
        else if (name == QLatin1String("maximized"))
            r.options.windowState = StartupOptions::WindowState::Maximized;
    }
    if (parser.isSet(folder))
        r.programFolder = QDir::cleanPath(QDir(parser.value(folder)).absolutePath());
    for (const QString &a : parser.positionalArguments()) {
        // Empty arguments are skipped; the first non-empty one is the show.
        if (!a.isEmpty()) {
            r.options.showPath = a;
            break;
        }
    }
    return r;
}

bool folderWritable(const QString &folder)
{
    const QFileInfo fi(folder);
    // A path that does not exist, or is a file, counts as not writable.
    return fi.isDir() && fi.isWritable();
}

QString programFolder(const QString &executableFolder, bool (*writable)(const QString &))
{
    QString dir = QDir::cleanPath(executableFolder);
    if (writable(dir))
        return dir;
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // With no per-user location the executable's folder is returned even though it failed the
    // test.
    if (data.isEmpty())
        return dir;
    // The result of mkpath is not checked; the path is returned whether or not it could be made.
    QDir().mkpath(data);
    return QDir::cleanPath(data);
}

} // namespace lumetra
