// SPDX-License-Identifier: GPL-3.0-or-later
// What the music costs: memory at rest and while a show plays, CPU while a
// track plays, and how soon the first note sounds. A plain program (figures,
// not timed iterations); each measurement runs in a fresh process of its own.
//
//   bench_midi_engine_ui             all measurements, one after another
//   bench_midi_engine_ui rest        resident memory 10 s after start: the
//                                    program's main window at rest beside a
//                                    bare Qt window with a menu and a status bar
//   bench_midi_engine_ui show        resident memory while a show of 24-megapixel
//                                    photos plays a shipped track
//   bench_midi_engine_ui cpu         CPU over 20 s while a shipped track plays,
//                                    beside FluidSynth's own player (fluidsynth,
//                                    audio.period-size=1024) on the same track
//   bench_midi_engine_ui latency     Begin Show to the first note: from play() to
//                                    the first rendered sample of the note, plus
//                                    the audio output's buffer
//
// The windows use the platform Qt picks (xcb under Xvfb, or offscreen).
#include "document/showdocument.h"
#include "platform/fluid/fluidmididevice.h"
#include "platform/prompter.h"
#include "show/ui/showwindow.h"
#include "silentprompter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>

using namespace lumetra;
using bench::SilentPrompter;

namespace {

const QString kTrackName = QStringLiteral("Ode to Joy.mid");

QString shippedTrack()
{
    return QStringLiteral(LUMETRA_BUILD_DIR "/AudioTracks/") + kTrackName;
}

// Resident memory of a process in MB (VmRSS), -1 when unknown.
double residentMb(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// CPU seconds (user + system) a process has used so far.
double cpuSeconds(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble(); // utime, stime
    return ticks / double(sysconf(_SC_CLK_TCK));
}

double ownCpuSeconds()
{
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
        + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Starts a program, lets it run for the given time, and returns its resident
// memory then; the program is ended afterwards.
double residentAfter(const QString &program, const QStringList &args, int ms,
                     const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, args);
    if (!p.waitForStarted())
        return -1;
    QThread::msleep(ms);
    const double mb = residentMb(p.processId());
    p.terminate();
    if (!p.waitForFinished(10000))
        p.kill();
    return mb;
}

// ---- The child processes --------------------------------------------------------

int bareWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
    w.statusBar()->showMessage(QStringLiteral("Ready"));
    w.resize(640, 480);
    w.show();
    return app.exec();
}

// A show of three 24-megapixel photos, music on with a shipped track, in the
// program's show window on the program's music engine; prints its resident
// memory after 10 s.
int playingShow(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    SilentPrompter prompter;
    ShowDocument doc;
    for (int i = 0; i < 3; ++i) {
        QImage img(6000, 4000, QImage::Format_RGB32);
        img.fill(QColor::fromHsv(40 * i, 120, 200));
        const QString path = dir.filePath(QStringLiteral("p%1.jpg").arg(i));
        img.save(path, "JPEG", 90);
        doc.slideFiles.append(path);
        doc.slideCaptions.append(QStringLiteral(" "));
    }
    doc.trackFiles.append(shippedTrack());
    doc.setMusicEnabled(true);
    doc.setDelay(5);
    QTimer timer;
    QAction captions;
    captions.setCheckable(true);
    const std::shared_ptr<FluidEngine> engine = FluidEngine::create();
    FluidMidiDevice music(engine);
    TfmShow window(doc, prompter, timer, music, captions);
    window.btBeginClick();
    QTimer::singleShot(10000, &app, [&] {
        std::printf("%.1f %s\n", residentMb(getpid()), qPrintable(engine->outputName()));
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}

// ---- The measurements -------------------------------------------------------------

void rest(const QString &self)
{
    const double bare = residentAfter(self, {QStringLiteral("bare-window")}, 10000);
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    const double program = residentAfter(
        QStringLiteral(LUMETRA_PROGRAM),
        {QStringLiteral("--program-folder"), home.filePath(QStringLiteral("program"))}, 10000, env);
    std::printf("resident 10 s after start: bare Qt window %.1f MB, Lumetra %.1f MB (%.2f times)\n",
                bare, program, program / bare);
}

void show(const QString &self)
{
    QProcess p;
    p.start(self, {QStringLiteral("playing-show")});
    p.waitForFinished(120000);
    const QList<QByteArray> out = p.readAllStandardOutput().trimmed().split(' ');
    std::printf("resident while a show of 24-megapixel photos plays %s: %s MB (output: %s)\n",
                qPrintable(kTrackName), out.value(0).constData(), out.value(1).constData());
}

void cpu()
{
    constexpr int Seconds = 20;
    const std::shared_ptr<FluidEngine> engine = FluidEngine::create();
    FluidMidiDevice device(engine);
    QString error;
    if (!device.open(shippedTrack(), &error)) {
        std::printf("cpu: %s\n", qPrintable(error));
        return;
    }
    device.play();
    // The first seconds load the synthesizer; the track then plays on.
    QThread::msleep(1000);
    const double before = ownCpuSeconds();
    QThread::msleep(Seconds * 1000);
    const double ours = (ownCpuSeconds() - before) / Seconds * 100;
    const QString output = device.outputName();
    device.close();
    std::printf("CPU while %s plays: Lumetra %.1f %% of a core (output: %s)\n", qPrintable(kTrackName),
                ours, qPrintable(output));

    // FluidSynth's own player: to the same kind of output (a file it renders
    // in real time, /dev/null, where no sound device opens).
    const QString fluid = QStandardPaths::findExecutable(QStringLiteral("fluidsynth"));
    if (fluid.isEmpty()) {
        std::printf("   fluidsynth is not installed: no comparison\n");
        return;
    }
    const QString driver = output == QLatin1String("silent") ? QStringLiteral("file") : output;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(fluid, {QStringLiteral("-ni"), QStringLiteral("-a"), driver, QStringLiteral("-o"),
                    QStringLiteral("audio.file.name=/dev/null"), QStringLiteral("-o"),
                    QStringLiteral("audio.period-size=1024"), QStringLiteral("-r"),
                    QStringLiteral("44100"), engine->soundFont(), shippedTrack()});
    if (!p.waitForStarted())
        return;
    QThread::msleep(1000);
    const double start = cpuSeconds(p.processId());
    QThread::msleep(Seconds * 1000);
    const double theirs = (cpuSeconds(p.processId()) - start) / Seconds * 100;
    p.kill();
    p.waitForFinished();
    std::printf("   fluidsynth -a %s, audio.period-size=1024: %.1f %% (Lumetra: %.2f times)\n",
                qPrintable(driver), theirs, ours / theirs);
}

// How the engine stands when play() comes.
enum class EngineState {
    Cold,     // nothing loaded: the first play of a run
    Warm,     // preloaded
    LetGo,    // loaded once, then released after its time without music
    Refetched // released, then loaded again (the main window brought to the front)
};

const char *stateName(EngineState s)
{
    switch (s) {
    case EngineState::Cold: return "nothing loaded";
    case EngineState::Warm: return "synthesizer preloaded";
    case EngineState::LetGo: return "after the engine let go";
    case EngineState::Refetched: return "let go, then preloaded again";
    }
    return "";
}

// play() to the first sample of the note, in ms, for an engine in the state.
double firstNote(EngineState state)
{
    std::atomic<qint64> firstAt{-1};
    std::atomic<bool> listening{false};
    QElapsedTimer clock;
    FluidEngine::Options o;
    o.tap = [&](const float *l, const float *, int n) {
        if (!listening)
            return;
        for (int i = 0; i < n; ++i)
            if (std::abs(l[i]) > 0.001f && firstAt < 0)
                firstAt = clock.nsecsElapsed();
    };
    // A short time without music, so that the let-go states take seconds.
    o.releaseAfterMs = 500;
    const std::shared_ptr<FluidEngine> engine = FluidEngine::create(o);
    FluidMidiDevice device(engine);
    if (!device.open(shippedTrack()))
        return -1;
    const auto waitLoaded = [&](bool loaded) {
        for (int i = 0; i < 2000 && engine->loaded() != loaded; ++i)
            QThread::msleep(5);
    };
    if (state != EngineState::Cold) {
        device.prepare();
        waitLoaded(true);
    }
    if (state == EngineState::LetGo || state == EngineState::Refetched) {
        waitLoaded(false); // released after its time without music
        if (state == EngineState::Refetched) {
            device.prepare();
            waitLoaded(true);
        }
    }
    listening = true;
    clock.start();
    device.play();
    while (firstAt < 0 && clock.elapsed() < 10000)
        QThread::msleep(1);
    const double buffer = device.outputName() == QLatin1String("silent")
        ? 0
        : 1000.0 * FluidEngine::PeriodFrames * FluidEngine::Periods / FluidEngine::SampleRate;
    return firstAt / 1e6 + buffer;
}

void latency()
{
    for (EngineState state : {EngineState::Cold, EngineState::Warm, EngineState::LetGo, EngineState::Refetched}) {
        double worst = 0, sum = 0;
        constexpr int Runs = 5;
        for (int i = 0; i < Runs; ++i) {
            const double ms = firstNote(state);
            worst = std::max(worst, ms);
            sum += ms;
        }
        std::printf("first note after play(), %s: mean %.0f ms, worst %.0f ms of %d\n", stateName(state),
                    sum / Runs, worst, Runs);
    }
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray what = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (what == "bare-window")
        return bareWindow(argc, argv);
    if (what == "playing-show")
        return playingShow(argc, argv);
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    if (what.isEmpty() || what == "rest")
        rest(self);
    if (what.isEmpty() || what == "show")
        show(self);
    if (what.isEmpty() || what == "cpu")
        cpu();
    if (what.isEmpty() || what == "latency")
        latency();
    return 0;
}
