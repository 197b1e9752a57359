// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/datafolders.h"
#include "app/startup.h"
#include "app/translations.h"
#include "app/ui/appwindows.h"
#include "app/ui/lumetraapplication.h"
#include "app/ui/mainwindow.h"
#include "export/videoplan.h"
#include "platform/fluid/fluidmididevice.h"
#include "platform/ebur128/ebur128meter.h"
#include "platform/fluid/offlinemusic.h"
#include "platform/termination.h"
#include "platform/ui/jpegloader.h"
#include "platform/ui/qtprompter.h"
#include "platform/videomodule.h"
#include "show/loudnesslevels.h"
#include "show/showsettings.h"
#include "tools/aboutversion.h"

#include <QSettings>
#include <QStandardPaths>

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
    // FFmpeg's video writer and song decoder live in a module, loaded at the
    // first export, the first song played or imported; it stays for the
    // whole run.
    lumetra::VideoModule videoModule(
        lumetra::videoModuleCandidates(QCoreApplication::applicationDirPath(), QStringLiteral(LUMETRA_LIB_FOLDER)));
    // One synthesizer and sound output for the show's music and the track
    // preview, MIDI tracks and songs alike; it loads nothing until music is
    // first wanted. The devices outlive the windows.
    lumetra::FluidEngine::Options musicOptions;
    musicOptions.songDecoders = [&videoModule] { return videoModule.newSongDecoder(); };
    // Even loudness: each track's loudness from its tags, or measured once in
    // the background and remembered in the user's cache.
    lumetra::LoudnessLevels::Options loudness;
    loudness.songDecoders = musicOptions.songDecoders;
    loudness.midiRenderers = [] { return std::make_unique<lumetra::OfflineMusic>(lumetra::LoudnessLevels::MeasureRate); };
    loudness.midiRenderer = lumetra::offlineMusicSound();
    loudness.meters = [] { return std::make_unique<lumetra::Ebur128Meter>(); };
    loudness.cacheFile = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/Lumetra/loudness.txt");
    const auto levels = std::make_shared<lumetra::LoudnessLevels>(loudness);
    levels->setEnabled(lumetra::ShowSettings::load(*lumetra::userSettings()).evenLoudness);
    musicOptions.gains = levels;
    const std::shared_ptr<lumetra::FluidEngine> music = lumetra::FluidEngine::create(musicOptions);
    lumetra::FluidMidiDevice showMusic(music);
    lumetra::FluidMidiDevice previewMusic(music);
    // Exported videos: FFmpeg writes them and decodes their songs,
    // FluidSynth renders their MIDI tracks.
    const lumetra::VideoExporter::Services video{
        [&videoModule] { return videoModule.newEncoder(); },
        [] { return std::make_unique<lumetra::OfflineMusic>(lumetra::VideoSampleRate); },
        [&videoModule] { return videoModule.newSongDecoder(); }};
    lumetra::AppWindows windows(prompter, request.options,
                                {&showMusic, &previewMusic, [levels](bool on) { levels->setEnabled(on); }},
                                decodeBudget, video);
    windows.fmMain().show();
    return app.exec();
}
