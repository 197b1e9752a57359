// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer with a 100-megapixel photo: peak memory when it is opened and
// zoomed to 200 %, against the size of the decoded image, and the time of
// opening it at 25 % (a reduced decode), at 100 % (the whole image) and of
// painting the view at 200 %, and printing it to a PDF file. The open at
// 100 % is set beside full decodes of the same file by djpeg and by
// QImageReader alone, in the same run: it should take at most 1.5 times as
// long.
//
// The photo is made in a child process first, so that its making does not
// count towards this process's peak memory.
#include "document/showdocument.h"
#include "platform/prompter.h"
#include "platform/ui/jpegloader.h"
#include "tools/ui/printpreview.h"
#include "tools/ui/viewwindow.h"
#include "tools/viewerdecode.h"
#include "silentprompter.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

using namespace lumetra;
using bench::SilentPrompter;

namespace {

constexpr int Side = 10000; // 100 megapixels

// A value of /proc/self/status in bytes ("VmHWM", "VmRSS").
qint64 statusBytes(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key) + 1).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// Writes a photo-like 10000 x 10000 JPEG in a child process.
bool makePhoto(const QString &path)
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        QImage img(Side, Side, QImage::Format_RGB32);
        QPainter p(&img);
        QLinearGradient sky(0, 0, 0, Side);
        sky.setColorAt(0, QColor(40, 90, 180));
        sky.setColorAt(0.6, QColor(230, 190, 150));
        sky.setColorAt(1, QColor(60, 90, 40));
        p.fillRect(img.rect(), sky);
        p.setBrush(QColor(250, 220, 90));
        p.drawEllipse(QPoint(7000, 2500), 900, 900);
        p.setBrush(QColor(50, 110, 60));
        p.drawEllipse(QPoint(3000, 9500), 6000, 2500);
        p.end();
        // Sensor grain, so that it compresses (and decodes) like a photograph
        // of its size, not like a flat test card.
        quint32 state = 12345u;
        for (int y = 0; y < img.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                state = state * 1664525u + 1013904223u;
                const int n = int(state >> 28) - 8;
                const QRgb c = line[x];
                line[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255),
                               qBound(0, qBlue(c) + n, 255));
            }
        }
        _exit(img.save(path, "JPEG", 85) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Fixture {
    QTemporaryDir dir;
    QString folder;
    SilentPrompter prompter;
    ShowDocument doc;
};

Fixture *g_fixture = nullptr;

// Opened at 100 % (the whole image is decoded), then zoomed to 200 % and
// painted: the peak stays near one decoded image, because the view draws
// only its visible part from that image.
void BM_PeakMemoryAt200(benchmark::State &state)
{
    const qint64 before = statusBytes("VmRSS:");
    qint64 peak = 0;
    for (auto _ : state) {
        TfmView view(g_fixture->doc, g_fixture->prompter);
        view.tbZoom->setValue(100);
        view.show();
        view.FormShow(g_fixture->folder, QStringLiteral("photo.jpg"));
        view.tbZoom->setValue(200);
        auto *bar = view.ImageScroll->horizontalScrollBar();
        bar->setValue(bar->maximum() / 2);
        benchmark::DoNotOptimize(view.ImageScroll->viewport()->grab());
        peak = statusBytes("VmHWM:");
        if (view.viewJpeg.picture().size() != QSize(Side, Side))
            state.SkipWithError("the whole image was not decoded");
    }
    const double decoded = double(decodedBytes(QSize(Side, Side)));
    state.counters["decoded_MB"] = decoded / 1e6;
    state.counters["rss_before_MB"] = double(before) / 1e6;
    state.counters["peak_MB"] = double(peak) / 1e6;
    state.counters["peak_over_decoded"] = double(peak - before) / decoded;
}
BENCHMARK(BM_PeakMemoryAt200)->Iterations(1)->Unit(benchmark::kMillisecond);

// Printing the photo from the viewer opened at 25 %: the print decodes the
// image at the printed size (at most the whole image) into a PDF file. The
// peak is the process's so far, after the 200 % view above.
void BM_PrintToPdf(benchmark::State &state)
{
    TfmView view(g_fixture->doc, g_fixture->prompter);
    view.tbZoom->setValue(25);
    view.FormShow(g_fixture->folder, QStringLiteral("photo.jpg"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(g_fixture->dir.filePath(QStringLiteral("print.pdf")));
    TfmPreview preview(view.viewJpeg, printer, g_fixture->prompter);
    preview.tbPrZoom->setValue(int(state.range(0)));
    preview.FormShow();
    bool printed = true;
    for (auto _ : state)
        printed = printed && preview.PrintImage();
    if (!printed)
        state.SkipWithError("the print failed");
    state.counters["print_px"] = preview.layout.printRect.width();
    state.counters["pdf_MB"] = double(QFile(printer.outputFileName()).size()) / 1e6;
    state.counters["peak_MB"] = double(statusBytes("VmHWM:")) / 1e6;
}
BENCHMARK(BM_PrintToPdf)->Arg(100)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OpenAt(benchmark::State &state)
{
    TfmView view(g_fixture->doc, g_fixture->prompter);
    view.tbZoom->setValue(int(state.range(0)));
    for (auto _ : state)
        view.FormShow(g_fixture->folder, QStringLiteral("photo.jpg"));
    const QSize decoded = view.viewJpeg.picture().size();
    state.counters["decoded_MB"] = double(decodedBytes(decoded)) / 1e6;
}
BENCHMARK(BM_OpenAt)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

// The yardsticks for the open at 100 %: a full decode of the same file by
// djpeg (libjpeg-turbo-progs; skipped where it is not installed), and by
// QImageReader alone.
void BM_DjpegFullDecode(benchmark::State &state)
{
    const QString djpeg = QStandardPaths::findExecutable(QStringLiteral("djpeg"));
    if (djpeg.isEmpty()) {
        state.SkipWithError("djpeg is not installed (libjpeg-turbo-progs)");
        return;
    }
    const QString photo = g_fixture->dir.filePath(QStringLiteral("photo.jpg"));
    for (auto _ : state) {
        QProcess p;
        p.start(djpeg, {QStringLiteral("-bmp"), QStringLiteral("-outfile"), QStringLiteral("/dev/null"), photo});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            state.SkipWithError("djpeg failed");
    }
}
BENCHMARK(BM_DjpegFullDecode)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ReaderFullDecode(benchmark::State &state)
{
    const QString photo = g_fixture->dir.filePath(QStringLiteral("photo.jpg"));
    for (auto _ : state) {
        QImageReader reader(photo, "jpeg");
        const QImage img = reader.read();
        if (img.size() != QSize(Side, Side))
            state.SkipWithError("the reader did not decode the whole image");
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_ReaderFullDecode)->Unit(benchmark::kMillisecond)->Iterations(3);

// One repaint of the visible part at 200 %.
void BM_PaintAt200(benchmark::State &state)
{
    TfmView view(g_fixture->doc, g_fixture->prompter);
    view.tbZoom->setValue(200);
    view.show();
    view.FormShow(g_fixture->folder, QStringLiteral("photo.jpg"));
    QWidget *port = view.ImageScroll->viewport();
    for (auto _ : state)
        benchmark::DoNotOptimize(port->grab());
}
BENCHMARK(BM_PaintAt200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Fixture fixture;
    if (!makePhoto(fixture.dir.filePath(QStringLiteral("photo.jpg")))) {
        std::fprintf(stderr, "could not make the test photo\n");
        return 1;
    }
    QApplication app(argc, argv);
    // The program's decode budget, as main() sets it.
    JpegLoader::useDecodeBudget(DecodeBudget::forThisMachine());
    fixture.folder = fixture.dir.path();
    g_fixture = &fixture;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
