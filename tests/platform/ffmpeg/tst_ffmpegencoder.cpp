// The FFmpeg writer on its own: what it is given is what a decoder reads
// back, at the times it was given, in both formats.
#include "platform/ffmpeg/ffmpegencoder.h"

#include "videoprobe.h"

#include <QFile>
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
    QCOMPARE(v.frames.size(), 3);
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
