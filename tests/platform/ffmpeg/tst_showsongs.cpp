// SPDX-License-Identifier: GPL-3.0-or-later
// A show's music with songs among its MIDI tracks, on the program's music
// engine and FFmpeg's song decoder, heard through the engine's tap in the
// silent sink: the tracks in order at the right pitches and times, a damaged
// song that plays what it has and lets the next track follow, and the show's
// commands (pause, Music Off/On, stop) while a song plays.
#include "document/showdocument.h"
#include "midifixtures.h"
#include "platform/ebur128/ebur128meter.h"
#include "platform/ffmpeg/ffmpegsongdecoder.h"
#include "platform/fluid/fluidmididevice.h"
#include "platform/fluid/offlinemusic.h"
#include "show/loudnesslevels.h"
#include "show/showplayer.h"
#include "songmaker.h"
#include "testsupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <mutex>
#include <vector>

using namespace lumetra;
using Notice = MidiDevice::Notice;
using test::SongSpec;

namespace {

constexpr int Rate = FluidEngine::SampleRate;
// Loading the SoundFont takes seconds on a busy machine; a play waits for it.
constexpr int kPatience = 60000;
// The pitches the tracks are told apart by: the MIDI fixture's note (C5),
// and the songs' sines.
constexpr double MidiPitch = 523.25;
constexpr double SongA = 440.0;
constexpr double SongE = 660.0;
constexpr double SongRight = 990.0;

// Everything the engine rendered, in order, as its tap saw it.
struct Recording {
    std::mutex m;
    std::vector<float> left, right;
    qint64 frames()
    {
        std::lock_guard lock(m);
        return qint64(left.size());
    }
    void add(const float *l, const float *r, int n)
    {
        std::lock_guard lock(m);
        left.insert(left.end(), l, l + n);
        right.insert(right.end(), r, r + n);
    }
};

// The power of one frequency in a stretch of samples (Goertzel), as the
// square of a sine's amplitude.
double powerAt(const std::vector<float> &s, size_t from, size_t n, double f)
{
    const double w = 2 * M_PI * f / Rate;
    const double c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (size_t i = from; i < from + n && i < s.size(); ++i) {
        const double s0 = s[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double re = s1 - s2 * std::cos(w), im = s2 * std::sin(w);
    return (re * re + im * im) / (double(n) * n / 4);
}

// Which of the pitches sounds loudest in each window of 40 ms of the left
// channel: its letter, or '-' for silence.
constexpr size_t Window = Rate / 25;
struct Pitch {
    char letter;
    double hz;
};
const Pitch kPitches[] = {{'M', MidiPitch}, {'A', SongA}, {'E', SongE}};

QByteArray label(const std::vector<float> &s)
{
    QByteArray out;
    for (size_t at = 0; at + Window <= s.size(); at += Window) {
        char best = '-';
        double most = 1e-4; // quieter than 1 % of full scale: silence
        for (const Pitch &p : kPitches) {
            const double pw = powerAt(s, at, Window, p.hz);
            if (pw > most) {
                most = pw;
                best = p.letter;
            }
        }
        out.append(best);
    }
    return out;
}

// The runs of one letter at least `min` windows long, in order.
struct Run {
    char letter;
    int first;  // window
    int length; // windows
    double seconds() const { return double(length) * Window / Rate; }
    double start() const { return double(first) * Window / Rate; }
};
QList<Run> runs(const QByteArray &labels, int min = 3)
{
    QList<Run> out;
    for (int i = 0; i < labels.size();) {
        int j = i;
        while (j < labels.size() && labels[j] == labels[i])
            ++j;
        if (labels[i] != '-' && j - i >= min)
            out.append({labels[i], i, j - i});
        i = j;
    }
    return out;
}
QByteArray letters(const QList<Run> &rs)
{
    QByteArray out;
    for (const Run &r : rs)
        out.append(r.letter);
    return out;
}

class View : public ShowView {
public:
    void openShow() override {}
    void showSlide(int, bool) override {}
    void runStateChanged(bool) override {}
    void endShow(ShowEnd) override {}
    void setBlanked(bool) override {}
};

// A show of two slides with the given tracks, its music on a device of the
// program's engine (silent, tapped) with FFmpeg's song decoder.
struct ShowRig {
    Recording recording;
    std::shared_ptr<FluidEngine> engine;
    std::unique_ptr<FluidMidiDevice> device;
    test::ScriptedPrompter prompter;
    ShowDocument doc;
    QTimer timer;
    View view;
    std::unique_ptr<ShowPlayer> player;

    explicit ShowRig(const QStringList &tracks, std::shared_ptr<TrackGains> gains = nullptr)
    {
        FluidEngine::Options o;
        o.output = FluidEngine::Output::Silent;
        o.tap = [this](const float *l, const float *r, int n) { recording.add(l, r, n); };
        o.songDecoders = [] { return std::make_unique<FfmpegSongDecoder>(); };
        o.gains = std::move(gains);
        engine = FluidEngine::create(o);
        device = std::make_unique<FluidMidiDevice>(engine);
        for (int i = 0; i < 2; ++i) {
            doc.slideFiles.append(QStringLiteral("/p/s%1.jpg").arg(i));
            doc.slideCaptions.append(QStringLiteral(" "));
        }
        for (const QString &t : tracks)
            doc.trackFiles.append(t);
        doc.setAdvance(true);
        doc.setMusicEnabled(true);
        timer.setInterval(60 * 60 * 1000); // the slides stay; only the music moves
        player = std::make_unique<ShowPlayer>(doc, prompter, timer, *device, view);
    }
    ~ShowRig()
    {
        player.reset();
        device.reset();
        engine.reset();
    }
    // The level of a stretch of the left channel, in dB of full scale (RMS).
    double levelDb(size_t from, size_t n)
    {
        std::lock_guard lock(recording.m);
        double sum = 0;
        for (size_t i = from; i < from + n && i < recording.left.size(); ++i)
            sum += double(recording.left[i]) * recording.left[i];
        return 10 * std::log10(sum / double(n) + 1e-20);
    }
    QByteArray labels()
    {
        std::lock_guard lock(recording.m);
        return label(recording.left);
    }
};

} // namespace

class TestShowSongs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void tracksPlayInOrderAtTheirPitches();
    void damagedSongPlaysWhatItHasAndTheNextFollows_data();
    void damagedSongPlaysWhatItHasAndTheNextFollows();
    void showCommandsWhileASongPlays();
    void songWithoutDecoderDoesNotOpen();
    void evenLoudness_data();
    void evenLoudness();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QString song(const QString &name, const SongSpec &spec)
    {
        const test::MadeSong made = test::makeSong(file(name), spec);
        if (!made.ok) {
            qWarning("%s", qPrintable(made.error));
            return QString();
        }
        return file(name);
    }
    QTemporaryDir m_dir;
};

void TestShowSongs::initTestCase()
{
    qRegisterMetaType<MidiDevice::Notice>();
    QVERIFY(m_dir.isValid());
    if (findSoundFont().isEmpty())
        QSKIP("no General MIDI SoundFont installed (fluid-soundfont-gm)");
}

void TestShowSongs::tracksPlayInOrderAtTheirPitches()
{
    // A MIDI tune of 0.6 s, a 44.1 kHz mono FLAC song of 1 s at 440 Hz, and
    // a 48 kHz stereo AAC song of 1 s, 660 Hz on the left and 990 Hz on the
    // right: the 48 kHz song is resampled, or its pitches and length are off
    // by 9 %.
    const QString midi = file(QStringLiteral("tune.mid"));
    QVERIFY(test::writeFile(midi, test::tinyMidi(0.6, 0, 72)));
    SongSpec mono;
    mono.muxer = QStringLiteral("flac");
    mono.encoder = QStringLiteral("flac");
    mono.rate = 44100;
    mono.channels = 1;
    mono.seconds = 1.0;
    mono.pitches = {SongA};
    SongSpec stereo;
    stereo.muxer = QStringLiteral("ipod");
    stereo.encoder = QStringLiteral("aac");
    stereo.rate = 48000;
    stereo.channels = 2;
    stereo.seconds = 1.0;
    stereo.pitches = {SongE, SongRight};
    const QString first = song(QStringLiteral("mono 44k.flac"), mono);
    const QString second = song(QStringLiteral("stereo 48k.m4a"), stereo);
    QVERIFY(!first.isEmpty() && !second.isEmpty());

    ShowRig rig({midi, first, second});
    QSignalSpy spy(rig.device.get(), &MidiDevice::notify);
    QVERIFY(rig.player->begin());
    QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 3, kPatience);
    rig.player->close();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(spy.at(i).at(0).value<Notice>(), Notice::Successful);

    const QByteArray labels = rig.labels();
    const QList<Run> rs = runs(labels);
    QVERIFY2(letters(rs).startsWith("MAE"), labels.constData());
    const Run &m = rs[0], &a = rs[1], &e = rs[2];
    QVERIFY2(m.seconds() >= 0.4, labels.constData());
    // Each song lasts its length, at its pitch (to a window of 40 ms, and
    // the coder's own padding).
    QVERIFY2(std::abs(a.seconds() - 1.0) <= 0.09, qPrintable(QString::number(a.seconds())));
    QVERIFY2(std::abs(e.seconds() - 1.0) <= 0.09, qPrintable(QString::number(e.seconds())));
    // The first song follows the tune's last note and its ring-out; the
    // second follows the first at once.
    const double afterTune = a.start() - m.start();
    QVERIFY2(afterTune >= 0.6 + 0.3 - 0.06 && afterTune <= 0.6 + 0.3 + 0.12, qPrintable(QString::number(afterTune)));
    const double afterFirst = e.start() - a.start();
    QVERIFY2(afterFirst >= 1.0 - 0.06 && afterFirst <= 1.0 + 0.12, qPrintable(QString::number(afterFirst)));

    // The mono song sounds on both sides; the stereo one keeps its sides.
    std::lock_guard lock(rig.recording.m);
    const auto &L = rig.recording.left, &R = rig.recording.right;
    const size_t inA = size_t(a.first + a.length / 2) * Window;
    const size_t inE = size_t(e.first + e.length / 2) * Window;
    QVERIFY(powerAt(R, inA, Window, SongA) > 0.1);
    QVERIFY(powerAt(L, inA, Window, SongA) > 0.1);
    QVERIFY(powerAt(R, inE, Window, SongRight) > 0.1);
    QVERIFY(powerAt(R, inE, Window, SongE) < 0.01);
    QVERIFY(powerAt(L, inE, Window, SongRight) < 0.01);
}

void TestShowSongs::damagedSongPlaysWhatItHasAndTheNextFollows_data()
{
    QTest::addColumn<QString>("muxer");
    QTest::addColumn<QString>("encoder");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("damage"); // "cut": the file ends at 40 %; "garbage": its middle fifth is noise
    QTest::addColumn<double>("least");   // seconds of the song heard, at least
    QTest::addColumn<double>("most");    // and at most
    // Songs of 2 s.
    QTest::newRow("FLAC cut short") << "flac" << "flac" << "flac" << "cut" << 0.4 << 1.2;
    QTest::newRow("WAV cut short") << "wav" << "pcm_s16le" << "wav" << "cut" << 0.6 << 1.0;
    QTest::newRow("MP3 cut short") << "mp3" << "libmp3lame" << "mp3" << "cut" << 0.5 << 1.1;
    QTest::newRow("FLAC with a damaged middle") << "flac" << "flac" << "flac" << "garbage" << 1.0 << 2.05;
}

void TestShowSongs::damagedSongPlaysWhatItHasAndTheNextFollows()
{
    QFETCH(QString, muxer);
    QFETCH(QString, encoder);
    QFETCH(QString, extension);
    QFETCH(QString, damage);
    QFETCH(double, least);
    QFETCH(double, most);
    SongSpec spec;
    spec.muxer = muxer;
    spec.encoder = encoder;
    spec.channels = 1;
    spec.seconds = 2.0;
    spec.pitches = {SongA};
    const QString path = file(QStringLiteral("damaged %1.%2").arg(QTest::currentDataTag(), extension));
    const test::MadeSong made = test::makeSong(path, spec);
    if (made.encoderMissing)
        QSKIP(qPrintable(made.error));
    QVERIFY2(made.ok, qPrintable(made.error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    if (damage == QLatin1String("cut")) {
        QVERIFY(f.resize(size * 4 / 10));
    } else {
        QVERIFY(f.seek(size * 2 / 5));
        QByteArray noise(int(size / 5), '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + 13) & 0xff);
        QVERIFY(f.write(noise) == noise.size());
    }
    f.close();
    SongSpec next;
    next.channels = 1;
    next.seconds = 0.5;
    next.pitches = {SongE};
    const QString after = song(QStringLiteral("next %1.wav").arg(QTest::currentDataTag()), next);
    QVERIFY(!after.isEmpty());

    ShowRig rig({path, after});
    QSignalSpy spy(rig.device.get(), &MidiDevice::notify);
    QVERIFY(rig.player->begin());
    QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 2, kPatience);
    rig.player->close();
    // The damaged song counts as played: the music goes on as after any song.
    QCOMPARE(spy.at(0).at(0).value<Notice>(), Notice::Successful);
    QCOMPARE(spy.at(1).at(0).value<Notice>(), Notice::Successful);
    // The song, then the next track (after which the show's music goes round
    // to the damaged song again).
    const QByteArray labels = rig.labels();
    const QList<Run> rs = runs(labels);
    QVERIFY2(letters(rs).startsWith("AE"), labels.constData());
    const double heard = double(labels.left(rs[1].first).count('A')) * Window / Rate;
    QVERIFY2(heard >= least && heard <= most, qPrintable(QStringLiteral("%1 s: %2").arg(heard).arg(labels.constData())));
}

void TestShowSongs::showCommandsWhileASongPlays()
{
    SongSpec spec;
    spec.muxer = QStringLiteral("flac");
    spec.encoder = QStringLiteral("flac");
    spec.channels = 1;
    spec.seconds = 30.0;
    spec.pitches = {SongA};
    const QString path = song(QStringLiteral("long.flac"), spec);
    QVERIFY(!path.isEmpty());
    ShowRig rig({path});
    QSignalSpy spy(rig.device.get(), &MidiDevice::notify);
    const auto heardSince = [&rig](qint64 from) {
        std::lock_guard lock(rig.recording.m);
        const auto &L = rig.recording.left;
        return qint64(L.size()) - from >= qint64(Window)
            && powerAt(L, L.size() - Window, Window, SongA) > 0.1;
    };
    QVERIFY(rig.player->begin());
    QTRY_VERIFY_WITH_TIMEOUT(heardSince(0), kPatience);
    QCOMPARE(rig.device->mode(), MidiDevice::Mode::Playing);

    // Pause holds the slides; the song plays on.
    rig.player->pause();
    QVERIFY(!rig.timer.isActive());
    qint64 mark = rig.recording.frames();
    QTest::qWait(300);
    QVERIFY(heardSince(mark + Rate / 10));
    rig.player->resume();
    QVERIFY(rig.timer.isActive());
    QCOMPARE(spy.count(), 0);

    // Music Off ends the song at once; no sound is rendered any more.
    rig.player->musicItemClick(true);
    QCOMPARE(rig.device->mode(), MidiDevice::Mode::Closed);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, kPatience);
    QCOMPARE(spy.at(0).at(0).value<Notice>(), Notice::Aborted);
    QTest::qWait(100); // a block in flight
    mark = rig.recording.frames();
    QTest::qWait(300);
    QCOMPARE(rig.recording.frames(), mark);

    // Music On plays it again.
    rig.player->musicItemClick(false);
    QCOMPARE(rig.device->mode(), MidiDevice::Mode::Playing);
    QTRY_VERIFY_WITH_TIMEOUT(heardSince(mark), kPatience);

    // Stop Show ends it.
    rig.player->close();
    QCOMPARE(rig.device->mode(), MidiDevice::Mode::Closed);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, kPatience);
    QCOMPARE(spy.at(1).at(0).value<Notice>(), Notice::Aborted);
    QTest::qWait(100);
    mark = rig.recording.frames();
    QTest::qWait(300);
    QCOMPARE(rig.recording.frames(), mark);
}

void TestShowSongs::songWithoutDecoderDoesNotOpen()
{
    // A device whose engine was given no decoder refuses songs with a reason,
    // and still plays MIDI.
    SongSpec spec;
    spec.seconds = 0.3;
    const QString path = song(QStringLiteral("plain.wav"), spec);
    QVERIFY(!path.isEmpty());
    FluidEngine::Options o;
    o.output = FluidEngine::Output::Silent;
    FluidMidiDevice device(FluidEngine::create(o));
    QString error;
    QVERIFY(!device.open(path, &error));
    QVERIFY2(error.contains(path), qPrintable(error));
    QCOMPARE(device.mode(), MidiDevice::Mode::Closed);
    // A text file named as a song is refused by the decoder's check.
    FluidEngine::Options withDecoder = o;
    withDecoder.songDecoders = [] { return std::make_unique<FfmpegSongDecoder>(); };
    FluidMidiDevice decoding(FluidEngine::create(withDecoder));
    const QString text = file(QStringLiteral("notes.mp3"));
    QVERIFY(test::writeFile(text, "Notes to self, not a song\n"));
    QVERIFY(!decoding.open(text, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(decoding.open(path, &error));
    QCOMPARE(decoding.mode(), MidiDevice::Mode::Stopped);
}

LoudnessLevels::Options levelOptions(const QString &cacheFile)
{
    LoudnessLevels::Options o;
    o.songDecoders = [] { return std::make_unique<FfmpegSongDecoder>(); };
    o.midiRenderers = [] { return std::make_unique<OfflineMusic>(LoudnessLevels::MeasureRate); };
    o.midiRenderer = offlineMusicSound();
    o.meters = [] { return std::make_unique<Ebur128Meter>(); };
    o.cacheFile = cacheFile;
    return o;
}

void TestShowSongs::evenLoudness_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<double>("apart"); // dB between the two songs as they play
    QTest::newRow("even loudness on") << true << 0.0;
    QTest::newRow("turned off: as they are") << false << 12.0;
}

void TestShowSongs::evenLoudness()
{
    // Two songs 12 dB apart: a loud one and a quiet one.
    QFETCH(bool, on);
    QFETCH(double, apart);
    SongSpec loud;
    loud.muxer = QStringLiteral("flac");
    loud.encoder = QStringLiteral("flac");
    loud.channels = 1;
    loud.seconds = 1.0;
    loud.pitches = {SongA};
    loud.amplitude = 0.5;
    SongSpec quiet = loud;
    quiet.pitches = {SongE};
    quiet.amplitude = 0.125;
    const QString a = song(QStringLiteral("loud.flac"), loud);
    const QString e = song(QStringLiteral("quiet.flac"), quiet);
    const QString midi = file(QStringLiteral("measured.mid"));
    QVERIFY(!a.isEmpty() && !e.isEmpty() && test::writeFile(midi, test::tinyMidi(1.0, 0, 60)));
    const QString cache = file(QStringLiteral("cache %1/loudness.txt").arg(QTest::currentDataTag()));

    auto levels = std::make_shared<LoudnessLevels>(levelOptions(cache));
    levels->setEnabled(on);
    if (on) {
        // Measured ahead, in the background, and remembered in the cache.
        levels->measureAhead({a, e, midi});
        QTRY_VERIFY_WITH_TIMEOUT(levels->loudnessOf(a) && levels->loudnessOf(e) && levels->loudnessOf(midi),
                                 kPatience);
        QVERIFY2(std::abs(levels->loudnessOf(a)->lufs - levels->loudnessOf(e)->lufs - 12) < 0.5,
                 qPrintable(QString::number(levels->loudnessOf(a)->lufs)));
        // The MIDI tune is measured from its rendering: a played note, not silence.
        const double tune = levels->loudnessOf(midi)->lufs;
        QVERIFY2(tune > -45 && tune < -5, qPrintable(QString::number(tune)));
        // Another run knows them from the cache, without measuring.
        LoudnessLevels again(levelOptions(cache));
        QVERIFY(again.loudnessOf(a) && again.loudnessOf(e) && again.loudnessOf(midi));
        QCOMPARE(std::round(again.loudnessOf(e)->lufs * 10), std::round(levels->loudnessOf(e)->lufs * 10));
    } else {
        levels->measureAhead({a, e});
        QTest::qWait(300);
        QVERIFY(!levels->loudnessOf(a) && !QFile::exists(cache));
    }

    ShowRig rig({a, e}, levels);
    QSignalSpy spy(rig.device.get(), &MidiDevice::notify);
    QVERIFY(rig.player->begin());
    QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 2, kPatience);
    rig.player->close();
    const QByteArray labels = rig.labels();
    const QList<Run> rs = runs(labels);
    QVERIFY2(letters(rs).startsWith("AE"), labels.constData());
    // The middle half of each song.
    const auto middle = [&rig](const Run &r) {
        return rig.levelDb(size_t(r.first + r.length / 4) * Window, size_t(r.length / 2) * Window);
    };
    const double diff = middle(rs[0]) - middle(rs[1]);
    QVERIFY2(std::abs(diff - apart) <= 1.0, qPrintable(QStringLiteral("%1 dB apart").arg(diff)));
}

QTEST_GUILESS_MAIN(TestShowSongs)
#include "tst_showsongs.moc"
