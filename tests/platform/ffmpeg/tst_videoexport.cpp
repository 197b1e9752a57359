// SPDX-License-Identifier: GPL-3.0-or-later
// Exporting a show as a video, checked by reading the file back with FFmpeg's
// decoders: its streams, length, pictures and sound, and what a cancel, a full
// disk or a target that cannot be written leave behind.
#include "export/ui/videoexporter.h"
#include "export/ui/videoframe.h"
#include "platform/ffmpeg/ffmpegencoder.h"
#include "platform/fluid/offlinemusic.h"
#include "showfile/replacingfile.h"

#include "imagefiles.h"
#include "midifixtures.h"
#include "testsupport.h"
#include "videoprobe.h"

#include <QDir>
#include <QHash>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

using namespace lumetra;

namespace {

constexpr double Frame = 1.0 / VideoFrameRate;
const QSize FrameSize(320, 240);

VideoExporter::Services services()
{
    return {[] { return std::make_unique<FfmpegEncoder>(); },
            [] { return std::make_unique<OfflineMusic>(VideoSampleRate); },
            {}};
}

VideoExportResult exportJob(const VideoExportJob &job, const VideoExporter::Progress &progress = {},
                            std::atomic_bool *cancel = nullptr)
{
    std::atomic_bool never{false};
    return VideoExporter(services()).run(job, cancel ? *cancel : never, progress);
}

// The pictures of the slide as the export draws it for the frame.
QImage drawn(const VideoExportJob &job, int slide)
{
    return drawVideoFrame(job.settings.size,
                          readVideoSlide(job.slides.at(slide), job.captions, slide, job.captionsOn,
                                         job.settings.size),
                          QPalette());
}

QColor at(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

// A picture of noise, which no encoder makes small.
bool writeNoiseJpeg(const QString &path, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    return img.save(path, "JPEG", 98);
}

// A picture a motion shows plainly: soft-edged discs of many colours on a
// gradient, with nothing finer than a scaler or an encoder keeps.
QImage discsPicture(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgb(40 + 160 * x / w, 60 + 120 * y / h, 120);
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QRandomGenerator random(11);
    const int r = std::max(12, std::min(w, h) / 8);
    for (int i = 0; i < 40; ++i) {
        const QPointF c(random.bounded(w), random.bounded(h));
        QRadialGradient g(c, r);
        const QColor colour = QColor::fromHsv(random.bounded(360), 140, 220);
        g.setColorAt(0, colour);
        g.setColorAt(0.7, colour);
        g.setColorAt(1, QColor(colour.red(), colour.green(), colour.blue(), 0));
        p.setBrush(g);
        p.drawEllipse(c, r, r);
    }
    return img;
}

// The frame the rule gives, drawn without the export's code: the source
// rectangle cut from the whole picture (to the pixel) and scaled smoothly
// into the target on black.
QImage ruleFrame(const QImage &picture, const QSize &frame, const MotionFrame &m)
{
    QImage out(frame, QImage::Format_RGB32);
    out.fill(Qt::black);
    const QRect target = m.target.toRect();
    const QImage part = picture.copy(m.source.toRect())
                            .scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter(&out).drawImage(target.topLeft(), part);
    return out;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class TestVideoExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void writesTheShowAsItPlays_data();
    void writesTheShowAsItPlays();
    void everyFrameLastsItsTime_data();
    void everyFrameLastsItsTime();
    void unreadableSlidesShowTheShowsMessage();
    void unreadableFrameNamesNoFolder_data();
    void unreadableFrameNamesNoFolder();
    void cancelLeavesNothing_data();
    void cancelLeavesNothing();
    void fullDiskLeavesNothing_data();
    void fullDiskLeavesNothing();
    void refusedJobs_data();
    void refusedJobs();
    void readOnlyFolder();
    void motionFramesAreTheRules_data();
    void motionFramesAreTheRules();

private:
    VideoExportJob twoSlides(const QString &target) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_song, m_refused, m_strings;
    bool m_music = true;
};

void TestVideoExport::initTestCase()
{
    for (VideoFormat f : {VideoFormat::Mp4, VideoFormat::WebM}) {
        const QString missing = FfmpegEncoder::missingEncoders(f);
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
    }
    m_music = OfflineMusic(VideoSampleRate).ready();
}

void TestVideoExport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // A track of one second; one of about two seconds that the player
    // refuses (timed in SMPTE frames, 25 a second), which keeps silence for
    // its time.
    m_song = m_dir->filePath(QStringLiteral("music/song.mid"));
    QVERIFY(test::writeTinyMidi(m_song, 1.0));
    m_refused = m_dir->filePath(QStringLiteral("music/odd.mid"));
    QByteArray odd = test::tinyMidi(2.0);
    odd[12] = char(0xE7);
    odd[13] = 40;
    QVERIFY(test::writeFile(m_refused, odd));
    m_strings = m_dir->filePath(QStringLiteral("music/strings.mid"));
    QVERIFY(test::writeTinyMidi(m_strings, 12.0, 48));
}

void TestVideoExport::cleanup()
{
    ReplacingFile::setUnnamedFilesAllowed(true);
}

VideoExportJob TestVideoExport::twoSlides(const QString &target) const
{
    VideoExportJob job;
    // A small slide with a caption, and one larger than the frame.
    const QString a = m_dir->filePath(QStringLiteral("pics/a.jpg"));
    const QString b = m_dir->filePath(QStringLiteral("pics/b.jpg"));
    test::writeTwoToneJpeg(a, 160, 120, QColor(220, 30, 30), QColor(30, 200, 30));
    test::writeTwoToneJpeg(b, 600, 500, QColor(30, 30, 220), QColor(230, 220, 40));
    job.slides = {a, b};
    job.captions = {QStringLiteral("Sunset"), QStringLiteral(" ")};
    job.delaySeconds = 5;
    job.musicOn = true;
    job.captionsOn = true;
    job.settings.size = FrameSize;
    job.settings.quality = VideoQuality::High;
    job.target = target;
    return job;
}

void TestVideoExport::writesTheShowAsItPlays_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("musicOn");
    QTest::addColumn<QStringList>("tracks");
    QTest::addColumn<QString>("videoCodec");
    QTest::addColumn<QString>("audioCodec"); // empty: no sound stream
    const QStringList gap{"song", "odd"};
    QTest::newRow("MP4, a track and a silent one") << "show.mp4" << true << gap << "h264" << "aac";
    QTest::newRow("WebM, a track and a silent one") << "show.webm" << true << gap << "vp9" << "opus";
    QTest::newRow("MP4, one long track") << "show.mp4" << true << QStringList{"strings"} << "h264" << "aac";
    QTest::newRow("MP4, music off") << "show.mp4" << false << gap << "h264" << "";
    QTest::newRow("WebM, no tracks") << "show.webm" << true << QStringList{} << "vp9" << "";
}

void TestVideoExport::writesTheShowAsItPlays()
{
    QFETCH(QString, name);
    QFETCH(bool, musicOn);
    QFETCH(QStringList, tracks);
    QFETCH(QString, videoCodec);
    QFETCH(QString, audioCodec);
    if (!audioCodec.isEmpty() && !m_music)
        QSKIP("no SoundFont here");
    VideoExportJob job = twoSlides(m_dir->filePath(name));
    job.musicOn = musicOn;
    const QHash<QString, QString> files{{"song", m_song}, {"odd", m_refused}, {"strings", m_strings}};
    for (const QString &t : tracks)
        job.tracks.append(files.value(t));
    const bool gap = tracks.contains("odd");

    QList<VideoExportProgress> steps;
    const VideoExportResult r = exportJob(job, [&](const VideoExportProgress &p) { steps.append(p); });
    QVERIFY2(r.written(), qPrintable(r.error));
    QVERIFY(r.unreadableSlides.isEmpty());
    // Named by file name, as the show names it.
    QCOMPARE(r.unplayableTracks, audioCodec.isEmpty() || !gap ? QStringList() : QStringList{QStringLiteral("odd.mid")});
    QVERIFY(!steps.isEmpty());
    QCOMPARE(steps.first().slide, 0);
    QCOMPARE(steps.last().slide, 1);
    QCOMPARE(steps.last().slides, 2);
    QCOMPARE(steps.last().done, 1.0);

    const test::ProbedVideo v = test::probeVideo(job.target);
    QVERIFY2(v.ok, qPrintable(v.error));
    QCOMPARE(v.videoCodec, videoCodec);
    QCOMPARE(v.audioCodec, audioCodec);
    QCOMPARE(v.size, FrameSize);
    QVERIFY2(qAbs(v.duration - 10.0) <= Frame, qPrintable(QString::number(v.duration)));

    // The middle of each slide is the slide as drawn for the frame.
    for (int slide = 0; slide < 2; ++slide) {
        const test::ProbedFrame *f = v.frameAt(slide * 5 + 2.5);
        QVERIFY(f);
        const double db = test::psnr(f->image, drawn(job, slide));
        QVERIFY2(db >= 35, qPrintable(QStringLiteral("slide %1: %2 dB").arg(slide).arg(db)));
    }
    // And drawn as the show fits it. The small slide keeps its size,
    // centred over the caption bar (area 320 x 217): left 80, top 48.
    const QImage first = v.frameAt(2.5)->image;
    QVERIFY(test::near(at(first, 80 + 40, 48 + 60), QColor(220, 30, 30)));
    QVERIFY(test::near(at(first, 80 + 120, 48 + 60), QColor(30, 200, 30)));
    QVERIFY(test::near(at(first, 40, 100), Qt::black));
    QVERIFY(!test::near(at(first, 20, 229), Qt::black)); // the caption bar, beside its text
    // The large one (600 x 500) now fits both ways: the height's smaller
    // factor 234/500 gives 280 x 233 at left 20, top 3, whole (it used to
    // take the width's, 296 x 247 at top 0, its foot cut off); no caption bar.
    const QImage second = v.frameAt(7.5)->image;
    QVERIFY(test::near(at(second, 10, 120), Qt::black));
    QVERIFY(test::near(at(second, 30, 120), QColor(30, 30, 220)));
    QVERIFY(test::near(at(second, 290, 120), QColor(230, 220, 40)));
    QVERIFY(test::near(at(second, 290, 230), QColor(230, 220, 40)));
    QVERIFY(test::near(at(second, 290, 239), Qt::black)); // below its foot
    QVERIFY(test::near(at(second, 310, 120), Qt::black));

    if (audioCodec.isEmpty())
        return;
    if (gap) {
        // The song (1 s and its ring-out) from 0, then 2.2 s of silence for
        // the refused track, then the song again from 3.5 s.
        QVERIFY2(v.loudness(0.1, 0.9) > 0.01, qPrintable(QString::number(v.loudness(0.1, 0.9))));
        QVERIFY2(v.peak(1.6, 3.4) < 1e-4, qPrintable(QString::number(v.peak(1.6, 3.4))));
        QVERIFY(v.loudness(3.7, 4.5) > 0.01);
    } else {
        // Held strings all through: full until 8 s, then fading out to
        // nothing at 10 s.
        const double full = v.loudness(6.5, 7.5);
        QVERIFY2(full > 0.01, qPrintable(QString::number(full)));
        QVERIFY(qAbs(v.loudness(8.9, 9.1) / full - 0.5) < 0.15);
        QVERIFY(v.loudness(9.9, 10.0) < 0.1 * full);
    }
}

void TestVideoExport::everyFrameLastsItsTime_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("crossfadeMs");
    QTest::newRow("MP4") << "show.mp4" << 0;
    QTest::newRow("WebM") << "show.webm" << 0;
    QTest::newRow("MP4, crossfade") << "show.mp4" << 500;
    QTest::newRow("WebM, crossfade") << "show.webm" << 500;
}

void TestVideoExport::everyFrameLastsItsTime()
{
    QFETCH(QString, name);
    QFETCH(int, crossfadeMs);
    // Three slides of 5 s and no sound, whose length could hide the
    // pictures' own: a player that shows each frame for as long as the
    // container says plays 15 s, the last slide to its end.
    VideoExportJob job = twoSlides(m_dir->filePath(name));
    job.slides.append(job.slides.at(0));
    job.captions.append(QStringLiteral(" "));
    job.musicOn = false;
    job.crossfadeMs = crossfadeMs;
    const VideoExportResult r = exportJob(job);
    QVERIFY2(r.written(), qPrintable(r.error));
    const test::ProbedVideo v = test::probeVideo(job.target, false, false);
    QVERIFY2(v.ok, qPrintable(v.error));
    QVERIFY(!v.videoPackets.isEmpty());
    const double start = v.videoPackets.first().time;
    QVERIFY2(qAbs(v.videoEnd() - start - 15.0) < Frame / 2,
             qPrintable(QStringLiteral("the last frame ends at %1 s").arg(v.videoEnd() - start)));
    // The last slide shows to the end: a frame starts in its last second.
    QVERIFY(v.videoPackets.last().time - start > 14.0 - 1e-6);
    QVERIFY2(qAbs(v.duration - 15.0) <= Frame, qPrintable(QString::number(v.duration)));
}

void TestVideoExport::unreadableSlidesShowTheShowsMessage()
{
    VideoExportJob job = twoSlides(m_dir->filePath(QStringLiteral("show.mp4")));
    const QString missing = m_dir->filePath(QStringLiteral("pics/gone.jpg"));
    const QString broken = m_dir->filePath(QStringLiteral("pics/broken.jpg"));
    QVERIFY(test::writeFile(broken, "not a picture"));
    job.slides = {missing, job.slides.at(0), broken};
    job.captions = {QStringLiteral("Lost"), QStringLiteral("Sunset"), QStringLiteral(" ")};
    const VideoExportResult r = exportJob(job);
    QVERIFY2(r.written(), qPrintable(r.error));
    // Named by their file names in the show: where the show was read or
    // unpacked from is nobody's business in a video meant to be shared.
    QCOMPARE(r.unreadableSlides, (QStringList{QStringLiteral("gone.jpg"), QStringLiteral("broken.jpg")}));
    QVERIFY(r.warningText().contains(QLatin1String("2 slides cannot be read")));
    QVERIFY(r.warningDetails().contains(QLatin1String("gone.jpg")));
    QVERIFY(r.warningDetails().contains(QLatin1String("broken.jpg")));
    QVERIFY2(!r.warningText().contains(QLatin1Char('/')) && !r.warningDetails().contains(QLatin1Char('/')),
             qPrintable(r.warningDetails()));

    const test::ProbedVideo v = test::probeVideo(job.target, true, false);
    QVERIFY2(v.ok, qPrintable(v.error));
    QVERIFY(qAbs(v.duration - 15.0) <= Frame);
    for (int slide : {0, 2}) {
        const QImage shown = v.frameAt(slide * 5 + 2.5)->image;
        QVERIFY(test::psnr(shown, drawn(job, slide)) >= 35);
        // The panel is not the black of the image area.
        QVERIFY(!test::near(at(shown, 20, 20), Qt::black));
    }
    // The message is drawn, not just the panel: the unreadable frames differ
    // where the name is written.
    QVERIFY(test::psnr(drawn(job, 0), drawn(job, 2)) < 40);
}

void TestVideoExport::unreadableFrameNamesNoFolder_data()
{
    QTest::addColumn<QString>("path");     // of the slide, in the test's folder
    QTest::addColumn<QString>("elsewhere"); // the same name in another folder
    QTest::newRow("working folder") << "cache/Lumetra/~LumetraSlides1/garbage.jpg" << "trip/garbage.jpg";
    QTest::newRow("temporary folder") << "tmp/lumetra-cjf-emdkye/garbage.jpg" << "garbage.jpg";
}

void TestVideoExport::unreadableFrameNamesNoFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, elsewhere);
    const QString a = m_dir->filePath(path);
    const QString b = m_dir->filePath(elsewhere);
    QVERIFY(test::writeFile(a, "not a picture"));
    QVERIFY(test::writeFile(b, "not a picture either"));
    const TextList captions{QStringLiteral(" ")};
    const VideoSlide slide = readVideoSlide(a, captions, 0, true, FrameSize);
    QVERIFY(!slide.image.ok);
    // The frame's text: the show's own words and the slide's file name.
    QCOMPARE(unreadableSlideText(slide), QStringLiteral("Cannot read: garbage.jpg"));
    // And what is drawn: the same frame wherever the file lay.
    const QImage here = drawVideoFrame(FrameSize, slide, QPalette());
    const QImage there = drawVideoFrame(FrameSize, readVideoSlide(b, captions, 0, true, FrameSize), QPalette());
    QCOMPARE(here, there);
    // A slide read where it lies in a show's file is named as given.
    const VideoSlide stored = readVideoSlide(FilePart{a, 4, 6}, QStringLiteral("garbage.jpg"), captions, 0, true,
                                             FrameSize);
    QVERIFY(!stored.image.ok);
    QCOMPARE(drawVideoFrame(FrameSize, stored, QPalette()), here);
}

void TestVideoExport::cancelLeavesNothing_data()
{
    QTest::addColumn<bool>("unnamed");
    QTest::addColumn<bool>("existing");
    QTest::newRow("new target") << true << false;
    QTest::newRow("existing target") << true << true;
    QTest::newRow("named temporary, existing target") << false << true;
}

void TestVideoExport::cancelLeavesNothing()
{
    QFETCH(bool, unnamed);
    QFETCH(bool, existing);
    ReplacingFile::setUnnamedFilesAllowed(unnamed);
    const QString out = m_dir->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    VideoExportJob job = twoSlides(out + QStringLiteral("/show.mp4"));
    job.tracks = {m_song};
    if (existing)
        QVERIFY(test::writeFile(job.target, "the video of last year"));
    const QStringList before = entries(out);

    std::atomic_bool cancel{false};
    const VideoExportResult r = exportJob(
        job, [&](const VideoExportProgress &p) { cancel = p.slide == 1; }, &cancel);
    QCOMPARE(r.outcome, VideoExportResult::Outcome::Cancelled);
    QCOMPARE(entries(out), before);
    if (existing)
        QCOMPARE(test::readFile(job.target), QByteArray("the video of last year"));
}

void TestVideoExport::fullDiskLeavesNothing_data()
{
    QTest::addColumn<bool>("unnamed");
    QTest::newRow("unnamed temporary") << true;
    QTest::newRow("named temporary") << false;
}

void TestVideoExport::fullDiskLeavesNothing()
{
    QFETCH(bool, unnamed);
    ReplacingFile::setUnnamedFilesAllowed(unnamed);
    const QString out = m_dir->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    VideoExportJob job = twoSlides(out + QStringLiteral("/show.webm"));
    // Slides of noise fill a file fast.
    QVERIFY(writeNoiseJpeg(job.slides.at(0), 640, 480));
    QVERIFY(writeNoiseJpeg(job.slides.at(1), 640, 480));
    job.settings.size = QSize(640, 480);
    QVERIFY(test::writeFile(job.target, "the video of last year"));

    VideoExportResult r;
    {
        test::FileSizeLimit limit(40 * 1024);
        QVERIFY(limit.ok());
        r = exportJob(job);
    }
    QCOMPARE(r.outcome, VideoExportResult::Outcome::Failed);
    QVERIFY2(r.error.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(r.error));
    QVERIFY(r.error.contains(job.target));
    QCOMPARE(entries(out), QStringList{QStringLiteral("show.webm")});
    QCOMPARE(test::readFile(job.target), QByteArray("the video of last year"));
}

void TestVideoExport::refusedJobs_data()
{
    QTest::addColumn<QString>("target"); // in the test's folder
    QTest::addColumn<bool>("slides");
    QTest::addColumn<QString>("error");
    QTest::newRow("no slides") << "show.mp4" << false << "The show has no slides.";
    QTest::newRow("unknown extension") << "show.avi" << true << ".mp4 or .webm";
    QTest::newRow("missing folder") << "nowhere/show.mp4" << true << "No such file or directory";
    QTest::newRow("folder is a file") << "pics/a.jpg/show.mp4" << true << "Not a directory";
}

void TestVideoExport::refusedJobs()
{
    QFETCH(QString, target);
    QFETCH(bool, slides);
    QFETCH(QString, error);
    VideoExportJob job = twoSlides(m_dir->filePath(target));
    if (!slides)
        job.slides.clear();
    const QStringList before = entries(m_dir->path());
    const VideoExportResult r = exportJob(job);
    QCOMPARE(r.outcome, VideoExportResult::Outcome::Failed);
    QVERIFY2(r.error.contains(error), qPrintable(r.error));
    QCOMPARE(entries(m_dir->path()), before);
}

void TestVideoExport::readOnlyFolder()
{
    if (::geteuid() == 0) {
        // Root writes everywhere: the case runs again as an ordinary user.
        const test::UnprivilegedRun run = test::runTestFunctionAsNobody("readOnlyFolder");
        if (!run.started)
            QSKIP(qPrintable("cannot switch to an unprivileged user here:\n" + run.output));
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(run.output.contains("PASS   : TestVideoExport::readOnlyFolder"), qPrintable(run.output));
        return;
    }
    const QString locked = m_dir->filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(locked));
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    const VideoExportJob job = twoSlides(locked + QStringLiteral("/show.mp4"));
    const VideoExportResult r = exportJob(job);
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(r.outcome, VideoExportResult::Outcome::Failed);
    QVERIFY2(r.error.contains(QLatin1String("Permission denied")), qPrintable(r.error));
    QVERIFY(entries(locked).isEmpty());
}

void TestVideoExport::motionFramesAreTheRules_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QString>("motion");
    QTest::addColumn<int>("index"); // the slide looked at (every slide the same picture)
    QTest::addColumn<bool>("moves");
    QTest::newRow("panorama pans across") << QSize(2400, 600) << "gentle" << 0 << true;
    QTest::newRow("upright photo pans down") << QSize(600, 1200) << "gentle" << 0 << true;
    QTest::newRow("landscape zooms in, strong") << QSize(1600, 1200) << "strong" << 0 << true;
    QTest::newRow("landscape zooms out, strong") << QSize(1600, 1200) << "strong" << 1 << true;
    QTest::newRow("square zooms towards a third, gentle") << QSize(1000, 1000) << "gentle" << 2 << true;
    QTest::newRow("no motion: the fitted picture") << QSize(2400, 600) << "none" << 0 << false;
    QTest::newRow("a small panorama rests whole at twice its size") << QSize(150, 50) << "strong" << 0 << false;
}

void TestVideoExport::motionFramesAreTheRules()
{
    QFETCH(QSize, picture);
    QFETCH(QString, motion);
    QFETCH(int, index);
    QFETCH(bool, moves);
    const Motion chosen = *motionFromName(motion);
    const QSize frame(480, 270);
    const int delay = 3;
    const QString path = m_dir->filePath(QStringLiteral("pics/motion.jpg"));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("pics"))));
    QVERIFY(discsPicture(picture.width(), picture.height()).save(path, "JPEG", 95));
    const QImage whole(path); // decoded whole by Qt, not by the export's loader
    QCOMPARE(whole.size(), picture);

    VideoExportJob job;
    for (int i = 0; i <= index; ++i) {
        job.slides.append(path);
        job.captions.append(QStringLiteral("Hills"));
    }
    job.delaySeconds = delay;
    job.musicOn = false;
    job.captionsOn = false; // the image area is the whole frame
    job.motion = chosen;
    job.settings.size = frame;
    job.settings.quality = VideoQuality::High;
    job.target = m_dir->filePath(QStringLiteral("motion.mp4"));
    const VideoExportResult r = exportJob(job);
    QVERIFY2(r.written(), qPrintable(r.error));
    const test::ProbedVideo v = test::probeVideo(job.target, true, false);
    QVERIFY2(v.ok, qPrintable(v.error));
    QCOMPARE(v.size, frame);

    MotionSlide slide;
    slide.picture = picture;
    slide.area = frame;
    slide.motion = chosen;
    slide.index = index;
    const SlideMotion rule = planSlideMotion(slide);
    QCOMPARE(rule.moves(), moves);

    // At the start, the middle and the last frame of the slide's time.
    QVERIFY(!v.frames.isEmpty());
    const double start = double(index * delay);
    const double zero = v.frames.first().time;
    QList<QImage> seen;
    for (const int tick : {0, delay * VideoFrameRate / 2, delay * VideoFrameRate - 1}) {
        const double t = double(tick) / VideoFrameRate;
        const test::ProbedFrame *f = v.frameAt(zero + start + t + Frame / 4);
        QVERIFY(f);
        const QImage expected = ruleFrame(whole, frame, rule.at(t, delay));
        // The export's own drawing of the frame, before the encoder: closer
        // still.
        const QImage drawn = drawVideoFrame(
            frame, readVideoSlide(path, job.captions, index, false, frame, chosen), QPalette(), t, delay);
        const double drawnDb = test::psnr(drawn, expected);
        const double db = test::psnr(f->image, expected);
        QVERIFY2(db >= 35 && drawnDb >= 40,
                 qPrintable(QStringLiteral("at %1 s: %2 dB (drawn: %3 dB)").arg(t).arg(db).arg(drawnDb)));
        seen.append(f->image);
    }
    // The motion shows: the first and last frames differ plainly (or, still,
    // not at all beyond the encoder's noise).
    const double firstToLast = test::psnr(seen.first(), seen.last());
    if (moves)
        QVERIFY2(firstToLast < 30, qPrintable(QString::number(firstToLast)));
    else
        QVERIFY2(firstToLast >= 40, qPrintable(QString::number(firstToLast)));

    // A moving slide has a frame at every frame time: 30 a second; a still
    // one is shown again once a second, as without motion.
    int packets = 0;
    const double first = v.videoPackets.first().time;
    for (const test::ProbedPacket &p : v.videoPackets) {
        const double at = p.time - first;
        if (at >= start - 1e-6 && at < start + delay - 1e-6) {
            ++packets;
            if (moves)
                QVERIFY2(qAbs(p.duration - Frame) < Frame / 2, qPrintable(QString::number(p.duration)));
        }
    }
    QCOMPARE(packets, moves ? delay * VideoFrameRate : delay);
}

QTEST_MAIN(TestVideoExport)
#include "tst_videoexport.moc"
