// SPDX-License-Identifier: GPL-3.0-or-later
// Browsing a folder of camera photos with the arrow keys: the time from a
// Down key to the preview painted, per item, in a folder of 40 photo-like
// 24-megapixel JPEGs,
//   (a) on a first visit with half a second between keys (read-ahead has time),
//   (b) holding the key at the keyboard's repeat rate (what is painted, where it ends),
//   (c) on a second visit (thumbnails present), with pauses and held,
// beside one reduced-scale decode of such a file and one thumbnail read.
//
// A plain program: each figure is a scenario on the real window, driven
// through its event loop. The photos are made once and kept in
// bench-data/ beside the program (LUMETRA_BENCH_PHOTOS=DIR puts them
// elsewhere); the thumbnail cache is a temporary XDG_CACHE_HOME.
//   bench_browser_thumbs [--items N] [--repeat-ms 30] [--pause-ms 500] [--held-runs 5]
#include "app/ui/mainwindow.h"
#include "browser/checklistmodel.h"
#include "common/previewfit.h"
#include "browser/ui/folderlist.h"
#include "browser/ui/imagebrowser.h"
#include "browser/ui/imagechecklist.h"
#include "common/ui/previewloader.h"
#include "common/ui/previewpanel.h"
#include "platform/prompter.h"
#include "platform/ui/jpegloader.h"
#include "showfile/workfolder.h"
#include "silentprompter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

using namespace lumetra;
using bench::SilentPrompter;

namespace {

// A 6000 x 4000 photo-like picture: a sky, hills and blobs drawn small with
// gradients, brought up to size, then grain over every pixel (which gives
// the decoder the work of a real photo's detail).
QImage photo(int seed)
{
    QRandomGenerator rng(quint32(seed) * 7919u + 13u);
    QImage small(750, 500, QImage::Format_RGB32);
    QPainter p(&small);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 500);
    sky.setColorAt(0, QColor::fromHsv(int(rng.bounded(360)), 120, 200));
    sky.setColorAt(0.5, QColor::fromHsv(int(rng.bounded(360)), 80, 240));
    sky.setColorAt(1, QColor::fromHsv(int(rng.bounded(360)), 160, 90));
    p.fillRect(small.rect(), sky);
    for (int i = 0; i < 60; ++i) {
        const QPointF c(rng.bounded(750), rng.bounded(500));
        const double r = 10 + rng.bounded(120);
        QRadialGradient g(c, r);
        g.setColorAt(0, QColor(int(rng.bounded(256)), int(rng.bounded(256)), int(rng.bounded(256)), 200));
        g.setColorAt(1, QColor(int(rng.bounded(256)), int(rng.bounded(256)), int(rng.bounded(256)), 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, r, r * (0.4 + rng.bounded(1.2)));
    }
    for (int i = 0; i < 400; ++i) {
        p.setPen(QPen(QColor(int(rng.bounded(256)), int(rng.bounded(256)), int(rng.bounded(256)), 90), 0.6));
        const QPointF a(rng.bounded(750), rng.bounded(500));
        p.drawLine(a, a + QPointF(rng.bounded(40) - 20, rng.bounded(40) - 20));
    }
    p.end();
    QImage img = small.scaled(6000, 4000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    quint32 x = quint32(seed) * 2654435761u + 1u;
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int i = 0; i < img.width(); ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            const int n = int(x & 15) - 8;
            const int m = int((x >> 8) & 7) - 4;
            const QRgb c = line[i];
            line[i] = qRgb(qBound(0, qRed(c) + n + m, 255), qBound(0, qGreen(c) + n, 255),
                           qBound(0, qBlue(c) + n - m, 255));
        }
    }
    return img;
}

QString photoFolder(int count)
{
    QString dir = qEnvironmentVariable("LUMETRA_BENCH_PHOTOS");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath() + "/bench-data/photos24mp";
    QDir().mkpath(dir);
    QElapsedTimer t;
    t.start();
    int made = 0;
    for (int i = 0; i < count; ++i) {
        const QString path = QString("%1/DSC_%2.jpg").arg(dir).arg(i + 1, 4, 10, QChar('0'));
        if (QFileInfo(path).size() > 0)
            continue;
        const QString temp = path + ".part";
        if (!photo(i).save(temp, "JPEG", 90) || !QFile::rename(temp, path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
        ++made;
    }
    if (made > 0)
        std::printf("made %d photos in %.1f s\n", made, t.elapsed() / 1000.0);
    return dir;
}

// Runs the event loop for ms milliseconds.
void pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool pumpUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!done())
            QThread::msleep(1);
    }
    return true;
}

struct Stats {
    double median = 0, p90 = 0, max = 0, mean = 0;
};

Stats stats(QList<double> v)
{
    Stats s;
    if (v.isEmpty())
        return s;
    std::sort(v.begin(), v.end());
    s.median = v.at(v.size() / 2);
    s.p90 = v.at(qMin(v.size() - 1, int(v.size() * 0.9)));
    s.max = v.last();
    for (double d : v)
        s.mean += d;
    s.mean /= v.size();
    return s;
}

void printStats(const char *what, const QList<double> &v, int instant)
{
    const Stats s = stats(v);
    std::printf("%-44s n=%-3lld median %6.1f  p90 %6.1f  max %6.1f  mean %6.1f ms; within the key: %d\n",
                what, qint64(v.size()), s.median, s.p90, s.max, s.mean, instant);
}

class Browsing {
public:
    Browsing(const QString &folder, const QString &thumbs, int items)
        : m_items(items)
        , m_thumbs(thumbs)
    {
        StartupOptions options;
        options.folders = {m_program.path(), m_program.path()};
        options.splashMilliseconds = 0;
        QDir::setCurrent(folder);
        w = std::make_unique<TfmMain>(m_prompter, options);
        w->show();
        pumpUntil([&] { return !w->pnPreview->previewPending(); }, 60000);
        QObject::connect(w->pnPreview, &PreviewPanel::previewFinished, w.get(), [this](bool) {
            // Painted: the pane drawn now, then the time taken.
            w->pnPreview->repaint();
            m_painted.append({m_clock.nsecsElapsed() / 1e6, w->Splitter3->clb1->selectedRow(),
                              w->pnPreview->fileName()});
        });
        m_clock.start();
    }

    struct Paint {
        double at;
        int row;
        QString name;
    };

    // Back to the first item with nothing held; a first visit also finds
    // the thumbnail cache empty. The user arrives at the first item and looks
    // at it a while, as in the folder just opened: its neighbour is read
    // ahead meanwhile.
    void restart(bool firstVisit)
    {
        settle();
        w->Splitter3->clb1->setFocus();
        w->Splitter3->clb1->selectRow(m_items - 1);
        settle();
        w->pnPreview->loader().forget();
        if (firstVisit)
            QDir(m_thumbs).removeRecursively();
        w->Splitter3->clb1->selectRow(0);
        settle();
        m_painted.clear();
    }

    // Nothing awaited, nothing under way (a finished job may start the next
    // read-ahead, hence a few rounds).
    void settle()
    {
        for (int round = 0; round < 3; ++round) {
            pumpUntil([&] { return !w->pnPreview->previewPending(); }, 60000);
            w->pnPreview->loader().waitForIdle();
            QCoreApplication::processEvents();
        }
    }

    double key()
    {
        const double at = m_clock.nsecsElapsed() / 1e6;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(w->Splitter3->clb1, &press);
        QApplication::sendEvent(w->Splitter3->clb1, &release);
        return at;
    }

    // Keys with a pause between them: the time from each key to its preview.
    void paced(const char *what, int pauseMs, bool firstVisit)
    {
        restart(firstVisit);
        QList<double> times;
        int instant = 0;
        for (int i = 1; i < m_items; ++i) {
            m_painted.clear();
            const double at = key();
            if (!m_painted.isEmpty())
                ++instant;
            pumpUntil([&] { return !m_painted.isEmpty(); }, 60000);
            times.append(m_painted.last().at - at);
            pump(qMax(0, pauseMs - int(m_clock.nsecsElapsed() / 1e6 - at)));
        }
        printStats(what, times, instant);
    }

    // The key held: a press every repeatMs, items 1 to the last.
    void held(const char *what, int repeatMs, double decodeMs, bool firstVisit)
    {
        restart(firstVisit);
        QList<double> keys;
        for (int i = 1; i < m_items; ++i) {
            keys.append(key());
            pump(repeatMs);
        }
        const double lastKey = keys.last();
        pumpUntil([&] { return !w->pnPreview->previewPending(); }, 60000);
        const int selected = w->Splitter3->clb1->selectedRow();
        int behindMost = 0;
        for (const Paint &p : m_painted) {
            // How many items the selection was ahead of the picture drawn.
            int selectedThen = 0;
            for (int k = 0; k < keys.size() && keys.at(k) <= p.at; ++k)
                selectedThen = k + 1;
            behindMost = qMax(behindMost, selectedThen - p.row);
        }
        const Paint last = m_painted.isEmpty() ? Paint{0, -1, QString()} : m_painted.last();
        std::printf("%-44s keys %lld over %.0f ms; painted %lld items; ends on row %d (selected %d, %s); "
                    "last paint %.1f ms after the last key (%.2f decodes); at most %d items behind\n",
                    what, qint64(keys.size()), lastKey - keys.first(), qint64(m_painted.size()), last.row,
                    selected, last.name.toUtf8().constData(), last.at - lastKey,
                    decodeMs > 0 ? (last.at - lastKey) / decodeMs : 0.0, behindMost);
    }

    std::unique_ptr<TfmMain> w;

private:
    int m_items;
    QString m_thumbs;
    QTemporaryDir m_program;
    SilentPrompter m_prompter{Prompter::Answer::No};
    QElapsedTimer m_clock;
    QList<Paint> m_painted;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    QApplication app(argc, argv);
    int items = 40, repeatMs = 30, pauseMs = 500, heldRuns = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == "--items")
            items = args.at(i + 1).toInt();
        else if (args.at(i) == "--repeat-ms")
            repeatMs = args.at(i + 1).toInt();
        else if (args.at(i) == "--pause-ms")
            pauseMs = args.at(i + 1).toInt();
        else if (args.at(i) == "--held-runs")
            heldRuns = qMax(1, args.at(i + 1).toInt());
    }
    items = qBound(2, items, 400);
    const QString folder = photoFolder(items);
    const QString thumbs = cache.path() + "/thumbnails";
    const QString first = QString("%1/DSC_0001.jpg").arg(folder);

    // One reduced-scale decode of such a file, as the preview makes it.
    QList<double> decodes;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer t;
        t.start();
        JpegLoader jpeg;
        jpeg.open(first);
        const PreviewPlacement place = previewFit(jpeg.size().width(), jpeg.size().height());
        const QImage img = jpeg.read(QSize(place.width, place.height));
        decodes.append(t.nsecsElapsed() / 1e6);
        if (img.isNull())
            return 1;
    }
    printStats("one reduced-scale decode (GUI thread idle)", decodes, 0);
    const double decodeMs = stats(decodes).median;
    // One preview read from its thumbnail.
    {
        ThumbnailStore store(thumbs, QFileInfo(workFolderBase()).absolutePath());
        preparePreview(first, store);
        QList<double> reads;
        for (int i = 0; i < 7; ++i) {
            QElapsedTimer t;
            t.start();
            const PreviewPicture p = preparePreview(first, store);
            reads.append(t.nsecsElapsed() / 1e6);
            if (!p.fromThumbnail)
                return 1;
        }
        printStats("one preview from its thumbnail", reads, 0);
        QDir(thumbs).removeRecursively();
    }

    Browsing b(folder, thumbs, items);
    const QString pause = QString::number(pauseMs);
    const QString repeat = QString::number(repeatMs);
    b.paced(qPrintable("(a) first visit, " + pause + " ms between keys"), pauseMs, true);
    // One run is one sample of the last decode on a loaded machine: several.
    for (int run = 0; run < heldRuns; ++run)
        b.held(qPrintable("(b) first visit, key held every " + repeat + " ms"), repeatMs, decodeMs, true);
    // The second visit: the thumbnails are on disk, nothing is held.
    b.paced(qPrintable("(c) second visit, " + pause + " ms between keys"), pauseMs, false);
    b.held(qPrintable("(c) second visit, key held every " + repeat + " ms"), repeatMs, decodeMs, false);
    // No pause: each key comes as soon as the last picture is painted.
    b.paced("(c) second visit, next key on paint", 0, false);
    b.paced("(a') first visit, next key on paint", 0, true);
    b.w->pnPreview->loader().waitForIdle(); // the last thumbnail is written after its paint
    std::printf("thumbnails written: %lld\n",
                qint64(QDir(thumbs + "/large").entryList(QDir::Files).size()));
    return 0;
}
