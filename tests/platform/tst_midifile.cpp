/*
 * Tests the MIDI reader from both sides. parseMidi gives file info only for a file the player can
 * use. checkMidi gives a status, and whatever could be read, even for a refused file. Test files
 * are built either by writeMidi from a MidiSong or byte by byte with midiHeader, midiChunk and
 * midiBytes, so each fault sits at a known place. midiRefusalReason and midiCannotPlayText turn a
 * status into the texts shown, readMidiFile adds reading from disk, a size limit and the bytes
 * that were checked, and the last test runs a writer thread against those reads.
 */
#include "midiwriter.h"
#include "platform/midifile.h"

#include "midifixtures.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <atomic>
#include <thread>
#include <QtTest>

using namespace lumetra;

namespace {

using test::midiBytes;
using test::midiChunk;
using test::midiHeader;

// Delta 0 and the end-of-track meta event (FF 2F, length 0) that closes every track built here.
const QByteArray kEnd = midiBytes({0x00, 0xff, 0x2f, 0x00});
// Middle C on and, one quarter (480 ticks) later, off by running status.
const QByteArray kNote = midiBytes({0x00, 0x90, 60, 100, 0x83, 0x60, 60, 0});

} // namespace

class TestMidiFile : public QObject {
    Q_OBJECT
private slots:
    void writtenSongsReadBack_data();
    void writtenSongsReadBack();
    void tempoChangesTimeTheLastEvent();
    void otherChunksAreSkipped();
    void brokenFilesAreRefused_data();
    void brokenFilesAreRefused();
    void unplayableFilesAreRefusedWithAReason_data();
    void unplayableFilesAreRefusedWithAReason();
    void smpteTimedFilesKeepTheirLength_data();
    void smpteTimedFilesKeepTheirLength();
    void notesPerSecondAreBounded_data();
    void notesPerSecondAreBounded();
    void readsFilesFromDisk();
    void fileRewrittenWhileReadIsRefusedNotFatal();
};

// Rows set the tempo, the ticks a quarter note and the part count; seconds is where the song's
// last note should end.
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
    // The tick at which the given seconds fall at this tempo and division; lastTick and seconds
    // are both checked against it.
    const qint64 last = ticksFor(song, seconds);
    for (int i = 0; i < parts; ++i) {
        MidiPart p;
        p.channel = i;
        p.program = 10 * i;
        // Parts end at different times; the longest sets the end.
        p.notes.append({0, last / (i + 1), 60 + i, 90});
        p.notes.append({last / (2 * (i + 1)), last / (2 * (i + 1)), 64 + i, 80});
        song.parts.append(p);
    }
    const std::optional<MidiFileInfo> info = parseMidi(writeMidi(song));
    QVERIFY(info);
    QCOMPARE(info->format, 1);
    // One track more than there are parts.
    QCOMPARE(info->tracks, parts + 1);
    QCOMPARE(info->division, division);
    QCOMPARE(info->lastTick, last);
    // Ticks are whole numbers, so the seconds match to within 0.01, not exactly.
    QVERIFY(qAbs(info->seconds - seconds) < 0.01);
}

void TestMidiFile::tempoChangesTimeTheLastEvent()
{
    // Format 1: the tempo track halves the pace after one quarter; the note
    // track runs two quarters (off by running status).
    const QByteArray tempoTrack = midiBytes({0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20,   // 500000
                                         0x83, 0x60, 0xff, 0x51, 0x03, 0x0f, 0x42, 0x40, // 1000000 at 480
                                         0x00, 0xff, 0x2f, 0x00});
    // 0x87 0x40 is the delta 7 x 128 + 64 = 960; the note is then ended by 60, 0 under running
    // status.
    const QByteArray notes = midiBytes({0x00, 0x90, 60, 100, 0x87, 0x40, 60, 0}) + kEnd;
    const QByteArray file = midiHeader(1, 2, 480) + midiChunk("MTrk", tempoTrack) + midiChunk("MTrk", notes);
    const std::optional<MidiFileInfo> info = parseMidi(file);
    QVERIFY(info);
    QCOMPARE(info->lastTick, qint64(960));
    QCOMPARE(info->seconds, 1.5); // 0.5 s for the first quarter, 1 s for the second
}

void TestMidiFile::otherChunksAreSkipped()
{
    // After the announced tracks; before or among them the player cannot
    // read the tracks (see the refusals below).
    const QByteArray file = midiHeader(0, 1, 480) + midiChunk("MTrk", kNote + kEnd)
        + midiChunk("XFIH", QByteArray(7, '\xff'));
    const std::optional<MidiFileInfo> info = parseMidi(file);
    QVERIFY(info);
    // Only MTrk chunks count as tracks; the XFIH chunk after them is passed over.
    QCOMPARE(info->tracks, 1);
    QCOMPARE(info->lastTick, qint64(480));
}

void TestMidiFile::brokenFilesAreRefused_data()
{
    // Each row is a file parseMidi must refuse.
    QTest::addColumn<QByteArray>("file");
    const QByteArray good = midiHeader(0, 1, 480);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("This is not music at all, only words.\n");
    // A MIDI file wrapped in RIFF is refused, not unwrapped.
    QTest::newRow("RIFF wrapper") << QByteArray("RIFF\0\0\0\0RMIDdata", 16);
    QTest::newRow("header only") << good;
    QTest::newRow("header cut") << good.left(10);
    // A header chunk of 4 bytes instead of the 6 that format, track count and division need.
    QTest::newRow("short header length") << midiChunk("MThd", midiBytes({0, 0, 0, 1})) + midiChunk("MTrk", kEnd);
    // Formats 0, 1 and 2 exist; 3 does not.
    QTest::newRow("format 3") << midiHeader(3, 1, 480) + midiChunk("MTrk", kEnd);
    QTest::newRow("no tracks declared") << midiHeader(0, 0, 480) + midiChunk("MTrk", kEnd);
    QTest::newRow("division 0") << midiHeader(0, 1, 0) + midiChunk("MTrk", kEnd);
    // 0xE9 is -23 as a signed byte, a frame rate SMPTE timing does not have (it has 24, 25, 29 and
    // 30).
    QTest::newRow("SMPTE 23 fps") << midiHeader(0, 1, (0xe9 << 8) | 40) + midiChunk("MTrk", kEnd);
    // A meta or system exclusive event ends running status.
    QTest::newRow("running status after a meta event")
        << good + midiChunk("MTrk", midiBytes({0x00, 0x90, 60, 100, 0x00, 0xff, 0x01, 0x01, 'a', 0x60, 60, 0}) + kEnd);
    // In both rows the delta 0x60 is followed by 60, 0 with no status byte, which is allowed only
    // while running status holds.
    QTest::newRow("running status after system exclusive")
        << good + midiChunk("MTrk", midiBytes({0x00, 0x90, 60, 100, 0x00, 0xf0, 0x02, 0x7e, 0xf7, 0x60, 60, 0}) + kEnd);
    // Cutting 3 bytes leaves the chunk's declared length longer than its data.
    QTest::newRow("track chunk cut") << good + midiChunk("MTrk", kNote + kEnd).chopped(3);
    QTest::newRow("data byte without status") << good + midiChunk("MTrk", midiBytes({0x00, 60, 100}) + kEnd);
    QTest::newRow("note cut in the middle") << good + midiChunk("MTrk", midiBytes({0x00, 0x90, 60}));
    // Data bytes are below 0x80; a second status byte where the note number should be is refused.
    QTest::newRow("status byte as data") << good + midiChunk("MTrk", midiBytes({0x00, 0x90, 0x90, 100}) + kEnd);
    // The meta event claims 0x20 = 32 bytes where only one remains.
    QTest::newRow("meta longer than chunk") << good + midiChunk("MTrk", midiBytes({0x00, 0xff, 0x01, 0x20, 'a'}));
    // A delta is at most four bytes, and here the fourth still has its continuation bit set.
    QTest::newRow("delta of five bytes") << good + midiChunk("MTrk", midiBytes({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 1}) + kEnd);
    // 0xF8 is a real-time message, which has no place in a track.
    QTest::newRow("real-time byte") << good + midiChunk("MTrk", midiBytes({0x00, 0xf8}) + kEnd);
    // A file needs at least one MTrk; other chunks alone do not make one.
    QTest::newRow("only other chunks") << good + midiChunk("XFIH", QByteArray(4, 'x'));
    QTest::newRow("no chunk after the header") << good;
}

void TestMidiFile::brokenFilesAreRefused()
{
    QFETCH(QByteArray, file);
    QVERIFY(!parseMidi(file));
}

void TestMidiFile::unplayableFilesAreRefusedWithAReason_data()
{
    // Rows where checkMidi names why a file, well formed or not, cannot be played, with the reason
    // text shown for it.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<MidiFileStatus>("status");
    QTest::addColumn<QString>("reason");
    const QByteArray track = midiChunk("MTrk", kNote + kEnd);
    QTest::newRow("text") << QByteArray("a list of songs\n") << MidiFileStatus::NotMidi
                          << "it is not a standard MIDI file";
    // 25 frames a second of 40 ticks: a well-formed file the player cannot time.
    QTest::newRow("SMPTE timing") << midiHeader(0, 1, (0xe7 << 8) | 40) + track << MidiFileStatus::Smpte
                                  << "it uses SMPTE timing, which Lumetra cannot play";
    // A chunk of another kind ahead of the track or between tracks is refused; after the tracks it
    // is skipped, as otherChunksAreSkipped shows.
    QTest::newRow("another chunk before the track")
        << midiHeader(0, 1, 480) + midiChunk("XFIH", QByteArray(7, 'x')) + track << MidiFileStatus::OtherChunk
        << "it holds data of another kind among its tracks, which Lumetra cannot play";
    QTest::newRow("another chunk between the tracks")
        << midiHeader(1, 2, 480) + track + midiChunk("XFIH", QByteArray(7, 'x')) + track << MidiFileStatus::OtherChunk
        << "it holds data of another kind among its tracks, which Lumetra cannot play";
    // The header's count must match the MTrk chunks; the text says "track" for one and "tracks"
    // otherwise.
    QTest::newRow("fewer tracks than announced")
        << midiHeader(1, 3, 480) + track + track << MidiFileStatus::WrongTrackCount
        << "it is damaged: its header announces 3 tracks, but it holds 2";
    QTest::newRow("more tracks than announced")
        << midiHeader(1, 1, 480) + track + track << MidiFileStatus::WrongTrackCount
        << "it is damaged: its header announces 1 track, but it holds 2";
    // One tick a quarter at the slowest tempo (16.8 s a tick), three times the
    // longest delta: over 400 years in 40 bytes.
    const QByteArray slowest = midiBytes({0x00, 0xff, 0x51, 0x03, 0xff, 0xff, 0xff});
    // 0xFF 0xFF 0xFF 0x7F is the largest four-byte delta, 268,435,455 ticks.
    const QByteArray farEvent = midiBytes({0xff, 0xff, 0xff, 0x7f, 0x90, 60, 0});
    QTest::newRow("centuries long")
        << midiHeader(0, 1, 1) + midiChunk("MTrk", slowest + farEvent + farEvent + farEvent + kEnd)
        << MidiFileStatus::TooLong << "it lasts longer than 24 hours, more than a show can use";
    // 0x85 0xA3 0x01 is 5 x 16384 + 35 x 128 + 1 = 86401 ticks, at 1 s a tick one second past the
    // 86400 of a day.
    QTest::newRow("a day and a second")
        << midiHeader(0, 1, 1) + midiChunk("MTrk", midiBytes({0x00, 0xff, 0x51, 0x03, 0x0f, 0x42, 0x40, // 1 s a tick
                                                  0x85, 0xa3, 0x01, 0x90, 60, 0}) + kEnd) // 86401
        << MidiFileStatus::TooLong << "it lasts longer than 24 hours, more than a show can use";
    // 4 MB of zeros as track data, plus the two chunk headers, take the file past the 4 MB limit.
    QTest::newRow("larger than 4 MB")
        << midiHeader(0, 1, 480) + midiChunk("MTrk", QByteArray(4 * 1024 * 1024, 0)) << MidiFileStatus::TooLarge
        << "it is larger than 4 MB, more than a music track can be";
}

void TestMidiFile::unplayableFilesAreRefusedWithAReason()
{
    QFETCH(QByteArray, file);
    QFETCH(MidiFileStatus, status);
    QFETCH(QString, reason);
    const MidiFileCheck check = checkMidi(file);
    QCOMPARE(check.status, status);
    QCOMPARE(midiRefusalReason(check), reason);
    // A file checkMidi refuses is refused by parseMidi too.
    QVERIFY(!parseMidi(file));
    // A file that is not MIDI gets a sentence of its own; every other refusal quotes the reason
    // after the path.
    QCOMPARE(midiCannotPlayText(QStringLiteral("/m/x.mid"), check),
             status == MidiFileStatus::NotMidi
                 ? QStringLiteral("The file is not a standard MIDI file: /m/x.mid")
                 : QStringLiteral("The file /m/x.mid cannot be played: %1.").arg(reason));
}

// The player cannot follow SMPTE frames, but the time of the last event is
// still known (frames of a fixed rate, no tempo): a video keeps silence for it.
void TestMidiFile::smpteTimedFilesKeepTheirLength_data()
{
    // The frame rate is stored negated: 0xE7 is -25, 0xE8 is -24, and 0xE3 is -29, which stands
    // for 29.97 drop frame.
    QTest::addColumn<int>("framesByte"); // the division's upper byte: minus the frame rate
    QTest::addColumn<double>("seconds");
    // The note ends 2000 ticks in, 40 ticks a frame.
    QTest::newRow("25 fps") << 0xe7 << 2.0;
    QTest::newRow("24 fps") << 0xe8 << 2000.0 / (24 * 40);
    // Seconds are ticks / (frames a second x ticks a frame): 2000 / (25 x 40) = 2.0 at 25 fps,
    // with 29.97 taken as 30000 / 1001.
    QTest::newRow("29.97 fps (drop frame)") << 0xe3 << 2000.0 / (30000.0 / 1001 * 40);
}

void TestMidiFile::smpteTimedFilesKeepTheirLength()
{
    QFETCH(int, framesByte);
    QFETCH(double, seconds);
    // 0x8F 0x50 is 15 x 128 + 80 = 2000 ticks, and status 0x80 then ends the note.
    const QByteArray note = midiBytes({0x00, 0x90, 60, 100, 0x8f, 0x50, 0x80, 60, 0}); // 2000 ticks
    const MidiFileCheck check = checkMidi(midiHeader(0, 1, (framesByte << 8) | 40) + midiChunk("MTrk", note + kEnd));
    QCOMPARE(check.status, MidiFileStatus::Smpte);
    // The file is refused as Smpte, yet its length is still filled in.
    QVERIFY2(qAbs(check.info.seconds - seconds) < 1e-9, qPrintable(QString::number(check.info.seconds)));
}

void TestMidiFile::notesPerSecondAreBounded_data()
{
    // Rows give the notes written, the ticks between note-ons, the most note-ons expected within
    // any one second, and whether that stays within MaxNotesPerSecond.
    QTest::addColumn<int>("notes");
    QTest::addColumn<int>("ticksApart"); // 480 ticks: half a second at 120 beats a minute
    QTest::addColumn<int>("busiest");
    QTest::addColumn<bool>("playable");
    const int most = MidiLimits::MaxNotesPerSecond;
    QTest::newRow("the most at once") << most << 0 << most << true;
    QTest::newRow("one more at once") << most + 1 << 0 << most + 1 << false;
    // With no tempo event the pace is 120 beats a minute, so one tick at 480 a quarter is 1/960 s;
    // at most 960 note-ons fall within any second, and the file plays.
    QTest::newRow("one more, 960 a second") << most + 1 << 1 << 960 << true;
    // Two notes every half second, for more than a second: four in each second.
    QTest::newRow("steady") << 9 << 240 << 4 << true;
}

void TestMidiFile::notesPerSecondAreBounded()
{
    QFETCH(int, notes);
    QFETCH(int, ticksApart);
    QFETCH(int, busiest);
    QFETCH(bool, playable);
    // Note-ons by running status, each 0 or ticksApart after the last (a
    // note-on of velocity 0 between them, which counts as a note-off).
    QByteArray events = midiBytes({0x00, 0x90, 60, 100});
    // Each round ends the sounding note with velocity 0 and starts the next; only the first
    // note-on carries status 0x90, and all later events rely on running status.
    for (int i = 1; i < notes; ++i) {
        events += midiBytes({0x00, 60, 0});
        // A two-byte delta: 0x80 with the high seven bits, then the low seven. 240 gives 0x81 0x70
        // and 1 gives 0x80 0x01; 16384 or more would not fit.
        events += ticksApart ? midiBytes({0x80 | (ticksApart >> 7), ticksApart & 0x7f, 60, 100})
                             : midiBytes({0x00, 60, 100});
    }
    const MidiFileCheck check = checkMidi(midiHeader(0, 1, 480) + midiChunk("MTrk", events + kEnd));
    // Note-ons of velocity 0 are not counted as notes.
    QCOMPARE(check.info.notes, qint64(notes));
    QCOMPARE(check.info.busiestSecond, busiest);
    // Here the busiest second alone decides whether ok() holds.
    QCOMPARE(check.ok(), playable);
    if (!playable) {
        QCOMPARE(check.status, MidiFileStatus::TooDense);
        QVERIFY2(midiRefusalReason(check).contains(QStringLiteral("more than Lumetra can play in time")),
                 qPrintable(midiRefusalReason(check)));
    }
}

// readMidiFile reads a path, checks what it read and keeps those bytes.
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
    QCOMPARE(readMidiFile(text).status, MidiFileStatus::NotMidi);
    QCOMPARE(readMidiFile(dir.filePath(QStringLiteral("gone.mid"))).status, MidiFileStatus::Missing);
    // A folder is reported as not MIDI, not as missing.
    QCOMPARE(readMidiFile(dir.path()).status, MidiFileStatus::NotMidi); // a folder
    QCOMPARE(ok.bytes, test::readFile(good)); // what was checked is what plays
    // A file refused as not MIDI keeps no bytes.
    QVERIFY(readMidiFile(text).bytes.isEmpty());

    // A file beyond the limit is refused however it begins.
    const QString big = dir.filePath(QStringLiteral("big.mid"));
    // tinyMidi's valid start followed by MaxBytes zeros: over the limit, whatever begins it.
    QVERIFY(test::writeFile(big, test::tinyMidi(0.3) + QByteArray(MidiLimits::MaxBytes, 0)));
    QCOMPARE(readMidiFile(big).status, MidiFileStatus::TooLarge);
}

void TestMidiFile::fileRewrittenWhileReadIsRefusedNotFatal()
{
    // A show's track is rewritten (cut to nothing, written again) while it is
    // read: every read gives the whole track or a refusal, never a crash.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("track.mid"));
    MidiSong song;
    MidiPart part;
    // 30000 notes make the file large enough that a read can overlap a rewrite.
    for (int i = 0; i < 30000; ++i)
        part.notes.append({i * 10, 5, 40 + i % 40, 80});
    song.parts.append(part);
    const QByteArray whole = writeMidi(song);
    QVERIFY(test::writeFile(path, whole));

    std::atomic<bool> stop{false};
    // The writer empties the file, writes a third, flushes, then writes the rest, so a reader can
    // find it empty, a third long or whole.
    std::thread writer([&] {
        while (!stop) {
            QFile f(path);
            // If the file cannot be opened this time round, the loop tries again.
            if (!f.open(QIODevice::ReadWrite))
                continue;
            f.resize(0);
            f.write(whole.left(whole.size() / 3));
            f.flush();
            f.write(whole.mid(whole.size() / 3));
        }
    });
    int complete = 0;
    for (int i = 0; i < 300; ++i) {
        const MidiFileCheck c = readMidiFile(path);
        // A partial file must come back as NotMidi, and one read as Ok must be the whole track,
        // byte for byte.
        QVERIFY(c.status == MidiFileStatus::Ok || c.status == MidiFileStatus::NotMidi);
        if (c.ok()) {
            QCOMPARE(c.bytes, whole);
            ++complete;
        }
    }
    // stop is set before joining, so the writer's loop ends.
    stop = true;
    writer.join();
    // The count is only reported: a run where every read overlapped a rewrite still passes.
    qInfo("%d of 300 reads found the whole track", complete);
}

QTEST_GUILESS_MAIN(TestMidiFile)
#include "tst_midifile.moc"
