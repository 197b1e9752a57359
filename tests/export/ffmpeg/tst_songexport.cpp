// SPDX-License-Identifier: GPL-3.0-or-later
// Songs in an exported video: they play in the show's order and cycle as
// MIDI tracks do, resampled to the video's rate, and one joins the next with
// no gap and no jump, whatever rates and channels each has. Read back with
// FFmpeg's decoders; the songs are written by the test itself.
#include "export/ui/videoexporter.h"
#include "platform/ffmpeg/ffmpegencoder.h"
#include "platform/ffmpeg/ffmpegsongdecoder.h"
#include "platform/fluid/offlinemusic.h"

#include "imagefiles.h"
#include "midifixtures.h"
#include "songmaker.h"
#include "testsupport.h"
#include "videoprobe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace lumetra;

namespace {

VideoExporter::Services services(bool songs = true)
{
    VideoExporter::Services s{[] { return std::make_unique<FfmpegEncoder>(); },
                              [] { return std::make_unique<OfflineMusic>(VideoSampleRate); }, {}};
    if (songs)
        s.songs = [] { return std::make_unique<FfmpegSongDecoder>(); };
    return s;
}

double pitchOf(const test::ProbedVideo &v, double from, double to)
{
    return v.pitch(from, to);
}

// The largest step from one sample to the next between two times, on either
// channel: a gap, a cut or a change of level at a join shows as a step
// larger than any within a sine.
double largestStep(const test::ProbedVideo &v, double from, double to)
{
    const auto first = size_t(from * v.sampleRate) + 1, last = std::min(v.left.size(), size_t(to * v.sampleRate));
    double step = 0;
    for (size_t i = first; i < last; ++i) {
        step = std::max<double>(step, std::fabs(v.left[i] - v.left[i - 1]));
        step = std::max<double>(step, std::fabs(v.right[i] - v.right[i - 1]));
    }
    return step;
}

// The quietest stretch of 5 ms between two times (root mean square).
double quietest(const test::ProbedVideo &v, double from, double to)
{
    double least = 1e9;
    for (double t = from; t + 0.005 <= to; t += 0.001)
        least = std::min(least, v.loudness(t, t + 0.005));
    return least;
}

} // namespace

class TestSongExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void songsPlayInOrderAndJoinCleanly_data();
    void songsPlayInOrderAndJoinCleanly();
    void songsAndMidiTakeTurns();
    void songsAreReadWhereTheyLieInTheShowFile();
    void aSongThatCannotBeReadKeepsNoTime();
    void theVideoEndsWithTheMusic();

private:
    // A song of whole cycles, so that it ends where a sine starts.
    QString song(const QString &name, const QString &kind, int rate, int channels, double pitch, double seconds);
    VideoExportJob job(const QString &target, int slides) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    bool m_music = true;
};

void TestSongExport::initTestCase()
{
    for (VideoFormat f : {VideoFormat::Mp4, VideoFormat::WebM}) {
        const QString missing = FfmpegEncoder::missingEncoders(f);
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
    }
    m_music = OfflineMusic(VideoSampleRate).ready();
}

void TestSongExport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("music"))));
}

QString TestSongExport::song(const QString &name, const QString &kind, int rate, int channels, double pitch,
                             double seconds)
{
    const QString path = m_dir->filePath(QStringLiteral("music/") + name);
    test::SongSpec spec = test::kindSpec(kind);
    spec.rate = rate;
    spec.channels = channels;
    spec.pitches = {pitch};
    spec.seconds = seconds;
    const test::MadeSong made = test::makeSong(path, spec);
    if (!made.ok)
        qWarning("%s", qPrintable(made.error));
    return made.ok ? path : QString();
}

VideoExportJob TestSongExport::job(const QString &target, int slides) const
{
    VideoExportJob job;
    for (int i = 0; i < slides; ++i) {
        const QString path = m_dir->filePath(QStringLiteral("pics/%1.jpg").arg(i));
        test::writeJpeg(path, 160, 120, QColor(40 * i, 100, 200 - 40 * i));
        job.slides.append(path);
        job.captions.append(QStringLiteral(" "));
    }
    job.delaySeconds = 5;
    job.musicOn = true;
    job.captionsOn = false;
    job.settings.size = QSize(160, 120);
    job.settings.quality = VideoQuality::High;
    job.target = target;
    return job;
}

void TestSongExport::songsPlayInOrderAndJoinCleanly_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("firstKind");
    QTest::addColumn<QString>("secondKind");
    // A 44.1 kHz mono song, then a 48 kHz stereo one; then the other way.
    QTest::newRow("MP4, WAV then FLAC") << "show.mp4" << "wav" << "flac";
    QTest::newRow("WebM, FLAC then WAV") << "show.webm" << "flac" << "wav";
}

void TestSongExport::songsPlayInOrderAndJoinCleanly()
{
    QFETCH(QString, target);
    QFETCH(QString, firstKind);
    QFETCH(QString, secondKind);
    // 440 Hz for 2 s and 660 Hz for 1.5 s: whole cycles both.
    const QString a = song(QStringLiteral("a.") + firstKind, firstKind, 44100, 1, 440.0, 2.0);
    const QString b = song(QStringLiteral("b.") + secondKind, secondKind, 48000, 2, 660.0, 1.5);
    QVERIFY(!a.isEmpty() && !b.isEmpty());
    VideoExportJob j = job(m_dir->filePath(target), 2);
    j.tracks = {a, b};
    std::atomic_bool never{false};
    const VideoExportResult r = VideoExporter(services()).run(j, never);
    QVERIFY2(r.written(), qPrintable(r.error));
    QVERIFY(r.unplayableTracks.isEmpty());
    QVERIFY(r.soundlessTracks.isEmpty());
    QVERIFY(r.musicProblem.isEmpty() || !m_music);

    const test::ProbedVideo v = test::probeVideo(j.target, false, true);
    QVERIFY2(v.ok, qPrintable(v.error));
    QCOMPARE(v.sampleRate, VideoSampleRate);
    // a 0-2, b 2-3.5, a 3.5-5.5, b 5.5-7, a 7-9 (fading from 8), b 9-10.
    const struct {
        double from, to, pitch;
    } turns[] = {{0.2, 1.8, 440}, {2.2, 3.3, 660}, {3.7, 5.3, 440}, {5.7, 6.8, 660}, {7.2, 7.9, 440}};
    for (const auto &t : turns) {
        const double p = pitchOf(v, t.from, t.to);
        QVERIFY2(std::fabs(p - t.pitch) < 2.0,
                 qPrintable(QStringLiteral("%1 Hz from %2 s, %3 Hz wanted").arg(p).arg(t.from).arg(t.pitch)));
        // Both channels, a mono song on both.
        QVERIFY2(std::fabs(v.loudness(t.from, t.to) - 0.5 / std::sqrt(2.0)) < 0.05,
                 qPrintable(QString::number(v.loudness(t.from, t.to))));
    }
    // Each join: no silence and no step beyond what the sines themselves
    // take (660 Hz at half scale moves at most 0.043 a sample at 48 kHz).
    for (double join : {2.0, 3.5, 5.5, 7.0}) {
        const double step = largestStep(v, join - 0.05, join + 0.05);
        QVERIFY2(step < 0.1, qPrintable(QStringLiteral("a step of %1 at %2 s").arg(step).arg(join)));
        const double least = quietest(v, join - 0.05, join + 0.05);
        QVERIFY2(least > 0.2, qPrintable(QStringLiteral("%1 at %2 s").arg(least).arg(join)));
    }
}

void TestSongExport::songsAndMidiTakeTurns()
{
    if (!m_music)
        QSKIP("no SoundFont here");
    // A MIDI tune of a second (and its ring-out), then a song of 2 s, twice.
    const QString tune = m_dir->filePath(QStringLiteral("music/tune.mid"));
    QVERIFY(test::writeTinyMidi(tune, 1.0));
    const QString s = song(QStringLiteral("s.mp3"), QStringLiteral("mp3"), 44100, 2, 440.0, 2.0);
    QVERIFY(!s.isEmpty());
    VideoExportJob j = job(m_dir->filePath(QStringLiteral("mixed.mp4")), 2);
    j.tracks = {tune, s};
    std::atomic_bool never{false};
    const VideoExportResult r = VideoExporter(services()).run(j, never);
    QVERIFY2(r.written(), qPrintable(r.error));
    QVERIFY(r.unplayableTracks.isEmpty());
    const test::ProbedVideo v = test::probeVideo(j.target, false, true);
    QVERIFY2(v.ok, qPrintable(v.error));
    // The tune from 0 (1.3 s with its ring-out), the song from 1.3 s to
    // about 3.35 s (an MP3 carries a little padding), the tune again, the
    // song again from about 4.65 s.
    QVERIFY(v.loudness(0.1, 0.9) > 0.01);
    QVERIFY(std::fabs(pitchOf(v, 0.1, 0.9) - 440.0) > 20); // not the song
    QVERIFY2(std::fabs(pitchOf(v, 1.6, 3.1) - 440.0) < 2.0, qPrintable(QString::number(pitchOf(v, 1.6, 3.1))));
    QVERIFY(std::fabs(pitchOf(v, 3.5, 4.3) - 440.0) > 20);
    QVERIFY2(std::fabs(pitchOf(v, 5.0, 6.4) - 440.0) < 2.0, qPrintable(QString::number(pitchOf(v, 5.0, 6.4))));
}

void TestSongExport::songsAreReadWhereTheyLieInTheShowFile()
{
    // The song lies amid other bytes, as in a show's file; its name is the
    // one stored in the show.
    const QString s = song(QStringLiteral("s.flac"), QStringLiteral("flac"), 48000, 2, 550.0, 3.0);
    QVERIFY(!s.isEmpty());
    const QByteArray bytes = test::readFile(s);
    const QByteArray before(4096, 'x'), after(777, 'y');
    const QString show = m_dir->filePath(QStringLiteral("show.cjf"));
    QVERIFY(test::writeFile(show, before + bytes + after));
    QVERIFY(QFile::remove(s));
    VideoExportJob j = job(m_dir->filePath(QStringLiteral("inplace.webm")), 1);
    j.tracks = {QStringLiteral("s.flac")};
    j.trackParts = {FilePart{show, before.size(), bytes.size()}};
    std::atomic_bool never{false};
    const VideoExportResult r = VideoExporter(services()).run(j, never);
    QVERIFY2(r.written(), qPrintable(r.error));
    QVERIFY(r.unplayableTracks.isEmpty());
    const test::ProbedVideo v = test::probeVideo(j.target, false, true);
    QVERIFY2(v.ok, qPrintable(v.error));
    QVERIFY2(std::fabs(pitchOf(v, 0.2, 2.8) - 550.0) < 2.0, qPrintable(QString::number(pitchOf(v, 0.2, 2.8))));
    // Then from its start again: a join of whole cycles, no gap.
    QVERIFY(quietest(v, 2.9, 3.1) > 0.2);
}

void TestSongExport::aSongThatCannotBeReadKeepsNoTime()
{
    // A song that is no song, between two that are: the others follow one
    // another at once, and it is named.
    const QString a = song(QStringLiteral("a.wav"), QStringLiteral("wav"), 48000, 2, 440.0, 1.0);
    const QString bad = m_dir->filePath(QStringLiteral("music/bad.mp3"));
    QVERIFY(test::writeFile(bad, QByteArray("a shopping list, not a song\n").repeated(50)));
    const QString b = song(QStringLiteral("b.wav"), QStringLiteral("wav"), 48000, 2, 660.0, 1.0);
    QVERIFY(!a.isEmpty() && !b.isEmpty());
    VideoExportJob j = job(m_dir->filePath(QStringLiteral("gap.mp4")), 1);
    j.tracks = {a, bad, b};
    std::atomic_bool never{false};
    const VideoExportResult r = VideoExporter(services()).run(j, never);
    QVERIFY2(r.written(), qPrintable(r.error));
    QCOMPARE(r.unplayableTracks, QStringList{QStringLiteral("bad.mp3")});
    const test::ProbedVideo v = test::probeVideo(j.target, false, true);
    QVERIFY2(v.ok, qPrintable(v.error));
    QVERIFY(std::fabs(pitchOf(v, 0.1, 0.9) - 440.0) < 2.0);
    QVERIFY(std::fabs(pitchOf(v, 1.1, 1.9) - 660.0) < 2.0);
    QVERIFY(quietest(v, 0.9, 1.1) > 0.2);

    // Without a song decoder at all, songs keep no time either and are named
    // (where the synthesizer is there: without it, nothing is heard at all
    // and the music's problem is told instead).
    if (!m_music)
        return;
    const VideoExportResult none = VideoExporter(services(false)).run(j, never);
    QVERIFY2(none.written(), qPrintable(none.error));
    QCOMPARE(none.unplayableTracks.size(), 3);
}

void TestSongExport::theVideoEndsWithTheMusic()
{
    // Three slides share a song of 7.5 s: 2.5 s each, the video 7.5 s long.
    const QString s = song(QStringLiteral("s.flac"), QStringLiteral("flac"), 44100, 2, 440.0, 7.5);
    QVERIFY(!s.isEmpty());
    VideoExportJob j = job(m_dir->filePath(QStringLiteral("ends.mp4")), 3);
    j.tracks = {s};
    j.settings.endWithMusic = true;
    std::atomic_bool never{false};
    const VideoExportResult r = VideoExporter(services()).run(j, never);
    QVERIFY2(r.written(), qPrintable(r.error));
    const test::ProbedVideo v = test::probeVideo(j.target, true, true);
    QVERIFY2(v.ok, qPrintable(v.error));
    QVERIFY2(std::fabs(v.duration - 7.5) <= 1.0 / VideoFrameRate, qPrintable(QString::number(v.duration)));
    // Each slide from its share of the music on (the pictures differ in colour).
    for (int slide = 0; slide < 3; ++slide) {
        const test::ProbedFrame *at = v.frameAt(slide * 2.5 + 0.05);
        const test::ProbedFrame *before = v.frameAt(slide * 2.5 + 2.45);
        QVERIFY(at && before);
        QVERIFY(test::near(at->image.pixelColor(80, 60), QColor(40 * slide, 100, 200 - 40 * slide), 30));
        QVERIFY(test::near(before->image.pixelColor(80, 60), QColor(40 * slide, 100, 200 - 40 * slide), 30));
    }
    // The song plays to the end: heard until its fade takes it.
    QVERIFY(std::fabs(pitchOf(v, 5.0, 5.4) - 440.0) < 2.0);
}

QTEST_GUILESS_MAIN(TestSongExport)
#include "tst_songexport.moc"
