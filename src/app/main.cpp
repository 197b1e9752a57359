// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/datafolders.h"
#include "app/startup.h"
#include "app/translations.h"
#include "app/ui/appwindows.h"
#include "app/ui/lumetraapplication.h"
#include "app/ui/mainwindow.h"
#include "export/videoplan.h"
#include "platform/fluid/fluidmididevice.h"
#include "platform/fluid/offlinemusic.h"
#include "platform/termination.h"
#include "platform/ui/jpegloader.h"
#include "platform/ui/qtprompter.h"
#include "platform/videomodule.h"
#include "tools/aboutversion.h"

#include <cstdio>

namespace {

// Names the program and gives it the catalogues of the user's language (from
// the data folder) before any text is made.
void nameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Lumetra"));
    QCoreApplication::setApplicationVersion(lumetra::programVersion());
    lumetra::installTranslations(lumetra::dataFolderOf(QCoreApplication::applicationDirPath()));
}

// --help and --version need no display: they are answered before the
// window system is opened.
bool answeredWithoutWindows(int argc, char *argv[])
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const lumetra::StartupRequest first = lumetra::parseStartup(args);
    if (!first.help && !first.version)
        return false;
    QCoreApplication core(argc, argv);
    nameTheProgram();
    const lumetra::StartupRequest request = lumetra::parseStartup(QCoreApplication::arguments());
    const QString text = request.help ? request.helpText
                                      : QCoreApplication::applicationName() + QLatin1Char(' ')
                                            + QCoreApplication::applicationVersion() + QLatin1Char('\n');
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (answeredWithoutWindows(argc, argv))
        return 0;
    lumetra::LumetraApplication app(argc, argv);
    nameTheProgram();
    QGuiApplication::setDesktopFileName(QStringLiteral("lumetra"));
    if (!lumetra::quitOnTerminationSignals(app))
        qWarning("lumetra: cannot watch for termination signals");
    lumetra::StartupRequest request = lumetra::parseStartup(QCoreApplication::arguments());

    // Where this copy's data and the user's files are: found here, once, and
    // handed to every window through AppWindows. An installed copy keeps the
    // user's files in the per-user folder, whose track library receives the
    // shipped tracks.
    const lumetra::DataFolders &folders = request.options.folders = lumetra::locateDataFolders(
        QCoreApplication::applicationDirPath(), request.programFolder);
    const lumetra::SeedReport seeded = lumetra::seedUserTracks(folders);
    for (const QString &name : seeded.failed)
        qWarning("lumetra: cannot copy the shipped track %s into %s", qPrintable(name),
                 qPrintable(folders.user));
    // And said in the window, once.
    request.options.tracksNotCopied = seeded.failed;

    // The largest picture decoded at once, decided here for the whole run:
    // Qt's allocation limit holds it for every reader (the slides of a
    // show), and the viewer plans its decodes within it.
    const lumetra::DecodeBudget decodeBudget = lumetra::DecodeBudget::forThisMachine();
    lumetra::JpegLoader::useDecodeBudget(decodeBudget);

    lumetra::QtPrompter prompter;
    // One synthesizer for the show's music and the track preview; it loads
    // nothing until music is first wanted. The devices outlive the windows.
    const std::shared_ptr<lumetra::FluidEngine> music = lumetra::FluidEngine::create();
    lumetra::FluidMidiDevice showMusic(music);
    lumetra::FluidMidiDevice previewMusic(music);
    // Exported videos: FFmpeg writes them (in a module loaded at the first
    // export), FluidSynth renders their music; the same module decodes songs
    // (the video's and the import's).
    lumetra::VideoModule videoModule(
        lumetra::videoModuleCandidates(QCoreApplication::applicationDirPath(), QStringLiteral(LUMETRA_LIB_FOLDER)));
    const lumetra::VideoExporter::Services video{
        [&videoModule] { return videoModule.newEncoder(); },
        [] { return std::make_unique<lumetra::OfflineMusic>(lumetra::VideoSampleRate); },
        [&videoModule] { return videoModule.newSongDecoder(); }};
    lumetra::AppWindows windows(prompter, request.options, {&showMusic, &previewMusic}, decodeBudget,
                                video);
    windows.fmMain().show();
    return app.exec();
}
