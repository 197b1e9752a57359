// SPDX-License-Identifier: GPL-3.0-or-later
// The export's soundtrack and what it tells the user about the tracks: one the
// player refuses, and one it plays but renders as nothing for its whole
// length (tests/platform/ffmpeg/tst_silenttracks.cpp has the synthesizer's
// own cases). The synthesizer and the writer are stand-ins here.
#include "export/ui/videoexporter.h"

#include "imagefiles.h"
#include "midifixtures.h"
#include "standinencoder.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;

namespace {

// How the stand-in synthesizer sounds a track, by file name.
struct Voice {
    bool refuse = false;
    double soundFrom = -1; // seconds into the track; < 0: never
    float level = 0.5f;
};

class StandInMusic : public MusicRenderer {
public:
    // Each track's voice, known by the track's bytes.
    explicit StandInMusic(QHash<QByteArray, Voice> voices) : m_voices(std::move(voices)) {}
    bool ready(QString *) override { return true; }
    bool start(const QString &path, QString *error) override
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && startMidi(f.readAll(), error);
    }
    bool startMidi(const QByteArray &midi, QString *) override
    {
        m_voice = m_voices.value(midi, Voice{true});
        m_at = 0;
        m_playing = !m_voice.refuse;
        return m_playing;
    }
    void render(float *left, float *right, int frames) override
    {
        for (int i = 0; i < frames; ++i, ++m_at) {
            const bool on = m_playing && m_voice.soundFrom >= 0
                            && m_at >= qint64(m_voice.soundFrom * VideoSampleRate);
            // A tone that changes sign, as sound does.
            left[i] = right[i] = on ? ((m_at & 1) ? m_voice.level : -m_voice.level) : 0.0f;
        }
    }
    void stop() override { m_playing = false; }

private:
    QHash<QByteArray, Voice> m_voices;
    Voice m_voice;
    qint64 m_at = 0;
    bool m_playing = false;
};

} // namespace

Q_DECLARE_METATYPE(Voice)

class TestSoundtrack : public QObject {
    Q_OBJECT
private slots:
    void tracksThatGiveNoSoundAreSaid_data();
    void tracksThatGiveNoSoundAreSaid();
};

void TestSoundtrack::tracksThatGiveNoSoundAreSaid_data()
{
    // Tracks "a", "b" of the given lengths in a video of two slides of 5 s.
    QTest::addColumn<double>("aSeconds");
    QTest::addColumn<double>("bSeconds");
    QTest::addColumn<Voice>("a");
    QTest::addColumn<Voice>("b");
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QStringList>("soundless");
    QTest::addColumn<QString>("warning");
    const Voice sound{false, 0};
    const Voice silent{false, -1};
    const QString one = QStringLiteral("1 music track plays no sound: the video is silent for its time.");
    QTest::newRow("both sound") << 3.0 << 3.0 << sound << sound << QStringList{} << QStringList{} << "";
    QTest::newRow("one renders nothing") << 3.0 << 3.0 << silent << sound << QStringList{} << QStringList{"a.mid"}
                                         << one;
    QTest::newRow("both render nothing") << 3.0 << 3.0 << silent << silent << QStringList{}
                                         << QStringList{"a.mid", "b.mid"}
                                         << "2 music tracks play no sound: the video is silent for their time.";
    // Played twice over (3 + 3 + 3 + 1 s): named once.
    QTest::newRow("played again, named once") << 3.0 << 3.0 << sound << silent << QStringList{}
                                              << QStringList{"b.mid"} << one;
    QTest::newRow("sound late in the track") << 3.0 << 3.0 << Voice{false, 2.5} << sound << QStringList{}
                                             << QStringList{} << "";
    QTest::newRow("quiet, but heard") << 3.0 << 3.0 << Voice{false, 0, 0.001f} << sound << QStringList{}
                                      << QStringList{} << "";
    QTest::newRow("below a 16-bit step") << 3.0 << 3.0 << Voice{false, 0, 0.00001f} << sound << QStringList{}
                                         << QStringList{"a.mid"} << one;
    QTest::newRow("refused is said as refused") << 3.0 << 3.0 << Voice{true} << sound << QStringList{"a.mid"}
                                                << QStringList{}
                                                << "1 music track cannot be played: the video is silent for its time.";
    // A turn the video's end cuts short counts only when the whole track is
    // silent: a long lead-in that the video does not reach is no fault.
    QTest::newRow("cut short, silent to its end") << 20.0 << 3.0 << silent << sound << QStringList{}
                                                  << QStringList{"a.mid"} << one;
    QTest::newRow("cut short, sound after the video's end") << 20.0 << 3.0 << Voice{false, 15} << sound
                                                            << QStringList{} << QStringList{} << "";
}

void TestSoundtrack::tracksThatGiveNoSoundAreSaid()
{
    QFETCH(double, aSeconds);
    QFETCH(double, bSeconds);
    QFETCH(Voice, a);
    QFETCH(Voice, b);
    QFETCH(QStringList, refused);
    QFETCH(QStringList, soundless);
    QFETCH(QString, warning);
    QTemporaryDir dir;
    VideoExportJob job;
    for (int i = 0; i < 2; ++i) {
        const QString path = dir.filePath(QStringLiteral("pics/%1.jpg").arg(i));
        QVERIFY(test::writeJpeg(path, 64, 48));
        job.slides.append(path);
        job.captions.append(QStringLiteral(" "));
    }
    job.delaySeconds = 5;
    job.musicOn = true;
    // Different instruments, so that the two files differ.
    QVERIFY(test::writeTinyMidi(dir.filePath(QStringLiteral("a.mid")), aSeconds, 1));
    QVERIFY(test::writeTinyMidi(dir.filePath(QStringLiteral("b.mid")), bSeconds, 2));
    job.tracks = {dir.filePath(QStringLiteral("a.mid")), dir.filePath(QStringLiteral("b.mid"))};
    job.settings.size = QSize(64, 48);
    job.target = dir.filePath(QStringLiteral("show.mp4"));

    test::StandInEncoder::Log log;
    const auto bytesOf = [&dir](const char *name) {
        QFile f(dir.filePath(QLatin1String(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QHash<QByteArray, Voice> voices{{bytesOf("a.mid"), a}, {bytesOf("b.mid"), b}};
    QCOMPARE(voices.size(), 2);
    const VideoExporter exporter(
        {[&log] { return std::make_unique<test::StandInEncoder>(log, QString(), 0); },
         [voices] { return std::make_unique<StandInMusic>(voices); }, {}});
    std::atomic_bool cancel{false};
    const VideoExportResult r = exporter.run(job, cancel);
    QVERIFY2(r.written(), qPrintable(r.error));
    // Tracks are named by their file names, never with a folder.
    QCOMPARE(r.unplayableTracks, refused);
    QCOMPARE(r.soundlessTracks, soundless);
    QCOMPARE(r.warningText(), warning);
    if (!soundless.isEmpty())
        QVERIFY(r.warningDetails().contains(QStringLiteral("Music tracks that play no sound:\n")
                                            + soundless.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestSoundtrack)
#include "tst_soundtrack.moc"
