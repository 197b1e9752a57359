// SPDX-License-Identifier: GPL-3.0-or-later
// The live show with moving pictures: 30 s of a full-screen show at 1920 x
// 1080 with Gentle motion, 24-megapixel photos (6000 x 4000), a 5 s delay
// and a 1 s crossfade. It counts the frames the show window painted (the
// moving picture and the crossfade, from the window's own paint events)
// against the frames the display's rate calls for over the same time, the
// gaps between painted frames longer than one and a half frame periods
// (dropped frames), and the processor time the program took meanwhile, in
// cores (user and system time over the wall time). The same show without
// motion runs beside it as the yardstick. Run it under an X server (Xvfb)
// to measure what a desktop shows; the offscreen platform paints into
// memory only.
// LUMETRA_BENCH_SHOTS=DIR (under an X server) writes instead pictures of a
// panorama half way across, an upright photo half way down and a crossfade
// of two moving slides to DIR.
#include "document/showdocument.h"
#include "platform/mididevice.h"
#include "platform/prompter.h"
#include "show/showsettings.h"
#include "show/ui/crossfade.h"
#include "show/ui/showimage.h"
#include "show/ui/showwindow.h"
#include "show/ui/slidestage.h"
#include "silentprompter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace lumetra;
using bench::SilentPrompter;

namespace {

constexpr int Photos = 7;
constexpr int PhotoWidth = 6000;
constexpr int PhotoHeight = 4000;

// A photo-like picture (gradient, blobs of colour, grain), so that it
// compresses and decodes like a photograph.
QImage photo(int seed, int width = PhotoWidth, int height = PhotoHeight)
{
    QRandomGenerator rng(quint32(seed) * 7919u + 3u);
    QImage img(width, height, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor::fromHsv(200 + seed % 40, 160, 200));
    sky.setColorAt(0.55, QColor::fromHsv(30 + seed % 20, 90, 230));
    sky.setColorAt(1, QColor::fromHsv(90 + seed % 30, 150, 90));
    p.fillRect(img.rect(), sky);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        const QPointF c(rng.bounded(width), rng.bounded(height));
        const qreal r = 80 + rng.bounded(600);
        QRadialGradient g(c, r);
        g.setColorAt(0, QColor(rng.bounded(256), rng.bounded(256), rng.bounded(256), 170));
        g.setColorAt(1, Qt::transparent);
        p.setBrush(g);
        p.drawEllipse(c, r, r);
    }
    p.end();
    quint32 state = quint32(seed) + 4321u;
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            const int n = int(state >> 27) - 16;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255),
                           qBound(0, qBlue(c) + n, 255));
        }
    }
    return img;
}

QStringList photos()
{
    static QStringList paths;
    if (!paths.isEmpty())
        return paths;
    const QString dir = QDir::tempPath() + QStringLiteral("/lumetra-bench-motion-6000x4000");
    QDir().mkpath(dir);
    for (int i = 0; i < Photos; ++i) {
        const QString path = QStringLiteral("%1/photo%2.jpg").arg(dir).arg(i);
        if (!QFileInfo(path).isFile() || QFileInfo(path).size() < 100000) {
            std::fprintf(stderr, "making %s\n", qPrintable(path));
            if (!photo(i).save(path, "JPEG", 90))
                qFatal("cannot write %s", qPrintable(path));
        }
        paths << path;
    }
    return paths;
}

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Records when the window painted a frame of the picture or of a fade.
class FrameClock : public QObject {
public:
    QElapsedTimer clock;
    std::vector<qint64> frames; // nanoseconds

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            frames.push_back(clock.nsecsElapsed());
        return false;
    }
};

struct Outcome {
    double seconds = 0;
    double rate = 0;
    qint64 painted = 0;
    qint64 expected = 0;
    qint64 dropped = 0;
    double cores = 0;
};

Outcome runShow(Motion motion, int seconds)
{
    SilentPrompter prompter;
    ShowDocument doc;
    QTimer timer;
    NullMidiDevice device;
    QAction captions;
    captions.setCheckable(true);
    captions.setChecked(false);
    for (const QString &p : photos()) {
        doc.slideFiles.append(p);
        doc.slideCaptions.append(QStringLiteral(" "));
    }
    doc.setDelay(ShowDocument::MinDelay);
    doc.setAdvance(true);
    doc.setLoop(true);
    doc.setMusicEnabled(false);
    timer.setInterval(doc.showTimerInterval());
    TfmShow window(doc, prompter, timer, device, captions);
    ShowSettings settings;
    settings.transition = Transition::Crossfade;
    settings.crossfadeSeconds = 1.0;
    settings.motion = motion;
    window.setSettings(settings);
    window.btBeginClick();
    window.toggleFullScreen(); // F11
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 2000 || window.isLoading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    FrameClock frames;
    window.jpgImage->installEventFilter(&frames);
    window.crossfade().installEventFilter(&frames);
    frames.clock.start();
    const double cpu = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // The program's own event loop, idle between frames as it is in a show.
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    Outcome o;
    o.seconds = wall.nsecsElapsed() / 1e9;
    o.cores = (cpuSeconds() - cpu) / o.seconds;
    o.rate = window.screen() && window.screen()->refreshRate() > 1 ? window.screen()->refreshRate() : 60.0;
    o.expected = qint64(o.seconds * o.rate);
    o.painted = qint64(frames.frames.size());
    const double period = 1e9 / o.rate;
    for (size_t i = 1; i < frames.frames.size(); ++i) {
        const double gap = double(frames.frames[i] - frames.frames[i - 1]);
        if (gap > 1.5 * period)
            o.dropped += qint64(gap / period + 0.5) - 1;
    }
    window.close();
    return o;
}

void report(benchmark::State &state, const Outcome &o)
{
    state.counters["frames"] = double(o.painted);
    state.counters["expected"] = double(o.expected);
    state.counters["dropped"] = double(o.dropped);
    state.counters["rate_Hz"] = o.rate;
    state.counters["cpu_cores"] = o.cores;
}

void BM_LiveMotion1080p(benchmark::State &state)
{
    Outcome o;
    for (auto _ : state)
        o = runShow(state.range(0) ? Motion::Gentle : Motion::None, 30);
    report(state, o);
}
BENCHMARK(BM_LiveMotion1080p)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Pictures of the moving show on the screen: a panorama half way across, an
// upright photo half way down, and a crossfade of two moving slides half
// way, each written to DIR. The motion's clock is set to the moment wanted.
int takeShots(const QString &dir)
{
    QDir().mkpath(dir);
    const QString photoDir = QDir::tempPath() + QStringLiteral("/lumetra-bench-motion-shots");
    QDir().mkpath(photoDir);
    const QSize sizes[] = {{6000, 1400}, {2800, 4200}, {4000, 3000}, {4000, 3000}};
    SilentPrompter prompter;
    ShowDocument doc;
    QTimer timer;
    NullMidiDevice device;
    QAction captions;
    captions.setCheckable(true);
    captions.setChecked(true);
    const char *names[] = {"A panorama, half way across", "An upright photo, half way down",
                           "Fading out while it moves", "Fading in while it moves"};
    for (int i = 0; i < 4; ++i) {
        const QString path = QStringLiteral("%1/slide%2.jpg").arg(photoDir).arg(i);
        if (!QFileInfo(path).isFile())
            photo(i + 10, sizes[i].width(), sizes[i].height()).save(path, "JPEG", 90);
        doc.slideFiles.append(path);
        doc.slideCaptions.append(QString::fromLatin1(names[i]));
    }
    doc.setDelay(ShowDocument::MinDelay);
    doc.setAdvance(false);
    doc.setMusicEnabled(false);
    TfmShow show(doc, prompter, timer, device, captions);
    ShowSettings settings;
    settings.transition = Transition::Crossfade;
    settings.crossfadeSeconds = 2.0;
    settings.motion = Motion::Gentle;
    show.setSettings(settings);
    qint64 now = 0;
    show.stage().setClock([&now] { return now; });
    const qint64 half = (doc.showTimerInterval() + settings.transitionMilliseconds()) / 2;
    auto wait = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    auto settle = [&] {
        while (show.isLoading())
            wait(20);
    };
    auto shot = [&](const QString &name) {
        show.screen()->grabWindow(0).save(dir + QLatin1Char('/') + name);
        std::fprintf(stderr, "wrote %s/%s (motion at %lld ms, frame source %.0f,%.0f %.0fx%.0f)\n",
                     qPrintable(dir), qPrintable(name), qint64(show.stage().motionElapsed()),
                     show.stage().motionFrame().source.x(), show.stage().motionFrame().source.y(),
                     show.stage().motionFrame().source.width(), show.stage().motionFrame().source.height());
    };
    show.btBeginClick();
    show.toggleFullScreen(); // F11
    wait(1500);
    settle();
    wait(500);
    now += half;
    show.jpgImage->repaint();
    wait(300);
    shot(QStringLiteral("motion-panorama-half-way.png"));

    show.Next1Click();
    settle();
    wait(2500); // the crossfade ends
    now += half;
    show.jpgImage->repaint();
    wait(300);
    shot(QStringLiteral("motion-upright-half-way.png"));

    show.Next1Click();
    settle();
    wait(2500);
    now += half;
    show.Next1Click();
    settle();
    while (show.crossfade().progress() < 0.5 && show.crossfade().isRunning())
        QCoreApplication::processEvents();
    show.crossfade().hold();
    now += 1500;
    show.crossfade().repaint();
    wait(300);
    std::fprintf(stderr, "crossfade held at %.2f\n", show.crossfade().progress());
    shot(QStringLiteral("motion-crossfade-half-way.png"));
    show.crossfade().resume();
    show.close();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsEmpty("LUMETRA_BENCH_SHOTS")) {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        QApplication app(argc, argv);
        return takeShots(qEnvironmentVariable("LUMETRA_BENCH_SHOTS"));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QApplication app(argc, argv);
    photos();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
