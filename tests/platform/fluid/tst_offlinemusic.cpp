// The show's music rendered offline, block by block, for a video's sound.
#include "platform/fluid/offlinemusic.h"

#include "midifixtures.h"
#include "midiwriter.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <vector>

using namespace lumetra;

namespace {

constexpr int Rate = 48000;

struct Sound {
    std::vector<float> left, right;
    double peak(double from, double to) const
    {
        double p = 0;
        for (size_t i = size_t(from * Rate); i < size_t(to * Rate) && i < left.size(); ++i)
            p = std::max({p, double(std::fabs(left[i])), double(std::fabs(right[i]))});
        return p;
    }
};

// Renders `seconds` of what plays, in blocks of an awkward size.
Sound renderFor(MusicRenderer &music, double seconds)
{
    Sound s;
    const size_t total = size_t(seconds * Rate);
    s.left.resize(total);
    s.right.resize(total);
    for (size_t at = 0; at < total;) {
        const int n = int(std::min<size_t>(1000, total - at));
        music.render(s.left.data() + at, s.right.data() + at, n);
        at += size_t(n);
    }
    return s;
}

// A well-formed MIDI file timed in SMPTE frames (25 a second, 40 ticks
// each), which the show's parser reads and FluidSynth's player refuses.
QByteArray smpteTimed(double seconds)
{
    QByteArray bytes = test::tinyMidi(seconds);
    bytes[12] = char(0xE7);
    bytes[13] = 40;
    return bytes;
}

} // namespace

class TestOfflineMusic : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void rendersTheTrackThenSilence();
    void eachStartIsFreshWhateverPlayedBefore();
    void refusedFilesGiveSilence_data();
    void refusedFilesGiveSilence();
    void noSoundFontIsSaidOnce();

private:
    QTemporaryDir m_dir;
    QString m_song;
    QString m_other;
    QString m_late;
};

void TestOfflineMusic::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_song = m_dir.filePath(QStringLiteral("song.mid"));
    m_other = m_dir.filePath(QStringLiteral("other.mid"));
    QVERIFY(test::writeTinyMidi(m_song, 1.0));
    QVERIFY(test::writeTinyMidi(m_other, 3.0, 48)); // strings, held long
    m_late = m_dir.filePath(QStringLiteral("late.mid"));
    MidiSong late;
    MidiPart part;
    part.notes.append({ticksFor(late, 1.0), ticksFor(late, 0.5), 72, 100});
    late.parts.append(part);
    QVERIFY(test::writeFile(m_late, writeMidi(late)));
    OfflineMusic probe(Rate);
    QString why;
    if (!probe.ready(&why))
        QSKIP(qPrintable(why));
}

void TestOfflineMusic::rendersTheTrackThenSilence()
{
    OfflineMusic music(Rate);
    QVERIFY(music.start(m_song));
    const Sound s = renderFor(music, 4.0);
    QVERIFY2(s.peak(0.05, 0.9) > 0.02, "the note sounds");
    QVERIFY2(s.peak(3.5, 4.0) < 1e-3, "and has died away three seconds after it ended");
    music.stop();
    const Sound after = renderFor(music, 0.2);
    QCOMPARE(after.peak(0, 0.2), 0.0);
}

void TestOfflineMusic::eachStartIsFreshWhateverPlayedBefore()
{
    // Strings cut off in the middle of their note, then a track whose note
    // comes after a second: that second is silent, with nothing of the
    // strings ringing on.
    OfflineMusic music(Rate);
    QVERIFY(music.start(m_other));
    QVERIFY(renderFor(music, 1.0).peak(0.5, 1.0) > 0.02);
    QVERIFY(music.start(m_late));
    const Sound s = renderFor(music, 1.5);
    QVERIFY2(s.peak(0, 0.95) < 1e-5, qPrintable(QString::number(s.peak(0, 0.95))));
    QVERIFY(s.peak(1.05, 1.5) > 0.02);
}

void TestOfflineMusic::refusedFilesGiveSilence_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("SMPTE timing") << smpteTimed(2.0);
    QTest::newRow("text") << QByteArray("MThd but not really a MIDI file");
    QTest::newRow("empty") << QByteArray();
}

void TestOfflineMusic::refusedFilesGiveSilence()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(QStringLiteral("refused.mid"));
    QVERIFY(test::writeFile(path, bytes));
    OfflineMusic music(Rate);
    QVERIFY(music.start(m_song)); // something plays ...
    renderFor(music, 0.3);
    QString why;
    QVERIFY(!music.start(path, &why)); // ... and the refused file stops it
    QVERIFY(!why.isEmpty());
    QCOMPARE(renderFor(music, 0.5).peak(0, 0.5), 0.0);
}

void TestOfflineMusic::noSoundFontIsSaidOnce()
{
    OfflineMusic music(Rate, {m_dir.filePath(QStringLiteral("none.sf2")), m_song});
    QString why;
    QVERIFY(!music.ready(&why));
    QVERIFY2(why.contains(QLatin1String("fluid-soundfont-gm")), qPrintable(why));
    QString again;
    QVERIFY(!music.start(m_song, &again));
    QCOMPARE(again, why);
    QCOMPARE(renderFor(music, 0.1).peak(0, 0.1), 0.0);
}

QTEST_GUILESS_MAIN(TestOfflineMusic)
#include "tst_offlinemusic.moc"
