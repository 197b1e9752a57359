/*
 * Checks the standard MIDI file reader. Songs written by writeMidi must parse back with the same
 * format, track count, division, last tick and length. Hand-built byte streams check tempo
 * changes, SMPTE timing, unknown chunks and broken input that must be refused. readMidiFile sorts
 * files on disk into Ok, NotMidi and Missing. The local helpers build files by hand: bytes
 * truncates each int to one byte, chunk puts a four-letter id and a big-endian 32-bit length
 * before a body, and header builds the six-byte MThd body of format, track count and division.
 */
#include "show/midifile.h"

#include "midifixtures.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

QByteArray chunk(const char *id, const QByteArray &body)
{
    QByteArray c(id, 4);
    const quint32 n = quint32(body.size());
    // The length is written big-endian, most significant byte first, as the file format requires.
    c += bytes({int(n >> 24), int(n >> 16) & 0xff, int(n >> 8) & 0xff, int(n) & 0xff});
    return c + body;
}

QByteArray header(int format, int tracks, int division)
{
    return chunk("MThd", bytes({format >> 8, format & 0xff, tracks >> 8, tracks & 0xff,
                                (division >> 8) & 0xff, division & 0xff}));
}

// Delta 0, then the end-of-track meta event FF 2F with a zero length.
const QByteArray kEnd = bytes({0x00, 0xff, 0x2f, 0x00});
// Middle C on and, one quarter (480 ticks) later, off by running status.
const QByteArray kNote = bytes({0x00, 0x90, 60, 100, 0x83, 0x60, 60, 0});

} // namespace

class TestMidiFile : public QObject {
    Q_OBJECT
private slots:
    void writtenSongsReadBack_data();
    void writtenSongsReadBack();
    void tempoChangesTimeTheLastEvent();
    void smpteDivisionCountsFrames();
    void otherChunksAreSkipped();
    void brokenFilesAreRefused_data();
    void brokenFilesAreRefused();
    void readsFilesFromDisk();
};

void TestMidiFile::writtenSongsReadBack_data()
{
    QTest::addColumn<double>("bpm");
    QTest::addColumn<int>("division");
    QTest::addColumn<int>("parts");
    QTest::addColumn<double>("seconds");
    QTest::newRow("one part, 120 bpm") << 120.0 << 480 << 1 << 0.25;
    QTest::newRow("three parts, 90 bpm") << 90.0 << 96 << 3 << 2.0;
    QTest::newRow("slow, long") << 40.0 << 480 << 2 << 45.0;
}

void TestMidiFile::writtenSongsReadBack()
{
    QFETCH(double, bpm);
    QFETCH(int, division);
    QFETCH(int, parts);
    QFETCH(double, seconds);
    MidiSong song;
    song.bpm = bpm;
    song.division = division;
    // The last tick is derived from seconds at this song's tempo and division, so the read-back
    // length has to come back within 0.01 s.
    const qint64 last = ticksFor(song, seconds);
    for (int i = 0; i < parts; ++i) {
        MidiPart p;
        p.channel = i;
        p.program = 10 * i;
        // Parts end at different times; the longest sets the end.
        p.notes.append({0, last / (i + 1), 60 + i, 90});
        // Part i's second note starts halfway to last/(i+1). Only part 0 reaches last, and
        // lastTick must equal it.
        p.notes.append({last / (2 * (i + 1)), last / (2 * (i + 1)), 64 + i, 80});
        song.parts.append(p);
    }
    const std::optional<MidiFileInfo> info = parseMidi(writeMidi(song));
    QVERIFY(info);
    QCOMPARE(info->format, 1);
    // The written file holds one more track than the song has parts.
    QCOMPARE(info->tracks, parts + 1);
    QCOMPARE(info->division, division);
    QCOMPARE(info->lastTick, last);
    QVERIFY(qAbs(info->seconds - seconds) < 0.01);
}

void TestMidiFile::tempoChangesTimeTheLastEvent()
{
    // Format 1: the tempo track halves the pace after one quarter; the note
    // track runs two quarters (off by running status).
    const QByteArray tempoTrack = bytes({0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20,   // 500000
                                         0x83, 0x60, 0xff, 0x51, 0x03, 0x0f, 0x42, 0x40, // 1000000 at 480
                                         0x00, 0xff, 0x2f, 0x00});
    // Delta 0x87 0x40 is 7*128 + 64 = 960 ticks, two quarters at 480; the note-off is note 60 with
    // velocity 0 under running status. The tempo change's delta 0x83 0x60 is 480.
    const QByteArray notes = bytes({0x00, 0x90, 60, 100, 0x87, 0x40, 60, 0}) + kEnd;
    const QByteArray file = header(1, 2, 480) + chunk("MTrk", tempoTrack) + chunk("MTrk", notes);
    const std::optional<MidiFileInfo> info = parseMidi(file);
    QVERIFY(info);
    QCOMPARE(info->lastTick, qint64(960));
    QCOMPARE(info->seconds, 1.5); // 0.5 s for the first quarter, 1 s for the second
}

void TestMidiFile::smpteDivisionCountsFrames()
{
    // 25 frames a second of 40 ticks: 1000 ticks a second.
    const QByteArray track = bytes({0x00, 0x90, 60, 100, 0x87, 0x68, 0x80, 60, 0}) + kEnd;
    // A division high byte of 0xe7 is -25 as a signed byte, meaning 25 frames a second, and the
    // low byte gives 40 ticks a frame. Delta 0x87 0x68 is 1000 ticks, followed by an explicit
    // note-off 0x80.
    const std::optional<MidiFileInfo> info =
        parseMidi(header(0, 1, (0xe7 << 8) | 40) + chunk("MTrk", track));
    QVERIFY(info);
    QCOMPARE(info->lastTick, qint64(1000));
    QCOMPARE(info->seconds, 1.0);
}

void TestMidiFile::otherChunksAreSkipped()
{
    // The unknown chunk is skipped by its length, even though its body is all 0xff, and it does
    // not count as a track.
    const QByteArray file = header(0, 1, 480) + chunk("XFIH", QByteArray(7, '\xff'))
        + chunk("MTrk", kNote + kEnd);
    const std::optional<MidiFileInfo> info = parseMidi(file);
    QVERIFY(info);
    QCOMPARE(info->tracks, 1);
    QCOMPARE(info->lastTick, qint64(480));
}

void TestMidiFile::brokenFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray good = header(0, 1, 480);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("This is not music at all, only words.\n");
    // A RIFF-wrapped RMID file is refused; only a file that starts with MThd is read.
    QTest::newRow("RIFF wrapper") << QByteArray("RIFF\0\0\0\0RMIDdata", 16);
    QTest::newRow("header only") << good;
    QTest::newRow("header cut") << good.left(10);
    // A header length of 4 is shorter than the six bytes of format, tracks and division.
    QTest::newRow("short header length") << chunk("MThd", bytes({0, 0, 0, 1})) + chunk("MTrk", kEnd);
    QTest::newRow("format 3") << header(3, 1, 480) + chunk("MTrk", kEnd);
    QTest::newRow("no tracks declared") << header(0, 0, 480) + chunk("MTrk", kEnd);
    QTest::newRow("division 0") << header(0, 1, 0) + chunk("MTrk", kEnd);
    // 0xe9 is -23 frames a second, which is not one of the SMPTE rates.
    QTest::newRow("SMPTE 23 fps") << header(0, 1, (0xe9 << 8) | 40) + chunk("MTrk", kEnd);
    // With three bytes cut, the chunk's declared length runs past the end of the file.
    QTest::newRow("track chunk cut") << good + chunk("MTrk", kNote + kEnd).chopped(3);
    QTest::newRow("data byte without status") << good + chunk("MTrk", bytes({0x00, 60, 100}) + kEnd);
    QTest::newRow("note cut in the middle") << good + chunk("MTrk", bytes({0x00, 0x90, 60}));
    QTest::newRow("status byte as data") << good + chunk("MTrk", bytes({0x00, 0x90, 0x90, 100}) + kEnd);
    QTest::newRow("meta longer than chunk") << good + chunk("MTrk", bytes({0x00, 0xff, 0x01, 0x20, 'a'}));
    // Variable-length deltas are at most four bytes long; here four continuation bytes come before
    // the last one.
    QTest::newRow("delta of five bytes") << good + chunk("MTrk", bytes({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 1}) + kEnd);
    // A real-time status byte 0xF8 inside a track is refused.
    QTest::newRow("real-time byte") << good + chunk("MTrk", bytes({0x00, 0xf8}) + kEnd);
    // A file with a valid header but no MTrk chunk is refused.
    QTest::newRow("only other chunks") << good + chunk("XFIH", QByteArray(4, 'x'));
}

void TestMidiFile::brokenFilesAreRefused()
{
    QFETCH(QByteArray, file);
    QVERIFY(!parseMidi(file));
}

void TestMidiFile::readsFilesFromDisk()
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.mid"));
    const QString text = dir.filePath(QStringLiteral("notes.mid"));
    QVERIFY(test::writeTinyMidi(good, 0.3));
    QVERIFY(test::writeFile(text, "hello"));

    const MidiFileCheck ok = readMidiFile(good);
    QCOMPARE(ok.status, MidiFileStatus::Ok);
    QVERIFY(qAbs(ok.info.seconds - 0.3) < 0.01);
    // Text that is not MIDI gives NotMidi, and a path that does not exist gives Missing.
    QCOMPARE(readMidiFile(text).status, MidiFileStatus::NotMidi);
    QCOMPARE(readMidiFile(dir.filePath(QStringLiteral("gone.mid"))).status, MidiFileStatus::Missing);
    QCOMPARE(readMidiFile(dir.path()).status, MidiFileStatus::NotMidi); // a folder
}

QTEST_GUILESS_MAIN(TestMidiFile)
#include "tst_midifile.moc"
