// SPDX-License-Identifier: GPL-3.0-or-later
// Stepping through a show of 50 photo-like 6000 x 4000 JPEGs in the 612 x 429
// image area of the show window, with and without the read-ahead of the next
// slide, beside one full decode and one reduced-scale decode of such a photo.
// A step is measured from the command (Next) to the slide painted on screen.
// Next after the slide has been on screen for a while (a read-ahead hit),
// Back after it has been on screen for one second, and each step of a
// presenter going to and fro are measured at 612 x 429, 1920 x 1080 and
// 3840 x 2160 (the slides either side are read ahead meanwhile). A frame is
// 16 ms: each of these should take less. A crossfade at 1920 x 1080 counts
// the frames it painted against the frames its length called for at the
// display's frame rate.
// LUMETRA_BENCH_SHOTS=DIR (run under an X server) writes instead pictures of
// a crossfade half way and of a full-screen show to DIR.
// With the read-ahead the show's delay between steps is not timed: the next
// slide is decoded in the background meanwhile, as it is in a running show.
#include "document/showdocument.h"
#include "platform/mididevice.h"
#include "platform/prompter.h"
#include "platform/ui/jpegloader.h"
#include "show/showsettings.h"
#include "show/slidefit.h"
#include "show/ui/crossfade.h"
#include "show/ui/showimage.h"
#include "show/ui/showwindow.h"
#include "silentprompter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QKeyEvent>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace lumetra;
using bench::SilentPrompter;

namespace {

constexpr int Photos = 50;
constexpr int PhotoWidth = 6000;
constexpr int PhotoHeight = 4000;
const QSize Area(612, 429);

// A photo-like picture: a sky-to-ground gradient, soft blobs of colour and
// sensor grain, so that it compresses like a photograph (about 4 MB at
// quality 90), not like a flat test card.
QImage photo(int seed)
{
    QRandomGenerator rng(quint32(seed) * 7919u + 1u);
    QImage img(PhotoWidth, PhotoHeight, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, PhotoHeight);
    sky.setColorAt(0, QColor::fromHsv(200 + seed % 40, 160, 200));
    sky.setColorAt(0.55, QColor::fromHsv(30 + seed % 20, 90, 230));
    sky.setColorAt(1, QColor::fromHsv(90 + seed % 30, 150, 90));
    p.fillRect(img.rect(), sky);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        const QPointF c(rng.bounded(PhotoWidth), rng.bounded(PhotoHeight));
        const qreal r = 80 + rng.bounded(600);
        QRadialGradient g(c, r);
        g.setColorAt(0, QColor(rng.bounded(256), rng.bounded(256), rng.bounded(256), 170));
        g.setColorAt(1, Qt::transparent);
        p.setBrush(g);
        p.drawEllipse(c, r, r);
    }
    p.end();
    quint32 state = quint32(seed) + 12345u;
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

// The photos, made once and kept in the temporary folder between runs.
QStringList photos()
{
    static QStringList paths;
    if (!paths.isEmpty())
        return paths;
    const QString dir = QDir::tempPath() + QStringLiteral("/lumetra-bench-show-6000x4000");
    QDir().mkpath(dir);
    for (int i = 0; i < Photos; ++i) {
        const QString path = QStringLiteral("%1/photo%2.jpg").arg(dir).arg(i, 2, 10, QLatin1Char('0'));
        if (!QFileInfo(path).isFile() || QFileInfo(path).size() < 100000) {
            std::fprintf(stderr, "making %s\n", qPrintable(path));
            if (!photo(i).save(path, "JPEG", 90))
                qFatal("cannot write %s", qPrintable(path));
        }
        paths << path;
    }
    return paths;
}

// A show of the photos in its window, the image area 612 x 429, captions off.
struct Show {
    SilentPrompter prompter;
    ShowDocument doc;
    QTimer timer;
    NullMidiDevice device;
    QAction captions;
    std::unique_ptr<TfmShow> window;

    explicit Show(bool prefetch, QSize area = Area, Transition transition = Transition::None)
    {
        for (const QString &p : photos()) {
            doc.slideFiles.append(p);
            doc.slideCaptions.append(QStringLiteral(" "));
        }
        doc.setAdvance(false); // stepped by Next only
        doc.setMusicEnabled(false);
        captions.setCheckable(true);
        window = std::make_unique<TfmShow>(doc, prompter, timer, device, captions);
        window->loader().prefetchEnabled = prefetch;
        ShowSettings settings;
        settings.transition = transition;
        window->setSettings(settings);
        window->btBeginClick();
        window->loader().setBudget(SlideLoader::budgetFor(area));
        window->layout()->activate();
        window->resize(window->size() + area - window->ImageScroll->size());
        window->layout()->activate();
        // The resize refits the slide on screen once the event loop runs.
        QCoreApplication::processEvents();
        settle();
        idle();
        if (window->ImageScroll->size() != area)
            qFatal("image area is not %d x %d", area.width(), area.height());
    }
    ~Show() { window->close(); }

    // Until the slide on screen is decoded and painted.
    void settle()
    {
        while (window->isLoading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        window->jpgImage->repaint();
    }
    // What a running show does between steps: the read-ahead finishes.
    void idle()
    {
        window->loader().waitForIdle();
        QCoreApplication::processEvents();
    }
};

void BM_FullDecode(benchmark::State &state)
{
    const QStringList paths = photos();
    int i = 0;
    for (auto _ : state) {
        QImage img = JpegLoader::load(paths.at(i++ % Photos));
        benchmark::DoNotOptimize(img.bits());
        if (img.size() != QSize(PhotoWidth, PhotoHeight))
            state.SkipWithError("full decode failed");
    }
}
BENCHMARK(BM_FullDecode)->Unit(benchmark::kMillisecond);

void BM_ReducedScaleDecode(benchmark::State &state)
{
    const QStringList paths = photos();
    const SlidePlacement p = fitSlide(PhotoWidth, PhotoHeight, Area.width(), Area.height(), true);
    int i = 0;
    for (auto _ : state) {
        QImage img = JpegLoader::load(paths.at(i++ % Photos), QSize(p.width, p.height));
        benchmark::DoNotOptimize(img.bits());
        if (img.size() != QSize(p.width, p.height))
            state.SkipWithError("reduced decode failed");
    }
}
BENCHMARK(BM_ReducedScaleDecode)->Unit(benchmark::kMillisecond);

void BM_StepWithoutPrefetch(benchmark::State &state)
{
    Show show(false);
    for (auto _ : state) {
        show.window->Next1Click();
        show.settle();
    }
    state.counters["prefetch_hits"] = show.window->loader().prefetchHits;
}
BENCHMARK(BM_StepWithoutPrefetch)->Unit(benchmark::kMillisecond)->Iterations(Photos);

// The event loop runs for `ms` milliseconds, as it does while a slide is on
// screen: the read-ahead goes on meanwhile.
void runFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Next after the slide has been on screen for a while: the next slide is
// held, so Next paints at once (a read-ahead hit).
void BM_StepWithPrefetch(benchmark::State &state)
{
    Show show(true, QSize(int(state.range(0)), int(state.range(1))));
    for (auto _ : state) {
        state.PauseTiming();
        show.idle();
        state.ResumeTiming();
        show.window->Next1Click();
        show.settle();
    }
    state.counters["prefetch_hits"] = show.window->loader().prefetchHits;
}
BENCHMARK(BM_StepWithPrefetch)
    ->Args({612, 429})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Photos);

// Back after the slide has been on screen for one second.
void BM_BackAfterASecond(benchmark::State &state)
{
    Show show(true, QSize(int(state.range(0)), int(state.range(1))));
    for (auto _ : state) {
        state.PauseTiming();
        show.window->Next1Click();
        show.settle();
        runFor(1000);
        state.ResumeTiming();
        show.window->Back1Click();
        show.settle();
        state.PauseTiming();
        show.idle();
        state.ResumeTiming();
    }
    state.counters["held_hits"] = show.window->loader().prefetchHits;
    state.counters["held_MB"] = double(show.window->loader().heldBytes()) / (1 << 20);
    state.counters["budget_MB"] = double(show.window->loader().budget()) / (1 << 20);
}
BENCHMARK(BM_BackAfterASecond)
    ->Args({612, 429})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// A presenter going to and fro (Next, Back, Next, Back ...), with a pause
// after each step in which the read-ahead finishes: each step after a change
// of direction is timed.
void BM_StepAfterChangeOfDirection(benchmark::State &state)
{
    Show show(true, QSize(int(state.range(0)), int(state.range(1))));
    show.window->Next1Click();
    show.settle();
    bool forward = false;
    for (auto _ : state) {
        state.PauseTiming();
        show.idle();
        state.ResumeTiming();
        forward ? show.window->Next1Click() : show.window->Back1Click();
        show.settle();
        forward = !forward;
    }
    state.counters["held_hits"] = show.window->loader().prefetchHits;
}
BENCHMARK(BM_StepAfterChangeOfDirection)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// A crossfade of the default length between two photos at 1920 x 1080: the
// frames painted against the frames expected at the display's frame rate.
void BM_Crossfade1080p(benchmark::State &state)
{
    Show show(true, QSize(1920, 1080), Transition::Crossfade);
    int painted = 0;
    int expected = 0;
    for (auto _ : state) {
        state.PauseTiming();
        show.idle();
        state.ResumeTiming();
        show.window->Next1Click();
        show.settle();
        while (show.window->crossfade().isRunning())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        painted += show.window->crossfade().framesPainted();
        expected += show.window->crossfade().framesExpected();
    }
    state.counters["frames_painted"] = painted;
    state.counters["frames_expected"] = expected;
    state.counters["frames_dropped"] = std::max(0, expected - painted);
}
BENCHMARK(BM_Crossfade1080p)->Unit(benchmark::kMillisecond)->Iterations(10);

// Pictures of the show for a person to look at: a crossfade half way and a
// full-screen show without its status bar.
int takeShots(const QString &dir)
{
    QDir().mkpath(dir);
    SilentPrompter prompter;
    ShowDocument doc;
    QTimer timer;
    NullMidiDevice device;
    QAction captions;
    captions.setCheckable(true);
    captions.setChecked(true);
    // Two pictures that tell apart at a glance: a white disc on red, and a
    // yellow band on blue.
    QStringList paths;
    for (int i = 0; i < 2; ++i) {
        QImage img(2400, 1600, QImage::Format_RGB32);
        img.fill(i == 0 ? QColor(200, 30, 30) : QColor(20, 40, 200));
        QPainter p(&img);
        p.setPen(Qt::NoPen);
        p.setBrush(i == 0 ? QColor(Qt::white) : QColor(250, 220, 0));
        if (i == 0)
            p.drawEllipse(QPoint(800, 800), 500, 500);
        else
            p.drawPolygon(QPolygon({QPoint(1000, 0), QPoint(1600, 0), QPoint(2000, 1600), QPoint(1400, 1600)}));
        p.end();
        paths << QStringLiteral("%1/slide%2.jpg").arg(dir).arg(i + 1);
        img.save(paths.last(), "JPEG", 90);
    }
    for (int i = 0; i < 2; ++i) {
        doc.slideFiles.append(paths.at(i));
        // The second caption is as long as the caption editor takes, in wide letters.
        doc.slideCaptions.append(i == 0 ? QStringLiteral("Red with a white disc")
                                        : QString(75, QLatin1Char('W')));
    }
    doc.setAdvance(false);
    doc.setMusicEnabled(false);
    TfmShow show(doc, prompter, timer, device, captions);
    ShowSettings settings;
    settings.transition = Transition::Crossfade;
    settings.crossfadeSeconds = 2.0;
    show.setSettings(settings);
    show.btBeginClick();
    auto wait = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    auto shot = [&](const QString &name) {
        QScreen *screen = show.screen();
        screen->grabWindow(0).save(dir + QLatin1Char('/') + name);
        std::fprintf(stderr, "wrote %s/%s\n", qPrintable(dir), qPrintable(name));
    };
    while (show.isLoading())
        wait(20);
    show.loader().waitForIdle();
    wait(1000);
    show.Next1Click();
    while (show.isLoading())
        wait(5);
    while (show.crossfade().progress() < 0.5 && show.crossfade().isRunning())
        QCoreApplication::processEvents();
    show.crossfade().hold();
    show.crossfade().repaint();
    wait(300);
    std::fprintf(stderr, "crossfade held at %.2f\n", show.crossfade().progress());
    shot(QStringLiteral("crossfade-half-way.png"));
    show.crossfade().resume();
    while (show.crossfade().isRunning())
        wait(20);
    wait(300);
    shot(QStringLiteral("long-caption.png"));
    std::fprintf(stderr, "window %d x %d with a caption of 75 W\n", show.width(), show.height());
    show.toggleFullScreen(); // F11
    wait(1500);
    shot(QStringLiteral("full-screen.png"));
    std::fprintf(stderr, "full screen %d, status bar visible %d\n", int(show.isFullScreen()),
                 int(show.sbShowStatus->isVisible()));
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QApplication app(argc, argv);
    photos();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
