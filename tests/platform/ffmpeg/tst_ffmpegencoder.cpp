// SPDX-License-Identifier: GPL-3.0-or-later
// The FFmpeg writer on its own: what it is given is what a decoder reads
// back, at the times it was given, in both formats.
#include "platform/ffmpeg/ffmpegencoder.h"

#include "videoprobe.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <fcntl.h>
#include <unistd.h>

using namespace lumetra;

namespace {

QImage picture(const QSize &size, QColor colour)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// Something like a photograph, which an encoder cannot make tiny: a
// gradient, shapes and grain.
QImage photoLike(const QSize &size)
{
    QImage img(size, QImage::Format_RGB32);
    QRandomGenerator random(11);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int grain = int(random.bounded(25)) - 12;
            const int r = 40 + 150 * x / size.width() + grain;
            const int g = 60 + 120 * y / size.height() + grain;
            const int b = ((x / 24 + y / 16) % 3) * 60 + 40 + grain;
            line[x] = qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255));
        }
    }
    return img;
}

// Frames as the export writes them: the picture from `tick` for `ticks`.
struct Shown {
    qint64 tick;
    qint64 ticks;
};

// Writes `picture` for each of the frames (the first a key frame), with a
// quiet sound track when `audio`; false with the writer's reason.
bool writeFrames(const QString &path, VideoFormat format, const QImage &picture,
                 const QList<Shown> &frames, bool audio, QString *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    FfmpegEncoder enc;
    VideoEncoderSetup setup;
    setup.format = format;
    setup.size = picture.size();
    setup.audio = audio;
    bool ok = enc.open(fd, setup) && enc.setPicture(picture.constBits(), picture.bytesPerLine());
    std::vector<float> quiet(48000 / 30, 0.001f);
    for (const Shown &f : frames) {
        if (!ok)
            break;
        if (audio) {
            for (qint64 t = 0; t < f.ticks && ok; ++t)
                ok = enc.writeAudio(quiet.data(), quiet.data(), int(quiet.size()));
        }
        ok = ok && enc.writeFrame(f.tick, f.ticks, f.tick == frames.first().tick);
    }
    ok = ok && enc.finish();
    if (!ok && error)
        *error = enc.error();
    ::close(fd);
    return ok;
}

// A still shown once a second for `seconds`, as the export shows a slide.
QList<Shown> stillFrames(int seconds)
{
    QList<Shown> frames;
    for (int s = 0; s < seconds; ++s)
        frames.append({qint64(s) * 30, 30});
    return frames;
}

// A frame at every tick, as the export writes a crossfade.
QList<Shown> everyTick(int from, int count)
{
    QList<Shown> frames;
    for (int t = 0; t < count; ++t)
        frames.append({qint64(from + t), 1});
    return frames;
}

struct Fd {
    int fd;
    explicit Fd(const QString &path)
        : fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC, 0644)) {}
    ~Fd() { if (fd >= 0) ::close(fd); }
};

} // namespace

class TestFfmpegEncoder : public QObject {
    Q_OBJECT
private slots:
    void framesKeepTheirTimes_data();
    void framesKeepTheirTimes();
    void mp4IndexComesFirst_data();
    void mp4IndexComesFirst();
    void h264TimingAgreesWithTheFrames_data();
    void h264TimingAgreesWithTheFrames();
    void aStillCostsNoMoreThanAtAConstantRate_data();
    void aStillCostsNoMoreThanAtAConstantRate();
    void refusesWhatItCannotWrite();
};

void TestFfmpegEncoder::framesKeepTheirTimes_data()
{
    QTest::addColumn<VideoFormat>("format");
    QTest::addColumn<QString>("name");
    QTest::newRow("MP4") << VideoFormat::Mp4 << "a.mp4";
    QTest::newRow("WebM") << VideoFormat::WebM << "a.webm";
}

void TestFfmpegEncoder::framesKeepTheirTimes()
{
    QFETCH(VideoFormat, format);
    QFETCH(QString, name);
    const QString missing = FfmpegEncoder::missingEncoders(format);
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const QSize size(192, 108);
    const QImage red = picture(size, QColor(200, 40, 40));
    const QImage green = picture(size, QColor(40, 180, 60));
    {
        Fd file(path);
        QVERIFY(file.fd >= 0);
        FfmpegEncoder enc;
        VideoEncoderSetup setup;
        setup.format = format;
        setup.size = size;
        setup.audio = true;
        QVERIFY2(enc.open(file.fd, setup), qPrintable(enc.error()));
        // Red for a second, shown twice; green for 4 s in one frame; a
        // 440 Hz tone under the first two seconds, then silence.
        std::vector<float> l(48000 * 5), r(48000 * 5, 0.0f);
        for (int i = 0; i < 48000 * 2; ++i)
            l[size_t(i)] = r[size_t(i)] = 0.3f * float(std::sin(2 * M_PI * 440 * i / 48000.0));
        for (size_t i = 48000 * 2; i < l.size(); ++i)
            l[i] = 0;
        QVERIFY(enc.setPicture(red.constBits(), red.bytesPerLine()));
        QVERIFY(enc.writeAudio(l.data(), r.data(), 48000));
        QVERIFY(enc.writeFrame(0, 15, true));
        QVERIFY(enc.writeFrame(15, 15, false));
        QVERIFY(enc.setPicture(green.constBits(), green.bytesPerLine()));
        QVERIFY(enc.writeAudio(l.data() + 48000, r.data() + 48000, 48000 * 4));
        QVERIFY(enc.writeFrame(30, 120, true));
        QVERIFY2(enc.finish(), qPrintable(enc.error()));
    }
    const test::ProbedVideo v = test::probeVideo(path);
    QVERIFY2(v.ok, qPrintable(v.error));
    QCOMPARE(v.size, size);
    // (WebM closes with the last picture once more, a frame time before
    // the end, for players that take a block's length from the track.)
    QCOMPARE(v.frames.size(), format == VideoFormat::WebM ? 4 : 3);
    // (WebM starts all streams a few ms late, by the sound encoder's delay.)
    QVERIFY(std::fabs(v.frames[0].time - 0.0) < 0.01);
    QVERIFY(std::fabs(v.frames[1].time - 0.5) < 0.01);
    QVERIFY(std::fabs(v.frames[2].time - 1.0) < 0.01);
    // The last frame lasts its 4 s: the file is 5 s long (and the sound, a
    // few samples of padding at most, no longer).
    QVERIFY2(std::fabs(v.duration - 5.0) < 1.0 / 30, qPrintable(QString::number(v.duration)));
    QVERIFY(test::psnr(v.frames[1].image, red) >= 35);
    QVERIFY(test::psnr(v.frames[2].image, green) >= 35);
    QVERIFY(v.loudness(0.2, 1.8) > 0.15);
    QVERIFY(v.peak(2.5, 4.8) < 1e-4);
}

void TestFfmpegEncoder::mp4IndexComesFirst_data()
{
    QTest::addColumn<QList<Shown>>("frames");
    QTest::addColumn<bool>("audio");
    QTest::newRow("a still, no sound") << stillFrames(5) << false;
    QTest::newRow("a still with sound") << stillFrames(5) << true;
    // An index of many samples, moved over media data many times its size.
    QTest::newRow("20 s at full rate with sound") << everyTick(0, 600) << true;
}

void TestFfmpegEncoder::mp4IndexComesFirst()
{
    QFETCH(QList<Shown>, frames);
    QFETCH(bool, audio);
    const QString missing = FfmpegEncoder::missingEncoders(VideoFormat::Mp4);
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mp4"));
    const QImage picture = photoLike(QSize(192, 108));
    QString error;
    QVERIFY2(writeFrames(path, VideoFormat::Mp4, picture, frames, audio, &error), qPrintable(error));
    // A player that reads from the start finds the index before the media
    // data, and can play while the rest of the file still comes.
    const QStringList boxes = test::mp4TopLevelBoxes(path);
    QVERIFY2(boxes.size() >= 3 && boxes.first() == QLatin1String("ftyp"), qPrintable(boxes.join(' ')));
    QVERIFY2(boxes.contains("moov") && boxes.contains("mdat"), qPrintable(boxes.join(' ')));
    QVERIFY2(boxes.indexOf("moov") < boxes.indexOf("mdat"), qPrintable(boxes.join(' ')));
    QCOMPARE(boxes.count("moov"), 1);
    // And the file moved about is whole: every frame at its time, the last
    // one the picture.
    const test::ProbedVideo v = test::probeVideo(path, true, audio);
    QVERIFY2(v.ok, qPrintable(v.error));
    QCOMPARE(v.frames.size(), frames.size());
    QVERIFY(qAbs(v.frames.last().time - frames.last().tick / 30.0) < 0.01);
    QVERIFY(test::psnr(v.frames.last().image, picture) >= 30);
    QCOMPARE(v.audioCodec, audio ? QStringLiteral("aac") : QString());
}

void TestFfmpegEncoder::h264TimingAgreesWithTheFrames_data()
{
    QTest::addColumn<QList<Shown>>("frames");
    QTest::newRow("a still, a frame a second") << stillFrames(6);
    QTest::newRow("a fade at full rate") << everyTick(0, 30);
    QList<Shown> mixed = stillFrames(2);
    mixed += everyTick(60, 15);
    mixed.append({75, 45});
    QTest::newRow("a still, a fade, a still") << mixed;
}

void TestFfmpegEncoder::h264TimingAgreesWithTheFrames()
{
    QFETCH(QList<Shown>, frames);
    const QString missing = FfmpegEncoder::missingEncoders(VideoFormat::Mp4);
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mp4"));
    QString error;
    QVERIFY2(writeFrames(path, VideoFormat::Mp4, photoLike(QSize(192, 108)), frames, false, &error),
             qPrintable(error));
    const test::H264Timing timing = test::h264Timing(path);
    QVERIFY(timing.ok);
    const test::ProbedVideo v = test::probeVideo(path, false, false);
    QVERIFY2(v.ok, qPrintable(v.error));
    QCOMPARE(v.videoPackets.size(), frames.size());
    // Players that trust the stream's own timing (televisions, hardware
    // decoders) must not be told of a fixed rate the frames do not keep:
    // a fixed rate is declared only when every frame lasts what it says.
    if (timing.present && timing.fixedRate) {
        for (const test::ProbedPacket &p : v.videoPackets)
            QVERIFY2(qAbs(p.duration - timing.fixedFrameSeconds()) < 1e-6,
                     qPrintable(QStringLiteral("the stream declares a fixed %1 s a frame; a frame at %2 s lasts %3 s")
                                    .arg(timing.fixedFrameSeconds()).arg(p.time).arg(p.duration)));
    }
    // Where the stream gives its clock, the container's times fall on it.
    if (timing.present) {
        const double tick = double(timing.unitsInTick) / timing.timeScale;
        for (const Shown &f : frames) {
            const double ticks = f.tick / 30.0 / tick;
            QVERIFY2(qAbs(ticks - std::round(ticks)) < 1e-6, qPrintable(QString::number(ticks)));
        }
    }
}

void TestFfmpegEncoder::aStillCostsNoMoreThanAtAConstantRate_data()
{
    QTest::addColumn<VideoFormat>("format");
    QTest::addColumn<QString>("name");
    QTest::newRow("MP4") << VideoFormat::Mp4 << "a.mp4";
    QTest::newRow("WebM") << VideoFormat::WebM << "a.webm";
}

void TestFfmpegEncoder::aStillCostsNoMoreThanAtAConstantRate()
{
    QFETCH(VideoFormat, format);
    QFETCH(QString, name);
    const QString missing = FfmpegEncoder::missingEncoders(format);
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    // A slide that stays 10 s: once a second, as the export writes it, and
    // at every one of the 300 frame times, as a constant-rate video holds
    // it. Showing a picture longer must not make it dearer than the same
    // picture at a constant 30 frames a second, nor worse to look at.
    QTemporaryDir dir;
    const QImage picture = photoLike(QSize(320, 240));
    const QString still = dir.filePath(QStringLiteral("still-") + name);
    const QString constant = dir.filePath(QStringLiteral("constant-") + name);
    QString error;
    QVERIFY2(writeFrames(still, format, picture, stillFrames(10), false, &error), qPrintable(error));
    QVERIFY2(writeFrames(constant, format, picture, everyTick(0, 300), false, &error), qPrintable(error));
    const qint64 stillBytes = QFileInfo(still).size();
    const qint64 constantBytes = QFileInfo(constant).size();
    QVERIFY2(stillBytes <= constantBytes,
             qPrintable(QStringLiteral("%1 bytes once a second, %2 at a constant rate").arg(stillBytes).arg(constantBytes)));
    const test::ProbedVideo a = test::probeVideo(still, true, false);
    const test::ProbedVideo b = test::probeVideo(constant, true, false);
    QVERIFY(a.ok && b.ok);
    const double dbStill = test::psnr(a.frameAt(9.5)->image, picture);
    const double dbConstant = test::psnr(b.frameAt(9.5)->image, picture);
    QVERIFY2(dbStill >= dbConstant - 1.0, qPrintable(QStringLiteral("%1 dB against %2 dB").arg(dbStill).arg(dbConstant)));
}

void TestFfmpegEncoder::refusesWhatItCannotWrite()
{
    QTemporaryDir dir;
    Fd file(dir.filePath(QStringLiteral("odd.mp4")));
    FfmpegEncoder enc;
    VideoEncoderSetup setup;
    setup.size = QSize(191, 108); // odd widths have no 4:2:0 picture
    QVERIFY(!enc.open(file.fd, setup));
    QVERIFY(!enc.error().isEmpty());

    // A descriptor that cannot be written says why.
    FfmpegEncoder closed;
    setup.size = QSize(192, 108);
    const int fd = ::open("/dev/null", O_RDONLY);
    const bool opened = closed.open(fd, setup) && closed.finish();
    ::close(fd);
    QVERIFY(!opened);
    QVERIFY2(closed.error().contains(QLatin1String("Bad file descriptor")), qPrintable(closed.error()));
}

QTEST_GUILESS_MAIN(TestFfmpegEncoder)
#include "tst_ffmpegencoder.moc"
