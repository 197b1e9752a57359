// SPDX-License-Identifier: GPL-3.0-or-later
// The export dialog's size estimate against what the video writer really
// writes for a show of photographs: within a factor of 1.5 either way, still,
// with a crossfade and with motion, in both formats. (More frame sizes are
// measured by bench/bench_video_estimate, which the estimate is fitted to.)
#include "export/ui/videoexporter.h"
#include "platform/ffmpeg/ffmpegencoder.h"

#include "photofixture.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;

// Registering these enum and struct types lets QTest::addColumn and QFETCH carry them as row
// values in the data table below.
Q_DECLARE_METATYPE(lumetra::VideoFormat)
Q_DECLARE_METATYPE(lumetra::VideoQuality)
Q_DECLARE_METATYPE(lumetra::Motion)
Q_DECLARE_METATYPE(lumetra::test::PhotoDetail)

class TestVideoEstimate : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every row, so the photos written here are shared by all rows instead of
    // being written again for each one.
    void initTestCase();
    void estimateIsWithinHalfAgain_data();
    void estimateIsWithinHalfAgain();

private:
    QTemporaryDir m_dir;
    // Keyed by int(detail), not by the enum itself; each list holds Slides paths in slide order,
    // and the test takes its slides from here by the row's detail.
    QHash<int, QStringList> m_photos;
};

namespace {
// The same count sets how many photos are written, how many captions each job gets and how many
// slides the estimate plans, so the written show and the estimate describe the same slides.
constexpr int Slides = 3;
}

void TestVideoEstimate::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const test::PhotoDetail detail : {test::PhotoDetail::Smooth, test::PhotoDetail::Busy}) {
        for (int i = 0; i < Slides; ++i) {
            // Putting the detail and the index in the name keeps the six files apart; with one
            // name they would overwrite each other.
            const QString path = m_dir.filePath(QStringLiteral("photo-%1-%2.jpg").arg(int(detail)).arg(i));
            QVERIFY(test::photoLike(1800, 1200, i + 1, detail).save(path, "JPEG", 90));
            m_photos[int(detail)].append(path);
        }
    }
}

// Rows cover both formats, three frame sizes, all three qualities, still and busy photos, long
// slides, a 1000 ms crossfade and gentle motion, each checked against the same 1.5 bound.
void TestVideoEstimate::estimateIsWithinHalfAgain_data()
{
    QTest::addColumn<VideoFormat>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<VideoQuality>("quality");
    QTest::addColumn<test::PhotoDetail>("detail");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("fadeMs");
    QTest::addColumn<Motion>("motion");
    const auto smooth = test::PhotoDetail::Smooth, busy = test::PhotoDetail::Busy;
    const QSize small(640, 360), hd(1280, 720);
    QTest::newRow("mp4 720p medium still") << VideoFormat::Mp4 << hd << VideoQuality::Medium << smooth << 5 << 0
                                           << Motion::None;
    QTest::newRow("mp4 720p high still busy") << VideoFormat::Mp4 << hd << VideoQuality::High << busy << 5 << 0
                                              << Motion::None;
    QTest::newRow("mp4 720p low long slides") << VideoFormat::Mp4 << hd << VideoQuality::Low << smooth << 20 << 0
                                              << Motion::None;
    QTest::newRow("mp4 4K high still") << VideoFormat::Mp4 << QSize(3840, 2160) << VideoQuality::High << busy << 5
                                       << 0 << Motion::None;
    QTest::newRow("mp4 720p medium crossfade") << VideoFormat::Mp4 << hd << VideoQuality::Medium << busy << 5
                                               << 1000 << Motion::None;
    QTest::newRow("mp4 360p medium gentle") << VideoFormat::Mp4 << small << VideoQuality::Medium << smooth << 5
                                            << 1000 << Motion::Gentle;
    QTest::newRow("mp4 360p high gentle busy") << VideoFormat::Mp4 << small << VideoQuality::High << busy << 5 << 0
                                               << Motion::Gentle;
    QTest::newRow("webm 720p medium still") << VideoFormat::WebM << hd << VideoQuality::Medium << busy << 5 << 0
                                            << Motion::None;
    QTest::newRow("webm 720p high crossfade") << VideoFormat::WebM << hd << VideoQuality::High << smooth << 5
                                              << 1000 << Motion::None;
    QTest::newRow("webm 360p low gentle") << VideoFormat::WebM << small << VideoQuality::Low << busy << 5 << 1000
                                          << Motion::Gentle;
}

void TestVideoEstimate::estimateIsWithinHalfAgain()
{
    QFETCH(VideoFormat, format);
    QFETCH(QSize, size);
    QFETCH(VideoQuality, quality);
    QFETCH(test::PhotoDetail, detail);
    QFETCH(int, delay);
    QFETCH(int, fadeMs);
    QFETCH(Motion, motion);

    VideoExportJob job;
    // value() yields an empty list if initTestCase wrote no photos for this detail, and the export
    // then fails at r.written() instead of crashing.
    job.slides = m_photos.value(int(detail));
    for (int i = 0; i < Slides; ++i)
        job.captions.append(QStringLiteral("Slide %1").arg(i + 1));
    job.musicOn = false;
    job.delaySeconds = delay;
    job.crossfadeMs = fadeMs;
    job.motion = motion;
    job.settings.format = format;
    job.settings.size = size;
    job.settings.quality = quality;
    job.target = m_dir.filePath(QStringLiteral("estimate") + videoExtension(format));
    std::atomic_bool cancel{false};
    // Only the encoder factory is given; the music factory is left empty because musicOn is false.
    const VideoExportResult r = VideoExporter({[] { return std::make_unique<FfmpegEncoder>(); }, {}, {}}).run(job, cancel);
    QVERIFY2(r.written(), qPrintable(r.error));

    const double written = double(QFileInfo(job.target).size());
    // Built from the row's delay, crossfade and one motion flag per slide, all true unless the
    // motion is None, and from the very settings the export used.
    const double estimate = double(estimateVideoBytes(
        planVideo(Slides, delay, false, {}, fadeMs, QList<bool>(Slides, motion != Motion::None)), job.settings));
    // Worked example: 3,000,000 bytes written against 2,400,000 estimated gives 1.25 and passes;
    // 4,000,000 against 2,400,000 gives 1.67 and fails; the lower bound 1/1.5 is about 0.667.
    const double ratio = written / estimate;
    QVERIFY2(ratio >= 1 / 1.5 && ratio <= 1.5,
             qPrintable(QStringLiteral("written %1 bytes, estimated %2 (ratio %3)")
                            .arg(qint64(written))
                            .arg(qint64(estimate))
                            .arg(ratio, 0, 'f', 2)));
}

QTEST_MAIN(TestVideoEstimate)
#include "tst_videoestimate.moc"
