// SPDX-License-Identifier: GPL-3.0-or-later
// The video writer as the program gets it: the module lumetra-video.so,
// loaded at the first export. The program itself no longer loads FFmpeg's
// libraries when it starts.
#include "platform/videomodule.h"

#include "videoprobe.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

using namespace lumetra;

// Each private slot is one QtTest case; candidates_data supplies the rows that QtTest feeds to
// candidates, one run per row.
class TestVideoModule : public QObject {
    Q_OBJECT
private slots:
    void candidates_data();
    void candidates();
    void writesThroughTheModule();
    void decodesSongsThroughTheModule();
    void noModuleNoWriter();
    void programStartsWithoutFfmpeg();
};

// Each row gives a program folder, a library folder relative to that folder's parent, and the
// expected search order. For example, "/opt/x/bin" with "lib/x86_64-linux-gnu" yields the file
// beside the program first, then /opt/x/lib/x86_64-linux-gnu/lumetra/modules/lumetra-video.so.
void TestVideoModule::candidates_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("libFolder");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("installed") << "/usr/bin" << "lib"
                               << QStringList{"/usr/bin/lumetra-video.so", "/usr/lib/lumetra/modules/lumetra-video.so"};
    QTest::newRow("multiarch") << "/opt/x/bin" << "lib/x86_64-linux-gnu"
                               << QStringList{"/opt/x/bin/lumetra-video.so",
                                              "/opt/x/lib/x86_64-linux-gnu/lumetra/modules/lumetra-video.so"};
}

void TestVideoModule::candidates()
{
    QFETCH(QString, folder);
    QFETCH(QString, libFolder);
    QFETCH(QStringList, expected);
    // QCOMPARE on string lists also compares order, so the file beside the program must come
    // before the installed one.
    QCOMPARE(videoModuleCandidates(folder, libFolder), expected);
}

void TestVideoModule::writesThroughTheModule()
{
    // The build tree's module, found beside the program as the program finds it.
    const QString module = QStringLiteral(LUMETRA_VIDEO_MODULE);
    // Passing the built module's own folder as the program folder makes the first candidate the
    // built module itself.
    VideoModule videos(videoModuleCandidates(QFileInfo(module).path(), QStringLiteral("lib")));
    QVERIFY(videos.loadedFrom().isEmpty()); // nothing loaded before it is wanted
    // newEncoder is the first request, so it triggers the load; loadedFrom then reports the
    // candidate that succeeded.
    std::unique_ptr<VideoEncoder> enc = videos.newEncoder();
    QVERIFY(enc);
    QCOMPARE(videos.loadedFrom(), module);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.mp4"));
    // The encoder writes to a raw file descriptor rather than a path, so the test opens the file
    // and closes it itself.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    VideoEncoderSetup setup;
    setup.size = QSize(128, 72);
    QImage blue(setup.size, QImage::Format_RGB32);
    blue.fill(QColor(30, 60, 200));
    // The && chain stops at the first step that fails, so error() describes that step.
    const bool written = enc->open(fd, setup) && enc->setPicture(blue.constBits(), blue.bytesPerLine())
                         && enc->writeFrame(0, 30, true) && enc->finish();
    // The error text is copied first because the encoder is destroyed before the check. The
    // encoder is also released before the descriptor is closed and the file is probed.
    const QString error = enc->error();
    enc.reset();
    ::close(fd);
    QVERIFY2(written, qPrintable(error));
    const test::ProbedVideo v = test::probeVideo(path);
    QVERIFY2(v.ok, qPrintable(v.error));
    QCOMPARE(v.size, setup.size);
    // A 35 dB threshold tolerates lossy coding but still requires the decoded picture to match the
    // blue fill.
    QVERIFY(test::psnr(v.frames.at(0).image, blue) >= 35);
}

void TestVideoModule::decodesSongsThroughTheModule()
{
    // A WAV of 0.25 s of a constant level, decoded by the module's decoder.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("level.wav"));
    const int rate = 8000;
    // 8000 Hz / 4 = 2000 mono samples, which is 0.25 s.
    const int frames = rate / 4;
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts the 36 header bytes after this field plus the data: 36 + 2000 × 2 =
    // 4036.
    out << quint32(36 + frames * 2);
    out.writeRawData("WAVEfmt ", 8);
    // The fmt chunk is 16 bytes: PCM (1), one channel, the sample rate, a byte rate of 16000 (2
    // bytes per frame), a block align of 2, and 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(frames * 2);
    for (int i = 0; i < frames; ++i)
        out << qint16(8192);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(wav) == wav.size());
    f.close();

    const QString module = QStringLiteral(LUMETRA_VIDEO_MODULE);
    VideoModule videos(videoModuleCandidates(QFileInfo(module).path(), QStringLiteral("lib")));
    std::unique_ptr<SongDecoder> song = videos.newSongDecoder();
    QVERIFY(song);
    QCOMPARE(videos.loadedFrom(), module);
    QString error;
    QVERIFY2(song->open(path, rate, &error), qPrintable(error));
    QCOMPARE(song->info().kind, QStringLiteral("wav"));
    // Only 1000 frames per channel are rendered, and index 100 lies well inside them. The mono
    // source is expected at the same level in both left and right.
    std::vector<float> left(frames / 2), right(frames / 2);
    song->render(left.data(), right.data(), frames / 2);
    QVERIFY(qAbs(left[100] - 0.25f) < 0.01f);
    QVERIFY(qAbs(right[100] - 0.25f) < 0.01f);
}

void TestVideoModule::noModuleNoWriter()
{
    // Missing, not a library, a library without the writer's factory: no
    // writer, and no crash.
    QTemporaryDir dir;
    // This is a plain text file placed under the module's file name.
    const QString notALibrary = dir.filePath(QStringLiteral("text/lumetra-video.so"));
    QVERIFY(QDir().mkpath(QFileInfo(notALibrary).path()));
    QFile f(notALibrary);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write("not a library") > 0);
    f.close();
    // This is a real shared library that lacks the module's factory.
    const QString otherLibrary = QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6");
    QVERIFY(QFileInfo(otherLibrary).isFile());
    for (const QStringList &candidates :
         {QStringList{dir.filePath(QStringLiteral("none/lumetra-video.so"))}, QStringList{notALibrary},
          QStringList{otherLibrary}}) {
        VideoModule videos(candidates);
        QVERIFY(!videos.newEncoder());
        QVERIFY(!videos.newEncoder()); // asked again: still none, not tried again
        QVERIFY(!videos.newSongDecoder());
        // loadedFrom stays empty when no candidate loads.
        QVERIFY(videos.loadedFrom().isEmpty());
    }
}

void TestVideoModule::programStartsWithoutFfmpeg()
{
    // The libraries the dynamic loader maps for the program, up to main().
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LD_DEBUG=files makes the glibc dynamic loader print each library it maps to standard error.
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    // --help lets the program exit after startup, and a zero exit code is required.
    p.start(QStringLiteral(LUMETRA_PROGRAM), {QStringLiteral("--help")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QString loaded = QString::fromLocal8Bit(p.readAllStandardError());
    // This guard keeps the checks below from passing vacuously if the loader printed nothing.
    QVERIFY2(loaded.contains(QLatin1String("libQt6Widgets")), "LD_DEBUG=files said nothing");
    for (const char *name : {"libavcodec", "libavformat", "libswscale", "libx264"})
        QVERIFY2(!loaded.contains(QLatin1String(name)), name);
}

QTEST_MAIN(TestVideoModule)
#include "tst_videomodule.moc"
