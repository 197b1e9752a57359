// SPDX-License-Identifier: GPL-3.0-or-later
// The song decoder on FFmpeg: songs the test writes itself with FFmpeg's
// encoders (a sine of known pitch and length in every kind) are opened,
// named by what they are, measured and played back at the output's rate.
#include "platform/ffmpeg/ffmpegsongdecoder.h"

#include "songmaker.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

using namespace lumetra;
using namespace lumetra::test;

namespace {

// The song, played to its end at `rate` (at most `limitSeconds`).
struct Played {
    std::vector<float> left, right;
    bool ended = false;
};

Played playAll(SongDecoder &dec, double limitSeconds = 60, int rate = 48000)
{
    Played p;
    const int block = 1000;
    std::vector<float> l(block), r(block);
    while (!dec.ended() && double(p.left.size()) < limitSeconds * rate) {
        dec.render(l.data(), r.data(), block);
        p.left.insert(p.left.end(), l.begin(), l.end());
        p.right.insert(p.right.end(), r.begin(), r.end());
    }
    p.ended = dec.ended();
    // The length played: up to the last sample that is not silence.
    size_t end = p.left.size();
    while (end > 0 && std::fabs(p.left[end - 1]) < 1e-4f && std::fabs(p.right[end - 1]) < 1e-4f)
        --end;
    p.left.resize(end);
    p.right.resize(end);
    return p;
}

// The pitch of a stretch of a sine, from its rising crossings (with a little
// hysteresis against coding noise).
double pitchOf(const std::vector<float> &s, size_t from, size_t to, int rate)
{
    int rises = 0;
    size_t first = 0, last = 0;
    bool low = false;
    for (size_t i = from; i < to && i < s.size(); ++i) {
        if (s[i] < -0.1f)
            low = true;
        else if (low && s[i] > 0.1f) {
            low = false;
            if (rises++ == 0)
                first = i;
            last = i;
        }
    }
    return rises > 1 ? double(rises - 1) * rate / double(last - first) : 0.0;
}

double peakOf(const std::vector<float> &s)
{
    float m = 0;
    for (float v : s)
        m = std::max(m, std::fabs(v));
    return m;
}

} // namespace

class TestSongDecoder : public QObject {
    Q_OBJECT
private slots:
    void opensEveryKind_data();
    void opensEveryKind();
    void playsAtTheOutputRate_data();
    void playsAtTheOutputRate();
    void refuses_data();
    void refuses();
    void truncatedPlaysWhatItHas();
    void damagedFramesAreSkipped_data();
    void damagedFramesAreSkipped();
    void readsASongInsideALargerFile();

private:
    QTemporaryDir m_dir;
};

void TestSongDecoder::opensEveryKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("tagged");
    QTest::newRow("mp3") << "mp3" << "a.mp3" << true;
    QTest::newRow("mp3 untagged") << "mp3" << "b.mp3" << false;
    QTest::newRow("m4a") << "m4a" << "a.m4a" << true;
    QTest::newRow("ogg") << "ogg" << "a.ogg" << true;
    QTest::newRow("opus") << "opus" << "a.opus" << true;
    QTest::newRow("flac") << "flac" << "a.flac" << true;
    QTest::newRow("wav") << "wav" << "a.wav" << true;
    // The contents decide, not the name.
    QTest::newRow("mp3 named .ogg") << "mp3" << "lies.ogg" << true;
    QTest::newRow("flac named .mp3") << "flac" << "lies.mp3" << false;
    QTest::newRow("ogg named .wav") << "ogg" << "lies.wav" << false;
}

void TestSongDecoder::opensEveryKind()
{
    QFETCH(QString, kind);
    QFETCH(QString, fileName);
    QFETCH(bool, tagged);
    SongSpec spec = kindSpec(kind);
    spec.seconds = 3.0;
    if (tagged) {
        spec.tags.insert("title", QStringLiteral("Sommerlied \u00e4"));
        spec.tags.insert("artist", QStringLiteral("Die Testband"));
        spec.tags.insert("REPLAYGAIN_TRACK_GAIN", "-6.50 dB");
        spec.tags.insert("REPLAYGAIN_TRACK_PEAK", "0.500000");
        spec.tags.insert("R128_TRACK_GAIN", "-1280");
    }
    const QString path = m_dir.filePath(fileName);
    const MadeSong made = makeSong(path, spec);
    if (made.encoderMissing)
        QSKIP(qPrintable(made.error));
    QVERIFY2(made.ok, qPrintable(made.error));

    FfmpegSongDecoder dec;
    QString error;
    QVERIFY2(dec.open(path, 48000, &error), qPrintable(error));
    QCOMPARE(dec.refusal(), SongRefusal::None);
    const SongInfo info = dec.info();
    QCOMPARE(info.kind, kind);
    QCOMPARE(info.sampleRate, spec.rate);
    QCOMPARE(info.channels, spec.channels);
    // Within two coded frames of what was written.
    const double frameSeconds = double(made.frameSize) / spec.rate;
    QVERIFY2(std::fabs(info.seconds - spec.seconds) <= 2 * frameSeconds,
             qPrintable(QStringLiteral("%1 s, written %2 s").arg(info.seconds).arg(spec.seconds)));
    QCOMPARE(info.title, tagged ? spec.tags.value("title") : QString());
    QCOMPARE(info.artist, tagged ? spec.tags.value("artist") : QString());
    // The loudness tags as written, where FFmpeg's writer of the kind keeps
    // tags of any name (its MP4 and WAV writers keep only their own).
    const bool anyTags = tagged && kind != "m4a" && kind != "wav";
    QCOMPARE(info.replayGainTrackGain, anyTags ? QStringLiteral("-6.50 dB") : QString());
    QCOMPARE(info.replayGainTrackPeak, anyTags ? QStringLiteral("0.500000") : QString());
    QCOMPARE(info.r128TrackGain, anyTags ? QStringLiteral("-1280") : QString());
    QVERIFY2(dec.check(&error), qPrintable(error));
    // The check starts the song again from its beginning.
    QVERIFY(!dec.ended());
    const Played played = playAll(dec);
    QVERIFY(played.ended);
    QVERIFY2(std::fabs(double(played.left.size()) / 48000 - spec.seconds) <= 2 * frameSeconds,
             qPrintable(QStringLiteral("played %1 s").arg(double(played.left.size()) / 48000)));
}

void TestSongDecoder::playsAtTheOutputRate_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QList<double>>("pitches"); // per channel of the song
    QTest::addColumn<double>("leftPitch");
    QTest::addColumn<double>("rightPitch");
    const QList<double> mono{1000.0};
    const QList<double> stereo{440.0, 660.0};
    const QList<double> surround{440.0, 660.0, 0.0, 0.0, 0.0, 0.0}; // front left, front right only
    QTest::newRow("mp3 44.1 kHz mono") << "mp3" << 44100 << 1 << mono << 1000.0 << 1000.0;
    QTest::newRow("mp3 48 kHz stereo") << "mp3" << 48000 << 2 << stereo << 440.0 << 660.0;
    QTest::newRow("m4a 44.1 kHz stereo") << "m4a" << 44100 << 2 << stereo << 440.0 << 660.0;
    QTest::newRow("m4a 48 kHz 5.1") << "m4a" << 48000 << 6 << surround << 440.0 << 660.0;
    QTest::newRow("ogg 44.1 kHz mono") << "ogg" << 44100 << 1 << mono << 1000.0 << 1000.0;
    QTest::newRow("ogg 48 kHz stereo") << "ogg" << 48000 << 2 << stereo << 440.0 << 660.0;
    QTest::newRow("opus 48 kHz stereo") << "opus" << 48000 << 2 << stereo << 440.0 << 660.0;
    QTest::newRow("flac 44.1 kHz 5.1") << "flac" << 44100 << 6 << surround << 440.0 << 660.0;
    QTest::newRow("flac 48 kHz mono") << "flac" << 48000 << 1 << mono << 1000.0 << 1000.0;
    QTest::newRow("wav 44.1 kHz mono") << "wav" << 44100 << 1 << mono << 1000.0 << 1000.0;
    QTest::newRow("wav 48 kHz 5.1") << "wav" << 48000 << 6 << surround << 440.0 << 660.0;
}

void TestSongDecoder::playsAtTheOutputRate()
{
    QFETCH(QString, kind);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(QList<double>, pitches);
    QFETCH(double, leftPitch);
    QFETCH(double, rightPitch);
    SongSpec spec = kindSpec(kind);
    spec.rate = rate;
    spec.channels = channels;
    spec.pitches = pitches;
    spec.seconds = 2.0;
    const QString path = m_dir.filePath(QStringLiteral("pitch-%1-%2-%3.%4").arg(kind).arg(rate).arg(channels).arg(kind));
    const MadeSong made = makeSong(path, spec);
    if (made.encoderMissing)
        QSKIP(qPrintable(made.error));
    QVERIFY2(made.ok, qPrintable(made.error));

    const int out = 48000;
    FfmpegSongDecoder dec;
    QString error;
    QVERIFY2(dec.open(path, out, &error), qPrintable(error));
    QCOMPARE(dec.info().channels, channels);
    const Played played = playAll(dec);
    QVERIFY(played.ended);
    const double frameSeconds = double(made.frameSize) / rate;
    const double seconds = double(played.left.size()) / out;
    QVERIFY2(std::fabs(seconds - spec.seconds) <= 2 * frameSeconds, qPrintable(QStringLiteral("played %1 s").arg(seconds)));
    // The pitch of the middle second on each side, within 0.5 %: a song
    // played at its own rate as if it were the output's would be 8.8 % off.
    const size_t from = size_t(0.5 * out), to = size_t(1.5 * out);
    const double left = pitchOf(played.left, from, to, out);
    const double right = pitchOf(played.right, from, to, out);
    QVERIFY2(std::fabs(left - leftPitch) <= leftPitch * 0.005, qPrintable(QStringLiteral("left %1 Hz").arg(left)));
    QVERIFY2(std::fabs(right - rightPitch) <= rightPitch * 0.005, qPrintable(QStringLiteral("right %1 Hz").arg(right)));
    // Mono plays at its own level on both sides; stereo keeps its level.
    // (The middle second: lossy coders overshoot at the start. Mono mixed
    // into two at -3 dB would peak at 0.35.)
    if (channels <= 2) {
        const std::vector<float> midLeft(played.left.begin() + from, played.left.begin() + to);
        const std::vector<float> midRight(played.right.begin() + from, played.right.begin() + to);
        QVERIFY2(peakOf(midLeft) > 0.42 && peakOf(midLeft) < 0.65, qPrintable(QString::number(peakOf(midLeft))));
        QVERIFY2(peakOf(midRight) > 0.42 && peakOf(midRight) < 0.65, qPrintable(QString::number(peakOf(midRight))));
    }
    // After the end: silence.
    std::vector<float> l(500, 1.0f), r(500, 1.0f);
    dec.render(l.data(), r.data(), 500);
    QCOMPARE(peakOf(l) + peakOf(r), 0.0);
}

void TestSongDecoder::refuses_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<SongRefusal>("refusal");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero bytes") << "empty" << "empty.mp3" << SongRefusal::NotSound << "empty.mp3 is not a sound file.";
    QTest::newRow("text named .mp3") << "text" << "notes.mp3" << SongRefusal::NotSound << "notes.mp3 is not a sound file.";
    QTest::newRow("video with no sound") << "video" << "clip.m4a" << SongRefusal::NoAudio << "clip.m4a has no audio stream.";
    QTest::newRow("no file") << "missing" << "gone.mp3" << SongRefusal::Unreadable << "gone.mp3 cannot be read.";
    QTest::newRow("m4a cut before its index") << "cut m4a" << "cut.m4a" << SongRefusal::Damaged
                                              << "cut.m4a is damaged: its sound cannot be decoded.";
    QTest::newRow("longer than 24 hours") << "long" << "long.wav" << SongRefusal::TooLong << "long.wav is longer than 24 hours.";
    QTest::newRow("larger than 1 GB") << "large" << "large.flac" << SongRefusal::TooLarge << "large.flac is larger than 1 GB.";
}

void TestSongDecoder::refuses()
{
    QFETCH(QString, what);
    QFETCH(QString, fileName);
    QFETCH(SongRefusal, refusal);
    QFETCH(QString, text);
    const QString path = m_dir.filePath(fileName);
    QFile f(path);
    if (what == "empty") {
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (what == "text") {
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 200; ++i)
            f.write("Remember to buy milk, and the photos from the summer holiday.\n");
    } else if (what == "video") {
        QVERIFY(makeSilentVideo(path));
    } else if (what == "cut m4a") {
        // The MP4 writer puts its index at the end: cut off, nothing says
        // where the sound lies.
        SongSpec spec = kindSpec("m4a");
        const MadeSong made = makeSong(path, spec);
        QVERIFY2(made.ok, qPrintable(made.error));
        QVERIFY(f.resize(f.size() / 2));
    } else if (what == "long") {
        // 25 hours of 8-bit sound at one sample a second: small, and truly long.
        const quint32 samples = 25 * 3600;
        QByteArray wav("RIFF");
        auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) wav.append(char((v >> (8 * i)) & 0xff)); };
        auto u16 = [&](quint16 v) { wav.append(char(v & 0xff)); wav.append(char(v >> 8)); };
        u32(36 + samples);
        wav.append("WAVEfmt ");
        u32(16);
        u16(1); // PCM
        u16(1); // mono
        u32(1); // samples a second
        u32(1); // bytes a second
        u16(1); // block
        u16(8); // bits
        wav.append("data");
        u32(samples);
        wav.append(QByteArray(int(samples), char(0x80)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(wav);
    } else if (what == "large") {
        SongSpec spec = kindSpec("flac");
        const MadeSong made = makeSong(path, spec);
        QVERIFY2(made.ok, qPrintable(made.error));
        QVERIFY(f.resize(MaxSongBytes + 1)); // sparse: no disk space taken
    }
    f.close();

    FfmpegSongDecoder dec;
    QString error;
    QVERIFY(!dec.open(path, 48000, &error));
    QCOMPARE(dec.refusal(), refusal);
    QCOMPARE(error, text);
    QVERIFY(dec.ended());
    QVERIFY(!dec.check());
    std::vector<float> l(100, 1.0f), r(100, 1.0f);
    dec.render(l.data(), r.data(), 100);
    QCOMPARE(peakOf(l) + peakOf(r), 0.0);
}

// A song cut short plays what it has: the first second decodes, so it is
// taken, and it ends where the file does.
void TestSongDecoder::truncatedPlaysWhatItHas()
{
    const QString path = m_dir.filePath(QStringLiteral("cut.mp3"));
    SongSpec spec = kindSpec("mp3");
    spec.channels = 1;
    spec.pitches = {1000.0};
    spec.seconds = 4.0;
    const MadeSong made = makeSong(path, spec);
    if (made.encoderMissing)
        QSKIP(qPrintable(made.error));
    QVERIFY2(made.ok, qPrintable(made.error));
    QFile f(path);
    QVERIFY(f.resize(f.size() / 2));

    FfmpegSongDecoder dec;
    QString error;
    QVERIFY2(dec.open(path, 48000, &error), qPrintable(error));
    QVERIFY2(dec.check(&error), qPrintable(error));
    const Played played = playAll(dec);
    QVERIFY(played.ended);
    const double seconds = double(played.left.size()) / 48000;
    QVERIFY2(seconds > 1.8 && seconds < 2.2, qPrintable(QStringLiteral("played %1 s").arg(seconds)));
    QVERIFY(std::fabs(pitchOf(played.left, 0, played.left.size(), 48000) - 1000.0) < 5.0);
}

void TestSongDecoder::damagedFramesAreSkipped_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("maxLoss"); // seconds: what the damaged units hold
    QTest::newRow("mp3") << "mp3" << 0.3;
    // FFmpeg's Ogg writer fills a page with up to a second of sound; a page
    // whose check sum fails is dropped whole.
    QTest::newRow("ogg") << "ogg" << 1.2;
    QTest::newRow("flac") << "flac" << 0.5;
}

// Damage in the middle of a song (a stretch of bytes overwritten) costs the
// frames it hits, not the rest of the song.
void TestSongDecoder::damagedFramesAreSkipped()
{
    QFETCH(QString, kind);
    QFETCH(double, maxLoss);
    const QString path = m_dir.filePath(QStringLiteral("damaged.%1").arg(kind));
    SongSpec spec = kindSpec(kind);
    spec.channels = 1;
    spec.pitches = {1000.0};
    spec.seconds = 4.0;
    const MadeSong made = makeSong(path, spec);
    if (made.encoderMissing)
        QSKIP(qPrintable(made.error));
    QVERIFY2(made.ok, qPrintable(made.error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(f.size() / 2));
    QByteArray junk(1500, '\0');
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 151 + 7) & 0xff);
    f.write(junk);
    f.close();

    FfmpegSongDecoder dec;
    QString error;
    QVERIFY2(dec.open(path, 48000, &error), qPrintable(error));
    QVERIFY2(dec.check(&error), qPrintable(error));
    const Played played = playAll(dec);
    QVERIFY(played.ended);
    const double seconds = double(played.left.size()) / 48000;
    QVERIFY2(seconds >= spec.seconds - maxLoss, qPrintable(QStringLiteral("played %1 s").arg(seconds)));
    // The last second, after the damage, plays at its pitch.
    const size_t end = played.left.size();
    const double pitch = pitchOf(played.left, end - 48000, end - 4800, 48000);
    QVERIFY2(std::fabs(pitch - 1000.0) < 5.0, qPrintable(QStringLiteral("%1 Hz").arg(pitch)));
}

// A song stored inside a larger file (as a show's file holds its tracks) is
// read where it lies.
void TestSongDecoder::readsASongInsideALargerFile()
{
    const QString song = m_dir.filePath(QStringLiteral("inner.ogg"));
    SongSpec spec = kindSpec("ogg");
    spec.pitches = {440.0, 660.0};
    spec.tags.insert("title", "Inside");
    const MadeSong made = makeSong(song, spec);
    if (made.encoderMissing)
        QSKIP(qPrintable(made.error));
    QVERIFY2(made.ok, qPrintable(made.error));
    QFile in(song);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    const QString outer = m_dir.filePath(QStringLiteral("show.cjf"));
    QFile out(outer);
    QVERIFY(out.open(QIODevice::WriteOnly));
    const QByteArray before(5000, 'x'), after(7000, 'y');
    out.write(before);
    out.write(bytes);
    out.write(after);
    out.close();

    FfmpegSongDecoder dec;
    QString error;
    QVERIFY2(dec.open(FilePart{outer, before.size(), bytes.size()}, 48000, &error), qPrintable(error));
    QCOMPARE(dec.info().kind, QStringLiteral("ogg"));
    QCOMPARE(dec.info().title, QStringLiteral("Inside"));
    const Played played = playAll(dec);
    QVERIFY(std::fabs(double(played.left.size()) / 48000 - spec.seconds) < 0.1);
    QVERIFY(std::fabs(pitchOf(played.right, 24000, 72000, 48000) - 660.0) < 3.3);
}

QTEST_GUILESS_MAIN(TestSongDecoder)
#include "tst_songdecoder.moc"
