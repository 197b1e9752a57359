// SPDX-License-Identifier: GPL-3.0-or-later
// MIDI tracks that the synthesizer takes but renders as nothing: the export
// writes the video and says that a track plays no sound, as it says of a
// track the player refuses. Real FluidSynth and a real video writer.
#include "export/ui/videoexporter.h"
#include "platform/ffmpeg/ffmpegencoder.h"
#include "platform/fluid/offlinemusic.h"

#include "imagefiles.h"
#include "midifixtures.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;
using test::midiBytes;
using test::midiChunk;
using test::midiHeader;

namespace {

// At 480 ticks a quarter and 120 beats a minute, 2880 ticks are 3 seconds.
const QByteArray ThreeSeconds = midiBytes({0x96, 0x40});
const QByteArray End = midiBytes({0x00, 0xff, 0x2f, 0x00});

QByteArray noteTrack(int channel, int key, const QByteArray &before = {})
{
    return midiChunk("MTrk", before + midiBytes({0x00, 0x90 | channel, key, 100}) + ThreeSeconds
                                 + midiBytes({0x80 | channel, key, 0}) + End);
}

} // namespace

class TestSilentTracks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void soundlessTracksAreSaid_data();
    void soundlessTracksAreSaid();
};

void TestSilentTracks::initTestCase()
{
    QString why;
    OfflineMusic music(VideoSampleRate);
    if (!music.ready(&why))
        QSKIP(qPrintable(why));
}

void TestSilentTracks::soundlessTracksAreSaid_data()
{
    QTest::addColumn<QByteArray>("midi");
    QTest::addColumn<bool>("soundless");
    QTest::addColumn<bool>("refused"); // with soundless: either one, a warning all the same
    QTest::newRow("a tune") << test::tinyMidi(3.0) << false << false;
    // Three seconds of time and nothing in them: the player may refuse it
    // or play it as nothing; either way the user is told.
    QTest::newRow("no note events")
        << midiHeader(0, 1, 480) + midiChunk("MTrk", ThreeSeconds + End) << true << true;
    // A valid file of 2001 tracks, a note in each: the synthesizer's player
    // would take the file and play none of it; the MIDI check now refuses
    // more tracks than the player plays, so it is named as one that cannot
    // be played.
    QByteArray many = midiHeader(1, 2001, 480);
    for (int i = 0; i < 2001; ++i)
        many += noteTrack(i % 16 == 9 ? 0 : i % 16, 48 + i % 24);
    QTest::newRow("2001 tracks") << many << false << true;
    // Notes played with the channel's volume at 0.
    QTest::newRow("volume 0") << midiHeader(0, 1, 480) + noteTrack(0, 60, midiBytes({0x00, 0xb0, 7, 0}))
                              << true << false;
    // Only a drum hit at the very end: sound, however late.
    QTest::newRow("a late note") << midiHeader(0, 1, 480)
                                        + midiChunk("MTrk", midiBytes({0x96, 0x00, 0x90, 60, 100, 0x81, 0x70, 0x80, 60, 0}) + End)
                                 << false << false;
}

void TestSilentTracks::soundlessTracksAreSaid()
{
    QFETCH(QByteArray, midi);
    QFETCH(bool, soundless);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    VideoExportJob job;
    const QString slide = dir.filePath(QStringLiteral("a.jpg"));
    QVERIFY(test::writeJpeg(slide, 64, 48));
    job.slides = {slide};
    job.captions = {QStringLiteral(" ")};
    job.delaySeconds = 5;
    job.musicOn = true;
    const QString track = dir.filePath(QStringLiteral("track.mid"));
    QVERIFY(test::writeFile(track, midi));
    job.tracks = {track};
    job.settings.size = QSize(64, 48);
    job.target = dir.filePath(QStringLiteral("show.mp4"));
    const VideoExporter exporter({[] { return std::make_unique<FfmpegEncoder>(); },
                                  [] { return std::make_unique<OfflineMusic>(VideoSampleRate); }, {}});
    std::atomic_bool cancel{false};
    const VideoExportResult r = exporter.run(job, cancel);
    QVERIFY2(r.written(), qPrintable(r.error));
    // Named by the file's name, never with its folder.
    const QString name = QStringLiteral("track.mid");
    if (soundless && refused) {
        QCOMPARE(r.soundlessTracks + r.unplayableTracks, QStringList{name});
        QVERIFY(!r.warningText().isEmpty());
        return;
    }
    QCOMPARE(r.soundlessTracks, soundless ? QStringList{name} : QStringList());
    QCOMPARE(r.unplayableTracks, refused ? QStringList{name} : QStringList());
    QCOMPARE(r.warningText().contains(QLatin1String("1 music track plays no sound")), soundless);
}

QTEST_MAIN(TestSilentTracks)
#include "tst_silenttracks.moc"
