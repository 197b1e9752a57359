// SPDX-License-Identifier: GPL-3.0-or-later
// Even loudness: the gain from a measured or tagged loudness, and the key
// a measurement is remembered under.
#include "show/loudness.h"

#include "testsupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>

using namespace lumetra;
using test::pattern;

namespace {

// Quiet NaN and positive infinity feed the rows that carry no usable measurement; -Inf below is
// simply the negation of Inf.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Renders ranges as space-separated "offset+length" pairs, so a whole list compares as one string;
// no ranges give an empty string, which matches the "empty" row of keyRanges.
QString rangesText(const QList<ByteRange> &ranges)
{
    QStringList parts;
    for (const ByteRange &r : ranges)
        parts.append(QStringLiteral("%1+%2").arg(r.offset).arg(r.length));
    return parts.join(QLatin1Char(' '));
}

// Sets both the access and the modification time of path to seconds past the epoch, with zero
// nanoseconds. Flags 0 means a symbolic link is followed. Returns true only when utimensat
// returned 0. Pinning the time means a change of key can only come from the file's content.
bool setModified(const QString &path, qint64 seconds)
{
    const timespec t[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), t, 0) == 0;
}

} // namespace

// Data-driven tests: each _data slot fills a table, and every row of it runs through the slot of
// the same name, which fetches the values by column name.
class TestLoudness : public QObject {
    Q_OBJECT
private slots:
    // ---- Even loudness -------------------------------------------------------

    void loudnessGain_data()
    {
        QTest::addColumn<QString>("source"); // measured, replaygain, opus
        QTest::addColumn<double>("value");   // LUFS, or the tag's gain in dB
        QTest::addColumn<double>("reference"); // of a ReplayGain tag
        QTest::addColumn<double>("peak");    // -1: unknown
        QTest::addColumn<double>("gainDb");
        // These rows fit gain = -18 - LUFS: -18 gives 0, -8 gives -10 and -23 gives +5.
        QTest::newRow("at the target") << "measured" << -18.0 << 0.0 << -1.0 << 0.0;
        QTest::newRow("loud master") << "measured" << -8.0 << 0.0 << -1.0 << -10.0;
        QTest::newRow("broadcast level") << "measured" << -23.0 << 0.0 << -1.0 << 5.0;
        // -31 LUFS wants +13 and -60 wants +42; both are clamped to +12.
        QTest::newRow("quiet MIDI: at most +12") << "measured" << -31.0 << 0.0 << -1.0 << 12.0;
        QTest::newRow("very quiet: at most +12") << "measured" << -60.0 << 0.0 << -1.0 << 12.0;
        // +5 LUFS wants -23 and is clamped to the -20 floor.
        QTest::newRow("absurdly loud: at most -20") << "measured" << 5.0 << 0.0 << -1.0 << -20.0;
        // -75 LUFS gets 0, not +12, so a value this low is treated like NaN or -inf rather than as
        // a very quiet track.
        QTest::newRow("gated silence: unchanged") << "measured" << -75.0 << 0.0 << -1.0 << 0.0;
        QTest::newRow("-inf: unchanged") << "measured" << -Inf << 0.0 << -1.0 << 0.0;
        QTest::newRow("NaN: unchanged") << "measured" << NaN << 0.0 << -1.0 << 0.0;
        // The peak stops a boost 1 dB below full scale, never makes a cut.
        QTest::newRow("peak at half scale") << "measured" << -25.0 << 0.0 << 0.5 << (-1 - 20 * std::log10(0.5));
        // At full scale only a -1 dB cut would respect the ceiling, and since the peak never
        // causes a cut, the gain becomes 0.
        QTest::newRow("peak at full scale") << "measured" << -25.0 << 0.0 << 1.0 << 0.0;
        QTest::newRow("peak above full scale") << "measured" << -25.0 << 0.0 << 1.5 << 0.0;
        // A peak of 0.05 is about -26 dBFS, which would allow +25 dB, so the wanted +7 is kept.
        QTest::newRow("low peak: full boost") << "measured" << -25.0 << 0.0 << 0.05 << 7.0;
        QTest::newRow("quiet MIDI, peak -20 dBFS") << "measured" << -31.0 << 0.0 << 0.1 << 12.0;
        // At -9 dBFS the peak allows +8, below the +12 clamp, so the peak limit wins; at -20 dBFS
        // (the row above) it would allow +19, so the clamp wins.
        QTest::newRow("quiet MIDI, peak -9 dBFS") << "measured" << -31.0 << 0.0 << std::pow(10, -9 / 20.0) << 8.0;
        QTest::newRow("loud, peak full: cut as wanted") << "measured" << -8.0 << 0.0 << 1.0 << -10.0;
        // ReplayGain 2.0 gains apply as they stand.
        QTest::newRow("RG -7.43 dB") << "replaygain" << -7.43 << -18.0 << -1.0 << -7.43;
        QTest::newRow("RG +3.5 dB") << "replaygain" << 3.5 << -18.0 << -1.0 << 3.5;
        QTest::newRow("RG +15 dB: at most +12") << "replaygain" << 15.0 << -18.0 << -1.0 << 12.0;
        // A tag written against -23 LUFS is shifted by -18 - (-23) = +5, so -7.43 becomes -2.43.
        QTest::newRow("RG against -23 LUFS") << "replaygain" << -7.43 << -23.0 << -1.0 << -2.43;
        // A peak of 0.9 is about -0.92 dBFS and allows only about -0.08 dB, which would be a cut,
        // so the gain is 0; the row below, 0.25 (-12.04 dBFS), allows about +11, so +6 stays.
        QTest::newRow("RG +6 dB, peak 0.9") << "replaygain" << 6.0 << -18.0 << 0.9 << 0.0;
        QTest::newRow("RG +6 dB, peak 0.25") << "replaygain" << 6.0 << -18.0 << 0.25 << 6.0;
        // Opus gains are written against -23 LUFS.
        QTest::newRow("Opus -6 dB") << "opus" << -6.0 << 0.0 << -1.0 << -1.0;
        QTest::newRow("Opus 0 dB") << "opus" << 0.0 << 0.0 << -1.0 << 5.0;
    }
    void loudnessGain()
    {
        QFETCH(QString, source);
        QFETCH(double, value);
        QFETCH(double, reference);
        QFETCH(double, peak);
        QFETCH(double, gainDb);
        // A negative peak in the table means that no peak is known.
        const std::optional<double> p = peak >= 0 ? std::optional<double>(peak) : std::nullopt;
        // Any source other than "measured" and "replaygain" builds an Opus gain, which takes
        // neither a peak nor a reference.
        const TrackLoudness t = source == "measured"     ? TrackLoudness::measured(value, p)
                                : source == "replaygain" ? TrackLoudness::replayGain(value, p, reference)
                                                         : TrackLoudness::opusTrackGain(value);
        const double db = loudnessGainDb(t);
        // Compared within 1e-9 rather than exactly, since some expected gains, such as the
        // half-scale one, come from log10.
        QVERIFY2(std::abs(db - gainDb) < 1e-9, qPrintable(QStringLiteral("%1 dB, not %2").arg(db).arg(gainDb)));
        const double factor = loudnessGainFactor(t);
        // The linear factor must be 10^(dB/20) of the same gain, so, for example, -20 dB gives
        // 0.1.
        QVERIFY2(std::abs(factor - std::pow(10, gainDb / 20)) < 1e-9, qPrintable(QString::number(factor)));
        // Applied to the track, the peak stays under the ceiling whenever it
        // was raised.
        if (p && db > 0)
            QVERIFY(*p * factor <= std::pow(10, LoudnessPeakCeilingDbfs / 20) + 1e-12);
    }

    void tags_data()
    {
        QTest::addColumn<QString>("kind"); // gain, peak, reference, opus
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("read");
        QTest::addColumn<double>("value");
        // Gains are read as a signed or unsigned decimal with surrounding blanks and an optional
        // "dB" unit in any letter case; a comma is taken as the decimal point.
        QTest::newRow("gain -7.43 dB") << "gain" << "-7.43 dB" << true << -7.43;
        QTest::newRow("gain +2.10 dB") << "gain" << "+2.10 dB" << true << 2.1;
        QTest::newRow("gain, blanks, DB") << "gain" << "  -7.43 DB " << true << -7.43;
        QTest::newRow("gain without unit") << "gain" << "3" << true << 3.0;
        QTest::newRow("gain .5 dB") << "gain" << ".5 dB" << true << 0.5;
        QTest::newRow("gain with a comma") << "gain" << "-7,43 dB" << true << -7.43;
        // Refused: any unit other than dB, words, empty text, nan, inf or a second number.
        QTest::newRow("gain in LUFS") << "gain" << "-7.43 LUFS" << false << 0.0;
        QTest::newRow("gain: words") << "gain" << "loud" << false << 0.0;
        QTest::newRow("gain: empty") << "gain" << "" << false << 0.0;
        QTest::newRow("gain: nan") << "gain" << "nan dB" << false << 0.0;
        QTest::newRow("gain: inf") << "gain" << "inf" << false << 0.0;
        QTest::newRow("gain: two numbers") << "gain" << "-7.43 -1 dB" << false << 0.0;
        // Peaks are linear amplitudes: a value above 1 is kept, while a negative value or any unit
        // is refused.
        QTest::newRow("peak") << "peak" << "0.988312" << true << 0.988312;
        QTest::newRow("peak over 1") << "peak" << "1.2" << true << 1.2;
        QTest::newRow("peak negative") << "peak" << "-0.5" << false << 0.0;
        QTest::newRow("peak in dB") << "peak" << "0.5 dB" << false << 0.0;
        // References in LUFS or LKFS are read as they stand. One in dB is converted by subtracting
        // 107, so 89 dB becomes -18 and 83 dB becomes -24.
        QTest::newRow("reference -18.00 LUFS") << "reference" << "-18.00 LUFS" << true << -18.0;
        QTest::newRow("reference -23 LKFS") << "reference" << "-23 LKFS" << true << -23.0;
        QTest::newRow("reference 89.0 dB") << "reference" << "89.0 dB" << true << -18.0;
        QTest::newRow("reference 83 dB") << "reference" << "83 dB" << true << -24.0;
        // Without a unit, -18 stays -18, while 89 is read as 89 dB and so also gives -18.
        QTest::newRow("reference -18") << "reference" << "-18" << true << -18.0;
        QTest::newRow("reference 89") << "reference" << "89" << true << -18.0;
        QTest::newRow("reference dBA") << "reference" << "89 dBA" << false << 0.0;
        QTest::newRow("reference words") << "reference" << "loud" << false << 0.0;
        // Opus gains are integers in 1/256 dB: -1536 / 256 = -6, 256 is 1 dB and -32768 is -128.
        // 40000, a fraction, a unit or empty text are refused.
        QTest::newRow("opus -1536") << "opus" << "-1536" << true << -6.0;
        QTest::newRow("opus 256") << "opus" << "256" << true << 1.0;
        QTest::newRow("opus 0") << "opus" << "0" << true << 0.0;
        QTest::newRow("opus -32768") << "opus" << "-32768" << true << -128.0;
        QTest::newRow("opus 40000") << "opus" << "40000" << false << 0.0;
        QTest::newRow("opus 1.5") << "opus" << "1.5" << false << 0.0;
        QTest::newRow("opus in dB") << "opus" << "-6 dB" << false << 0.0;
        QTest::newRow("opus empty") << "opus" << "" << false << 0.0;
    }
    void tags()
    {
        QFETCH(QString, kind);
        QFETCH(QString, tag);
        QFETCH(bool, read);
        QFETCH(double, value);
        const std::optional<double> v = kind == "gain"        ? parseReplayGainDb(tag)
                                        : kind == "peak"      ? parseReplayGainPeak(tag)
                                        : kind == "reference" ? parseReplayGainReferenceLufs(tag)
                                                              : parseOpusTrackGain(tag);
        // A refused tag must give no value at all, not a zero.
        QCOMPARE(v.has_value(), read);
        if (v)
            QCOMPARE(*v, value);
    }

    // ---- The cache's key -----------------------------------------------------

    void keyRanges_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("ranges");
        // A file of up to three 64 KiB samples (196608 bytes) is taken whole as one range; 0 bytes
        // give no range.
        QTest::newRow("empty") << qint64(0) << "";
        QTest::newRow("1 byte") << qint64(1) << "0+1";
        QTest::newRow("3 samples: whole") << qint64(196608) << "0+196608";
        // One byte more switches to three 65536-byte samples: the start at 0, the end at size -
        // 65536 = 131073, and the middle at (size - 65536) / 2 = 65536.
        QTest::newRow("3 samples and 1") << qint64(196609) << "0+65536 65536+65536 131073+65536";
        // For 1,000,000 bytes the middle is (1000000 - 65536) / 2 = 467232 and the end is 934464;
        // the 5 GB row needs offsets beyond 32 bits.
        QTest::newRow("1 MB") << qint64(1000000) << "0+65536 467232+65536 934464+65536";
        QTest::newRow("5 GB") << qint64(5000000000) << "0+65536 2499967232+65536 4999934464+65536";
    }
    void keyRanges()
    {
        QFETCH(qint64, size);
        QFETCH(QString, ranges);
        const QList<ByteRange> r = loudnessKeyRanges(size);
        QCOMPARE(rangesText(r), ranges);
        // Ranges must be ascending, must not overlap and must stay inside the file.
        for (int i = 0; i < r.size(); ++i) {
            QVERIFY(r.at(i).offset >= (i ? r.at(i - 1).offset + r.at(i - 1).length : 0));
            QVERIFY(r.at(i).offset + r.at(i).length <= size);
        }
    }

    // The key follows a file's contents, not its name or time.
    void cacheKey_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("same");
        // Each change runs on a file that is taken whole (1000 bytes) and on one that is taken by
        // samples (1000000 bytes), where the middle byte 500000 falls inside the middle sample.
        for (int size : {1000, 1000000}) {
            const QByteArray s = QByteArray::number(size) + " bytes, ";
            QTest::newRow(s + "touched") << size << "touch" << true;
            QTest::newRow(s + "copied elsewhere") << size << "copy" << true;
            QTest::newRow(s + "first byte") << size << "first" << false;
            QTest::newRow(s + "middle byte") << size << "middle" << false;
            QTest::newRow(s + "last byte") << size << "last" << false;
            QTest::newRow(s + "a byte more") << size << "append" << false;
            QTest::newRow(s + "another SoundFont") << size << "renderer" << false;
        }
    }
    void cacheKey()
    {
        QFETCH(int, size);
        QFETCH(QString, change);
        QFETCH(bool, same);
        // A fresh temporary folder for each row, removed when it goes out of scope.
        QTemporaryDir tmp;
        const QString path = tmp.filePath("song.mp3");
        QByteArray bytes = pattern(size, 7);
        QVERIFY(test::writeFile(path, bytes));
        // The time is pinned, so the touch row changes nothing but the time.
        QVERIFY(setModified(path, 1000000000));
        const QString font = QStringLiteral("FluidR3_GM.sf2 148398306");
        // The renderer string is part of the key, so the same file rendered with another SoundFont
        // gets another key.
        const QString before = loudnessCacheKeyOfFile(path, font);
        QCOMPARE(before.size(), 64);
        // The key is a 64-character digest in lowercase hex.
        QVERIFY(QRegularExpression("^[0-9a-f]{64}$").match(before).hasMatch());

        QString other = path;
        QString renderer = font;
        if (change == "touch") {
            QVERIFY(setModified(path, 1700000000));
        } else if (change == "copy") {
            // Another folder and another letter case of the name with the same bytes: the key must
            // not change.
            other = tmp.filePath("unpacked/Song.MP3");
            QVERIFY(test::writeFile(other, bytes));
        } else if (change == "first" || change == "middle" || change == "last") {
            // "first" flips byte 0, "last" flips byte size - 1 and "middle" flips byte size / 2;
            // XOR 1 changes a single bit.
            const qsizetype at = change == "first" ? 0 : change == "last" ? size - 1 : size / 2;
            bytes[at] = char(bytes.at(at) ^ 1);
            QVERIFY(test::writeFile(path, bytes));
            // Rewriting the file changes its time, so the time is reset and the change of key can
            // come only from the flipped bit.
            QVERIFY(setModified(path, 1000000000));
        } else if (change == "append") {
            // Appending a byte changes the size, and so also where the end sample lies.
            QVERIFY(test::writeFile(path, bytes + 'x'));
        } else if (change == "renderer") {
            renderer = QStringLiteral("TimGM6mb.sf2 6033316");
        }
        const QString after = loudnessCacheKeyOfFile(other, renderer);
        QCOMPARE(after.size(), 64);
        QCOMPARE(after == before, same);
        // The file's key is the pure key of the file's size and samples.
        QByteArray sampled;
        // Recomputes the key from the bytes on disk: the samples of the file's current size,
        // joined and passed with the size and the renderer, must give what the file-reading key
        // gave.
        const QByteArray now = test::readFile(other);
        for (const ByteRange &r : loudnessKeyRanges(now.size()))
            sampled += now.mid(r.offset, r.length);
        QCOMPARE(after, loudnessCacheKey(now.size(), sampled, renderer));
    }

    void cacheKeyOfMissingFileIsEmpty()
    {
        QTemporaryDir tmp;
        // A missing path and a folder both give an empty key rather than a key of no content; the
        // renderer argument is left out here.
        QVERIFY(loudnessCacheKeyOfFile(tmp.filePath("gone.mp3")).isEmpty());
        QVERIFY(loudnessCacheKeyOfFile(tmp.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLoudness)
#include "tst_loudness.moc"
