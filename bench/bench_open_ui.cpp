// SPDX-License-Identifier: GPL-3.0-or-later
// File, Open of a show of about 1 GB (50 slides of 20 MB) in the main window,
// from the command to "Slides: 50" in the status bar, beside what the command
// line's extract does with the same show (ExtractFiles into an empty folder)
// and a plain copy of the .cjf, with and without flushing it to disk, in the
// same run. The window's open should take no longer than the extract.
//
// Each slide is a small JPEG followed by random bytes (decoders stop at the
// end-of-image marker), so that the preview after the open has a picture to
// show and the bytes do not compress. The files go to a scratch folder under
// $LUMETRA_BENCH_DIR, or beside this binary (not /tmp, which is often a small
// RAM disk); it is removed at the end. Before each timed run everything
// written so far is flushed to disk, so no run pays for another's writing.
#include "app/startup.h"
#include "app/ui/mainwindow.h"
#include "browser/ui/statuspanels.h"
#include "document/showdocument.h"
#include "document/textlist.h"
#include "showfile/cjfformat.h"
#include "silentprompter.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

using namespace lumetra;

namespace {

constexpr int kSlides = 50;
constexpr qint64 kSlideSize = 20 * 1000 * 1000;

struct Scratch {
    std::unique_ptr<QTemporaryDir> dir;
    QString show;
};
Scratch g;

QString scratchPath(const QString &name)
{
    return g.dir->filePath(name);
}

// A prompter that answers the open dialog with the show.
class OpeningPrompter : public bench::SilentPrompter {
public:
    OpeningPrompter()
        : SilentPrompter(Answer::No)
    {
    }
    QString openFile(const FileDialog &) override { return g.show; }
};

QByteArray smallPhoto(int seed)
{
    QImage img(1600, 1200, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, img.height());
    sky.setColorAt(0, QColor::fromHsv(200 + seed % 40, 160, 200));
    sky.setColorAt(1, QColor::fromHsv(90 + seed % 30, 150, 90));
    p.fillRect(img.rect(), sky);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPEG", 90);
    return bytes;
}

bool makeShow()
{
    QStringList slides;
    QByteArray block(1 << 20, Qt::Uninitialized);
    quint32 x = 12345;
    for (int i = 0; i < kSlides; ++i) {
        const QString path = scratchPath(QStringLiteral("src/slide%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return false;
        const QByteArray jpeg = smallPhoto(i);
        out.write(jpeg);
        for (qint64 left = kSlideSize - jpeg.size(); left > 0;) {
            for (char &c : block) {
                x = x * 1103515245u + 12345u;
                c = char(x >> 23);
            }
            const qint64 n = qMin<qint64>(left, block.size());
            if (out.write(block.constData(), n) != n)
                return false;
            left -= n;
        }
        slides << path;
    }
    g.show = scratchPath(QStringLiteral("show.cjf"));
    const bool ok = CombineFiles(slides, g.show, TCjfHeader::make(kSlides, 10, true, true, true, true),
                                 TextList{});
    for (const QString &s : slides)
        QFile::remove(s);
    return ok;
}

// Everything written so far goes to disk before the next timed run.
void flushAll()
{
    ::sync();
}

void BM_CopyShow(benchmark::State &state, bool flush)
{
    const std::filesystem::path from = g.show.toStdString();
    const std::filesystem::path to = scratchPath(QStringLiteral("copy.cjf")).toStdString();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(to);
        flushAll();
        state.ResumeTiming();
        std::filesystem::copy_file(from, to);
        if (flush) {
            const int fd = ::open(to.c_str(), O_RDONLY | O_CLOEXEC);
            ::fsync(fd);
            ::close(fd);
        }
    }
    std::filesystem::remove(to);
    state.SetBytesProcessed(state.iterations() * kSlides * kSlideSize);
}
BENCHMARK_CAPTURE(BM_CopyShow, cp, false)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CopyShow, cp_fsync, true)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// What `lumetra-cjf extract` does: the show unpacked into an empty folder.
void BM_ExtractShow(benchmark::State &state)
{
    const QString work = scratchPath(QStringLiteral("extracted"));
    for (auto _ : state) {
        state.PauseTiming();
        QDir(work).removeRecursively();
        QDir().mkpath(work);
        flushAll();
        state.ResumeTiming();
        TextList slides, tracks, captions;
        TCjfHeader header;
        if (!ExtractFiles(g.show, work, header, CjfShowLists{slides, tracks, captions})) {
            state.SkipWithError("ExtractFiles failed");
            break;
        }
    }
    QDir(work).removeRecursively();
    state.SetBytesProcessed(state.iterations() * kSlides * kSlideSize);
}
BENCHMARK(BM_ExtractShow)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// File, Open in the main window, from the command to "Slides: 50".
void BM_WindowOpen(benchmark::State &state)
{
    OpeningPrompter prompter;
    StartupOptions options;
    options.folders = {scratchPath(QStringLiteral("program")), scratchPath(QStringLiteral("program"))};
    options.splashMilliseconds = 0;
    QDir().mkpath(options.folders.user);
    TfmMain w(prompter, options);
    w.show();
    QCoreApplication::processEvents();
    const QString want = QStringLiteral("Slides: %1").arg(kSlides);
    for (auto _ : state) {
        state.PauseTiming();
        // A new show empties the working folder, as the user's last show
        // would have been closed.
        w.NewSlideShow1->trigger();
        QCoreApplication::processEvents();
        flushAll();
        state.ResumeTiming();
        w.Open1->trigger();
        while (w.sbMain->sbPanel[0]->text() != want)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    state.SetBytesProcessed(state.iterations() * kSlides * kSlideSize);
    state.counters["boxes"] = prompter.boxes;
    w.NewSlideShow1->trigger();
}
BENCHMARK(BM_WindowOpen)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray base = qgetenv("LUMETRA_BENCH_DIR");
    const QString parent = base.isEmpty() ? QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath()
                                          : QString::fromLocal8Bit(base);
    g.dir = std::make_unique<QTemporaryDir>(parent + QStringLiteral("/bench_open-XXXXXX"));
    // The working folder of the window's open is in the same file system.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(g.dir->filePath(QStringLiteral("cache"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(g.dir->filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(g.dir->filePath(QStringLiteral("data"))));
    QApplication app(argc, argv);
    if (!g.dir->isValid() || !makeShow()) {
        std::fprintf(stderr, "cannot make the show in %s\n", qPrintable(parent));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
