// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/tracklibrary.h"

#include "document/showdocument.h"
#include "midifixtures.h"
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;

namespace {

// The grid as text: "#1 a.mid, #2 b.mid" (rows with a track), and its row count.
QString grid(const TrackSelection &s)
{
    // Rows where both the number and the name are empty are skipped, so blank rows only show up in
    // the trailing total. For example, an empty selection of 15 rows joins nothing and gives " /
    // 15 rows", with the leading space kept.
    QStringList rows;
    for (int r = 0; r < s.rowCount(); ++r)
        if (!s.number(r).isEmpty() || !s.name(r).isEmpty())
            rows << s.number(r) + QLatin1Char(' ') + s.name(r);
    // The row count is always appended, even when no row holds a track, so one string checks both
    // the filled rows and the grid's full height.
    return rows.join(QStringLiteral(", ")) + QStringLiteral(" / %1 rows").arg(s.rowCount());
}

} // namespace

class TestTrackLibrary : public QObject {
    Q_OBJECT
private slots:
    void listsMidiFilesSortedIgnoringCase();
    void listsSongsWithMidiFiles();
    void songsAreKeptUnderTheirKind_data();
    void songsAreKeptUnderTheirKind();
    void songsAreListedByTagsAndLength_data();
    void songsAreListedByTagsAndLength();
    void unreadableLibraryListsNothing();
    void choosingTracks_data();
    void choosingTracks();
    void fillKeepsTheListAndTheModifiedFlag();
};

// The expected list allows only plain files whose names end in ".mid" in any letter case. Hidden
// names are included. "notes.txt", the bare name "mid" and the folder "folder.mid" are left out.
// The order ignores case.
void TestTrackLibrary::listsMidiFilesSortedIgnoringCase()
{
    QTemporaryDir dir;
    for (const char *name : {"b.mid", "A.MID", "c.Mid", ".hidden.mid", "a.mid", "notes.txt", "mid"})
        QVERIFY(test::writeFile(dir.filePath(QString::fromLatin1(name)), "x"));
    // A directory with a MIDI-looking name must not be listed, so the listing has to check the
    // entry kind and not just the name.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.mid")));
    QCOMPARE(listTrackLibrary(dir.path()),
             (QStringList{QStringLiteral(".hidden.mid"), QStringLiteral("A.MID"), QStringLiteral("a.mid"),
                          QStringLiteral("b.mid"), QStringLiteral("c.Mid")}));
}

// Audio kinds are listed together with MIDI files in one case-insensitive order: "B.m4a" comes
// before "b.mid". "x.wma", "song.mp3.txt", the text file and the folder are all excluded.
void TestTrackLibrary::listsSongsWithMidiFiles()
{
    QTemporaryDir dir;
    for (const char *name : {"b.mid", "Summer.mp3", "a.FLAC", "c.opus", "B.m4a", "x.wma", "song.mp3.txt",
                             "d.oga", "e.aac", "f.ogg", "g.wav", "notes.txt"})
        QVERIFY(test::writeFile(dir.filePath(QString::fromLatin1(name)), "x"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.mp3")));
    QCOMPARE(listTrackLibrary(dir.path()),
             (QStringList{QStringLiteral("a.FLAC"), QStringLiteral("B.m4a"), QStringLiteral("b.mid"),
                          QStringLiteral("c.opus"), QStringLiteral("d.oga"), QStringLiteral("e.aac"),
                          QStringLiteral("f.ogg"), QStringLiteral("g.wav"), QStringLiteral("Summer.mp3")}));
}

// The kind replaces whatever extension the name carries, or is appended when there is none; the
// stem keeps its own letter case.
void TestTrackLibrary::songsAreKeptUnderTheirKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("kept");
    QTest::newRow("its own") << "Song.mp3" << "mp3" << "Song.mp3";
    QTest::newRow("its own in capitals") << "SONG.FLAC" << "flac" << "SONG.FLAC";
    // The name's own extension is not trusted: an ".ogg" name of an mp3 is kept as ".mp3".
    QTest::newRow("a lying extension") << "Song.ogg" << "mp3" << "Song.mp3";
    QTest::newRow("a MIDI name") << "Tune.mid" << "wav" << "Tune.wav";
    QTest::newRow("no extension") << "Song" << "opus" << "Song.opus";
    // Only the part after the last dot counts as the extension, so the inner dots of "Op. 9 No. 2"
    // survive.
    QTest::newRow("dots in the name") << "Op. 9 No. 2.bin" << "m4a" << "Op. 9 No. 2.m4a";
    // A name that is only a leading dot plus text is treated as having no extension, so the kind
    // is appended rather than replacing "hidden".
    QTest::newRow("a leading dot only") << ".hidden" << "ogg" << ".hidden.ogg";
}

void TestTrackLibrary::songsAreKeptUnderTheirKind()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, kept);
    QCOMPARE(libraryTrackName(name, kind), kept);
    // Every kept name must also pass isTrackName, so anything stored in the library is listed
    // again later.
    QVERIFY(isTrackName(kept));
    // A MIDI file under a song's name is kept as MIDI.
    QCOMPARE(libraryTrackName(QStringLiteral("Song.mp3")), QStringLiteral("Song.mid"));
}

// The text is the title and artist joined by a spaced en dash, then ", " and the length. A missing
// tag drops its part and the separator. The length is rounded to the nearest second: 205 s is
// 3:25, 59.6 s is 1:00, and 0.4 s is 0:00. At an hour or more it becomes h:mm:ss, so 3729 s = 3600
// + 120 + 9 is 1:02:09.
void TestTrackLibrary::songsAreListedByTagsAndLength_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    const QString dash = QStringLiteral(" \u2013 ");
    QTest::newRow("title and artist") << "Sommerlied" << "Die Testband" << 205.0
                                      << "Sommerlied" + dash + "Die Testband, 3:25";
    QTest::newRow("title only") << "Sommerlied" << "" << 5.0 << "Sommerlied, 0:05";
    QTest::newRow("artist only") << "" << "Die Testband" << 59.6 << "Die Testband, 1:00";
    QTest::newRow("untagged") << "" << "" << 0.4 << "0:00";
    // Tags of spaces only count as missing, leaving just the length with no leading comma.
    QTest::newRow("blank tags are none") << "  " << " " << 61.0 << "1:01";
    QTest::newRow("over an hour") << "Live" << "" << 3729.0 << "Live, 1:02:09";
    QTest::newRow("a long night") << "" << "" << 36000.0 << "10:00:00";
}

void TestTrackLibrary::songsAreListedByTagsAndLength()
{
    QFETCH(QString, title);
    QFETCH(QString, artist);
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(songListingText(title, artist, seconds), text);
}

// A missing folder lists as empty. A plain file named AudioTracks blocks creating the library:
// createTrackLibrary must leave that file in place and must not fail the test.
void TestTrackLibrary::unreadableLibraryListsNothing()
{
    QTemporaryDir dir;
    QVERIFY(listTrackLibrary(dir.filePath(QStringLiteral("none"))).isEmpty());
    QVERIFY(test::writeFile(dir.filePath(QStringLiteral("AudioTracks")), "a file, not a folder"));
    createTrackLibrary(dir.path()); // cannot create it: no harm
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("AudioTracks"))).isFile());
    QVERIFY(listTrackLibrary(trackLibraryDir(dir.path())).isEmpty());
}

// A script is a space-separated list of steps: "A:name" adds that library track and "C" clears the
// list. The grid keeps at least 15 rows and grows only when more tracks are added, as in the
// sixteen-track row.
void TestTrackLibrary::choosingTracks_data()
{
    // The show's tracks before, then A (add a library track) and C (clear).
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("tracks");
    // The show file's tracks sit in the work folder, yet the grid shows only their file names.
    const QString work = QStringLiteral("/cache/Lumetra/~LumetraSlides1/");
    QTest::newRow("none") << QStringList() << QString() << QStringLiteral(" / 15 rows") << 0;
    QTest::newRow("show file's tracks, then one more")
        << QStringList{work + QStringLiteral("x.mid"), work + QStringLiteral("y.mid")}
        << QStringLiteral("A:z.mid")
        << QStringLiteral("#1 x.mid, #2 y.mid, #3 z.mid / 15 rows") << 3;
    // Adding the same track twice gives two rows, so duplicates are kept.
    QTest::newRow("the same track twice") << QStringList()
        << QStringLiteral("A:z.mid A:z.mid") << QStringLiteral("#1 z.mid, #2 z.mid / 15 rows") << 2;
    QString sixteen, rows;
    for (int i = 1; i <= 16; ++i) {
        sixteen += QStringLiteral("A:t.mid ");
        rows += QStringLiteral("#%1 t.mid, ").arg(i);
    }
    // Drops the trailing ", " left after the sixteenth row.
    rows.chop(2);
    QTest::newRow("sixteen tracks") << QStringList() << sixteen << rows + QStringLiteral(" / 16 rows") << 16;
    // Clearing sixteen tracks brings the grid back to its 15-row minimum.
    QTest::newRow("sixteen, then cleared") << QStringList() << sixteen + QStringLiteral("C")
                                           << QStringLiteral(" / 15 rows") << 0;
    // Clear also removes tracks that came with the show file, not only the ones added by the
    // script.
    QTest::newRow("cleared drops the show file's tracks, then one")
        << QStringList{work + QStringLiteral("x.mid")} << QStringLiteral("C A:z.mid")
        << QStringLiteral("#1 z.mid / 15 rows") << 1;
}

// Each step is applied both to the selection and to a hand-kept expected list. Every added track
// must land in the document as the program folder plus "/AudioTracks/" plus its name. step.mid(2)
// strips the "A:" prefix.
void TestTrackLibrary::choosingTracks()
{
    QFETCH(QStringList, before);
    QFETCH(QString, script);
    QFETCH(QString, grid);
    QFETCH(int, tracks);
    ShowDocument doc;
    doc.trackFiles.setItems(before);
    TrackSelection s(doc, QStringLiteral("/opt/lumetra"));
    // fill loads the grid from the document's list before any step, so the "before" tracks appear
    // as #1, #2 and so on.
    s.fill(doc.trackFiles);
    QStringList expected = before;
    for (const QString &step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("C")) {
            s.clear();
            expected.clear();
        } else {
            s.addTrack(step.mid(2));
            expected << QStringLiteral("/opt/lumetra/AudioTracks/") + step.mid(2);
        }
    }
    QCOMPARE(::grid(s), grid);
    QCOMPARE(s.trackCount(), tracks);
    QCOMPARE(doc.trackFiles.items(), expected);
    // Any step, whether an add or a clear, must mark the document modified; an empty script must
    // leave it unmodified.
    QCOMPARE(doc.modified(), !script.isEmpty());
}

// fill only redraws the grid from the list it is given: the document's track list and its modified
// flag stay as they were.
void TestTrackLibrary::fillKeepsTheListAndTheModifiedFlag()
{
    ShowDocument doc;
    TrackSelection s(doc, QStringLiteral("/p"));
    s.addTrack(QStringLiteral("a.mid"));
    s.addTrack(QStringLiteral("b.mid"));
    // Resets the flag so the check after fill sees only what fill itself does.
    doc.discardChanges();
    TextList other{QStringLiteral("/w/c.mid")};
    s.fill(other); // the grid follows the list it is given, nothing else changes
    QCOMPARE(::grid(s), QStringLiteral("#1 c.mid / 15 rows"));
    QCOMPARE(doc.trackFiles.count(), 2);
    QVERIFY(!doc.modified());
    // libraryPath joins the program folder, "AudioTracks" and the name.
    QCOMPARE(s.libraryPath(QStringLiteral("a.mid")), QStringLiteral("/p/AudioTracks/a.mid"));
}

QTEST_GUILESS_MAIN(TestTrackLibrary)
#include "tst_tracklibrary.moc"
