// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's costs: the preview of a large photo (decoded at the size it
// shows) against a full decode, listing large folders, and toggling one check
// mark with 1,500 slides in the show.
#include "app/ui/mainwindow.h"
#include "browser/ui/imagebrowser.h"
#include "common/ui/previewpanel.h"
#include "browser/checklistmodel.h"
#include "document/paths.h"
#include "common/previewfit.h"
#include "browser/ui/folderlist.h"
#include "browser/ui/imagechecklist.h"
#include "platform/prompter.h"
#include "platform/ui/jpegloader.h"
#include "silentprompter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace lumetra;
using bench::SilentPrompter;

namespace {

// Answers every box without a person; counts them.
QTemporaryDir &scratch()
{
    // A function-local static, so the folder is made on first use and shared by the photo, the
    // test folders and the cache that main points into it; QTemporaryDir removes it at program
    // exit.
    static QTemporaryDir dir;
    return dir;
}

// A 6000 x 4000 photo-like JPEG (gradients, shapes and grain), quality 90.
QString bigPhoto()
{
    // The path doubles as a made-once flag: the first call draws and saves the JPEG, and later
    // calls return the same file without drawing again.
    static QString path;
    if (!path.isEmpty())
        return path;
    QImage img(6000, 4000, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, 4000);
    sky.setColorAt(0, QColor(40, 90, 180));
    sky.setColorAt(0.55, QColor(230, 190, 150));
    sky.setColorAt(1, QColor(60, 90, 40));
    p.fillRect(img.rect(), sky);
    QRandomGenerator rng(7);
    for (int i = 0; i < 400; ++i) {
        QRadialGradient g(QPointF(rng.bounded(6000), rng.bounded(4000)), 50 + rng.bounded(400));
        g.setColorAt(0, QColor(rng.bounded(256), rng.bounded(256), rng.bounded(256), 160));
        g.setColorAt(1, Qt::transparent);
        // Each radial gradient is filled over the whole image, but outside its radius the
        // transparent end stop is padded outward, so only the disc around the centre changes.
        p.fillRect(img.rect(), g);
    }
    p.end();
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // Grain: n runs from -16 to 16 and is added equally to all three channels, then
            // clamped; for example, a red of 250 with n = 12 becomes 255.
            const int n = int(rng.bounded(33)) - 16;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255),
                           qBound(0, qBlue(c) + n, 255));
        }
    }
    path = scratch().path() + "/photo.jpg";
    img.save(path, "JPEG", 90);
    return path;
}

QString folderOf(int n)
{
    // Folders are kept by item count, so each size is made once per run: the Arg sizes 1000 and
    // 10000, plus folder1, which the loops switch to between timed calls.
    static std::map<int, QString> folders;
    auto it = folders.find(n);
    if (it != folders.end())
        return it->second;
    const QString dir = scratch().path() + QString("/folder%1").arg(n);
    QDir().mkpath(dir);
    // Empty files: listing and sorting see names such as Img_00042.jpg but no picture data.
    // Five-digit zero padding keeps name order equal to index order.
    for (int i = 0; i < n; ++i) {
        QFile f(QString("%1/Img_%2.jpg").arg(dir).arg(i, 5, 10, QChar('0')));
        f.open(QIODevice::WriteOnly);
    }
    folders[n] = dir;
    return dir;
}

Prompter &prompter()
{
    static SilentPrompter p{Prompter::Answer::No};
    return p;
}

TfmMain &window()
{
    // One window is shared by every benchmark and made lazily, so it is created after the
    // QApplication in main exists.
    static std::unique_ptr<TfmMain> w;
    if (!w) {
        QDir::setCurrent(scratch().path());
        StartupOptions options;
        options.folders = {scratch().path(), scratch().path()};
        w = std::make_unique<TfmMain>(prompter(), options);
        w->show();
    }
    return *w;
}

void BM_PreviewDecodeAtShownSize(benchmark::State &state)
{
    const QString path = bigPhoto();
    for (auto _ : state) {
        JpegLoader loader;
        loader.open(path);
        // previewFit turns the 6000 x 4000 size into the shown placement, and reading at that size
        // is what the reduced-scale decode is measured on.
        const PreviewPlacement p = previewFit(loader.size().width(), loader.size().height());
        QImage img = loader.read(QSize(p.width, p.height));
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(BM_PreviewDecodeAtShownSize)->Unit(benchmark::kMillisecond);

void BM_FullDecode(benchmark::State &state)
{
    const QString path = bigPhoto();
    for (auto _ : state) {
        QImage img = JpegLoader::load(path);
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(BM_FullDecode)->Unit(benchmark::kMillisecond);

void BM_FullDecodeThenScale(benchmark::State &state)
{
    const QString path = bigPhoto();
    for (auto _ : state) {
        // A fixed 167 x 111 target, so the time is the whole full-size decode plus a smooth
        // downscale.
        QImage img = JpegLoader::load(path).scaled(167, 111, Qt::IgnoreAspectRatio,
                                                   Qt::SmoothTransformation);
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(BM_FullDecodeThenScale)->Unit(benchmark::kMillisecond);

// The whole ShowPreview of the window: look-up, decode, placing, drawing.
void BM_ShowPreview(benchmark::State &state)
{
    const QString path = bigPhoto();
    TfmMain &w = window();
    for (auto _ : state)
        benchmark::DoNotOptimize(w.pnPreview->ShowPreview(path, -1));
}
BENCHMARK(BM_ShowPreview)->Unit(benchmark::kMillisecond);

// dlb1Change on a folder of N images: listing, sorting, check marks against
// 1,500 slides, buttons and the preview of the first item.
void BM_OpenFolder(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString dir = folderOf(n);
    const QString other = folderOf(1);
    TfmMain &w = window();
    // The 1,500 slides are named Img_00000, Img_00003 … Img_04497, sharing names with every third
    // listed item while lying in another folder.
    w.doc->slideFiles.clear();
    for (int i = 0; i < 1500; ++i)
        w.doc->slideFiles.append(QString("/elsewhere/Img_%1.jpg").arg(i * 3, 5, 10, QChar('0')));
    for (auto _ : state) {
        w.Splitter3->dlb1->setDirectory(dir); // runs dlb1Change
        // The item count and the switch back to the one-file folder are untimed, so each timed
        // setDirectory starts from a different folder.
        state.PauseTiming();
        state.counters["items"] = w.Splitter3->clb1Items->count();
        w.Splitter3->dlb1->setDirectory(other);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFolder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Listing plus laying out and painting the check list once.
void BM_OpenFolderAndPaint(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString dir = folderOf(n);
    const QString other = folderOf(1);
    TfmMain &w = window();
    for (auto _ : state) {
        w.Splitter3->dlb1->setDirectory(dir);
        // grab() renders the check list into a pixmap, which forces its layout and painting, and
        // using the cache key keeps that work from being dropped.
        QPixmap pm = w.Splitter3->clb1->grab();
        benchmark::DoNotOptimize(pm.cacheKey());
        state.PauseTiming();
        w.Splitter3->dlb1->setDirectory(other);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFolderAndPaint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The user unticks and ticks one item (two toggles per iteration) while the
// show holds 1,500 slides from this folder.
void BM_ToggleOneMark(benchmark::State &state)
{
    const int n = int(state.range(0));
    TfmMain &w = window();
    w.Splitter3->dlb1->setDirectory(folderOf(n));
    w.doc->slideFiles.clear();
    w.doc->slideCaptions.clear();
    // As many slides from this folder as it has (up to 1,500), the rest from
    // elsewhere.
    for (int i = 0; i < 1500; ++i) {
        // With 1,000 items the first 1,000 slides are this folder's items and 500 come from
        // elsewhere; with 10,000 items all 1,500 are from this folder.
        w.doc->slideFiles.append(i < w.Splitter3->clb1Items->count()
                                     ? AddSlash(w.Splitter3->dlb1->directory()) + w.Splitter3->clb1Items->name(i)
                                     : QString("/elsewhere/other%1.jpg").arg(i));
        w.doc->slideCaptions.append(" ");
    }
    // Runs after the slide lists are replaced and before the timing starts, so the timed loop
    // begins from a listing made against these slides.
    w.Splitter3->ListImages();
    CheckListModel *m = w.Splitter3->clb1Items;
    // Row 700 exists in both folder sizes and, since 700 is below both counts, is a slide of this
    // folder in both.
    const QModelIndex item = m->index(700);
    for (auto _ : state) {
        // Unticking then ticking leaves the item as it was, so every iteration starts from the
        // same state.
        m->setData(item, Qt::Unchecked, Qt::CheckStateRole);
        m->setData(item, Qt::Checked, Qt::CheckStateRole);
    }
    state.counters["slides"] = w.doc->slideFiles.count();
    state.counters["items"] = m->count();
}
BENCHMARK(BM_ToggleOneMark)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform lets the window run without a display unless a platform is already
    // chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Set before the QApplication and the window exist, so any cache the program writes goes into
    // the scratch folder.
    qputenv("XDG_CACHE_HOME", (scratch().path() + "/cache").toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
