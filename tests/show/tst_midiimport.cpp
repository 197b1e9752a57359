// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/midiimport.h"
#include "show/tracklibrary.h"

#include "midifixtures.h"
#include "midiwriter.h"
#include "platform/midifile.h"
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace lumetra;
using test::ScriptedPrompter;
using Kind = Prompter::Kind;

namespace {

// A MIDI file of many notes, to make a copy that takes many writes.
QByteArray bigMidi()
{
    MidiSong song;
    MidiPart part;
    // Notes start 60 ticks apart over 20000 notes, with pitches cycling through 24 semitones from
    // 48. The written file exceeds 100 KiB, which failedCopyLeavesNothingBehind checks.
    for (int i = 0; i < 20000; ++i)
        part.notes.append({i * 60, 50, 48 + i % 24, 80});
    song.parts.append(part);
    return writeMidi(song);
}

QStringList listing(const QString &dir)
{
    // Hidden entries are listed too, sorted by name, so any temporary or partial file left in the
    // library makes a comparison fail.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// One temporary folder stands for the program folder for the whole test object. init resets its
// AudioTracks library and music folder before every test function, and tests that make other
// folders remove them themselves.
class TestMidiImport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void importsIntoTheLibrary();
    void dialogAsksForMidiFiles();
    void cancelAndMissingSayNothing_data();
    void cancelAndMissingSayNothing();
    void sameFileIsRefused_data();
    void sameFileIsRefused();
    void notMidiIsRefused();
    void unplayableIsRefusedWithTheReason_data();
    void unplayableIsRefusedWithTheReason();
    void otherLetterCaseIsAnotherFile();
    void longNamesKeepTheirClosingQuote_data();
    void longNamesKeepTheirClosingQuote();
    void keptUnderANameTheLibraryLists_data();
    void keptUnderANameTheLibraryLists();
    void overwriteYesReplacesCompletely();
    void overwriteNoReopensTheDialog_data();
    void overwriteNoReopensTheDialog();
    void missingLibraryFails();
    void failedCopyLeavesNothingBehind();

private:
    // The program folder passed to importMusicFile; the library is its AudioTracks subfolder.
    QString exeDir() const { return m_dir.path(); }
    QString library() const { return m_dir.filePath(QStringLiteral("AudioTracks")); }
    // Files to import live under music/, outside the library.
    QString outside(const QString &name) const { return m_dir.filePath(QStringLiteral("music/") + name); }

    QTemporaryDir m_dir;
};

void TestMidiImport::init()
{
    QVERIFY(m_dir.isValid());
    // Cleared before each test, so one test's tracks never show up in another test's listing.
    QDir(library()).removeRecursively();
    QDir(m_dir.filePath(QStringLiteral("music"))).removeRecursively();
    QVERIFY(QDir().mkpath(library()));
}

void TestMidiImport::importsIntoTheLibrary()
{
    const QByteArray song = test::tinyMidi(0.5, 40);
    QVERIFY(test::writeFile(outside(QStringLiteral("Waltz.mid")), song));
    ScriptedPrompter prompter;
    // Each open dialog is answered with the next chosen path, in the order the choices were
    // scripted.
    prompter.choose(outside(QStringLiteral("Waltz.mid")));
    importMusicFile(prompter, exeDir());
    // Expected: one information box naming the file, the bytes copied unchanged and nothing else
    // in the library.
    QCOMPARE(prompter.texts(), QStringList{
        QStringLiteral("The selection \"Waltz.mid\" has been added to the available audio tracks")});
    QCOMPARE(prompter.boxes.at(0).kind, Kind::Information);
    QCOMPARE(test::readFile(library() + QStringLiteral("/Waltz.mid")), song);
    QCOMPARE(listing(library()), QStringList{QStringLiteral("Waltz.mid")});
}

void TestMidiImport::dialogAsksForMidiFiles()
{
    ScriptedPrompter prompter;
    // An empty choice acts as a cancelled dialog.
    prompter.choose(QString());
    importMusicFile(prompter, exeDir());
    QCOMPARE(prompter.dialogs.size(), 1);
    // The dialog is an open dialog, not a save dialog, filtered to .mid files.
    QVERIFY(!prompter.dialogs.at(0).save);
    QCOMPARE(prompter.dialogs.at(0).dialog.title, QStringLiteral("Import Musical File"));
    QCOMPARE(prompter.dialogs.at(0).dialog.filter, QStringLiteral("MIDI Sequence (*.mid)"));
}

void TestMidiImport::cancelAndMissingSayNothing_data()
{
    QTest::addColumn<QString>("pick");
    QTest::newRow("cancelled") << QString();
    // A path that does not exist gets no box either: the import just ends after its one dialog.
    QTest::newRow("no such file") << QStringLiteral("music/gone.mid");
}

void TestMidiImport::cancelAndMissingSayNothing()
{
    QFETCH(QString, pick);
    ScriptedPrompter prompter;
    prompter.choose(pick.isEmpty() ? pick : m_dir.filePath(pick));
    importMusicFile(prompter, exeDir());
    QCOMPARE(prompter.boxes.size(), 0);
    QCOMPARE(prompter.dialogs.size(), 1);
    QVERIFY(listing(library()).isEmpty());
}

void TestMidiImport::sameFileIsRefused_data()
{
    QTest::addColumn<QString>("pick"); // relative to the program folder
    QTest::newRow("the library's own track") << QStringLiteral("AudioTracks/Song.mid");
    QTest::newRow("through a link") << QStringLiteral("linked/Song.mid");
    QTest::newRow("a hard link of it") << QStringLiteral("hard/Song.mid");
}

void TestMidiImport::sameFileIsRefused()
{
    QFETCH(QString, pick);
    const QByteArray song = test::tinyMidi(0.4);
    QVERIFY(test::writeFile(library() + QStringLiteral("/Song.mid"), song));
    // A symbolic link to the whole library folder and a hard link to the track reach the same file
    // through other paths; all three must be recognised as the track itself.
    QFile::link(library(), m_dir.filePath(QStringLiteral("linked")));
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("hard"))));
    // ::link makes the hard link; 0 means it was created.
    QCOMPARE(::link(QFile::encodeName(library() + QStringLiteral("/Song.mid")).constData(),
                    QFile::encodeName(m_dir.filePath(QStringLiteral("hard/Song.mid"))).constData()),
             0);
    ScriptedPrompter prompter;
    prompter.choose(m_dir.filePath(pick));
    importMusicFile(prompter, exeDir());
    QCOMPARE(prompter.boxes.size(), 1);
    QCOMPARE(prompter.boxes.at(0).kind, Kind::Error);
    // The message names the last path component of the chosen path, which is Song.mid in every
    // row.
    const QString name = pick.mid(pick.lastIndexOf(QLatin1Char('/')) + 1);
    QCOMPARE(prompter.boxes.at(0).text, QStringLiteral("Cannot copy \"%1\" onto itself.").arg(name));
    // The track keeps its bytes, and no copy appears.
    QCOMPARE(test::readFile(library() + QStringLiteral("/Song.mid")), song);
    QCOMPARE(listing(library()), QStringList{QStringLiteral("Song.mid")});
    // The links are removed here because init resets only the library and music folders.
    QFile::remove(m_dir.filePath(QStringLiteral("linked")));
    QDir(m_dir.filePath(QStringLiteral("hard"))).removeRecursively();
}

void TestMidiImport::notMidiIsRefused()
{
    QVERIFY(test::writeFile(outside(QStringLiteral("Holiday.mid")), "a list of songs, not a song"));
    ScriptedPrompter prompter;
    prompter.choose(outside(QStringLiteral("Holiday.mid")));
    importMusicFile(prompter, exeDir());
    QCOMPARE(prompter.texts(),
             QStringList{QStringLiteral("Cannot import \"Holiday.mid\": it is not a standard MIDI file.")});
    QCOMPARE(prompter.boxes.at(0).kind, Kind::Error);
    QVERIFY(listing(library()).isEmpty());
}

void TestMidiImport::unplayableIsRefusedWithTheReason_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // Rows come from the shared fixtures, each with the reason that is shown after the colon.
    for (const test::UnplayableMidi &m : test::unplayableMidiFiles())
        QTest::newRow(m.tag) << m.bytes << m.reason;
    // A valid MIDI file padded past 4 MiB is refused for its size alone.
    QTest::newRow("larger than 4 MB") << test::tinyMidi(0.3) + QByteArray(4 * 1024 * 1024, 0)
                                      << QStringLiteral("it is larger than 4 MB, more than a music track can be");
}

void TestMidiImport::unplayableIsRefusedWithTheReason()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QVERIFY(test::writeFile(outside(QStringLiteral("Odd.mid")), bytes));
    ScriptedPrompter prompter;
    prompter.choose(outside(QStringLiteral("Odd.mid")));
    importMusicFile(prompter, exeDir());
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("Cannot import \"Odd.mid\": %1.").arg(reason)});
    QCOMPARE(prompter.boxes.at(0).kind, Kind::Error);
    QVERIFY(listing(library()).isEmpty());
}

// A name too long for a box is cut in the middle: its start, its end and
// the closing quote stay in the text.
void TestMidiImport::longNamesKeepTheirClosingQuote_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("inLibrary"); // a track of that name is there already
    QTest::addColumn<QString>("text");   // %1: the name as the box shows it
    QTest::addColumn<QString>("shown");
    // 240 characters: 9 for "Nocturne ", 227 x's and 4 for ".mid".
    const QString n240 = QStringLiteral("Nocturne ") + QString(227, QLatin1Char('x')) + QStringLiteral(".mid");
    // The name is shown as 29 characters from its start, an ellipsis and 30 characters from its
    // end, 60 characters in all.
    const QString cut240 = QStringLiteral("Nocturne ") + QString(20, QLatin1Char('x')) + QChar(0x2026)
                           + QString(26, QLatin1Char('x')) + QStringLiteral(".mid");
    const QByteArray song = test::tinyMidi(0.3);
    QTest::newRow("added, 240 characters")
        << n240 << song << false << "The selection \"%1\" has been added to the available audio tracks" << cut240;
    QTest::newRow("refused, 240 characters")
        << n240 << QByteArray("no music") << false << "Cannot import \"%1\": it is not a standard MIDI file." << cut240;
    QTest::newRow("overwrite, 240 characters")
        << n240 << song << true << "File \"%1\" already exists. Overwrite it?" << cut240;
    // A name of 60 characters fits and is shown whole.
    const QString n60 = QString(56, QLatin1Char('y')) + QStringLiteral(".mid");
    QTest::newRow("added, 60 characters: whole")
        << n60 << song << false << "The selection \"%1\" has been added to the available audio tracks" << n60;
    // Characters of two halves are never split.
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");
    // Each clef takes two UTF-16 units, so this name is 74 units long. A cut at 29 units would
    // fall inside the 15th clef, so the start keeps 14 clefs (28 units); the end's 30 units are
    // exactly 13 clefs plus ".mid".
    const QString n70 = clef.repeated(35) + QStringLiteral(".mid");
    QTest::newRow("added, 35 clefs")
        << n70 << song << false << "The selection \"%1\" has been added to the available audio tracks"
        << clef.repeated(14) + QChar(0x2026) + clef.repeated(13) + QStringLiteral(".mid");
}

void TestMidiImport::longNamesKeepTheirClosingQuote()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, inLibrary);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QVERIFY(test::writeFile(outside(name), bytes));
    // With a track of the same name already in the library, the first box is the overwrite
    // question.
    if (inLibrary)
        QVERIFY(test::writeFile(library() + QLatin1Char('/') + name, test::tinyMidi(0.2)));
    ScriptedPrompter prompter;
    prompter.choose(outside(name));
    // No declines the overwrite question, and the empty choice then cancels the dialog that opens
    // again.
    prompter.answer(Prompter::Answer::No); // to an overwrite question
    prompter.choose(QString());
    importMusicFile(prompter, exeDir());
    // Only the first box's text is compared; value(0) gives an empty string if no box appeared.
    QCOMPARE(prompter.texts().value(0), text.arg(shown));
}

void TestMidiImport::otherLetterCaseIsAnotherFile()
{
    // Two program folders whose names differ in letter case are two folders:
    // a track of the other one is imported, not refused as "onto itself".
    const QByteArray mine = test::tinyMidi(0.3, 1);
    const QByteArray theirs = test::tinyMidi(0.5, 2);
    QVERIFY(test::writeFile(library() + QStringLiteral("/B.mid"), mine));
    const QString other = m_dir.filePath(QStringLiteral("AUDIOTRACKS/B.mid"));
    QVERIFY(test::writeFile(other, theirs));
    ScriptedPrompter prompter;
    prompter.choose(other);
    // Yes lets the copy replace the library's B.mid with the other folder's.
    prompter.answer(Prompter::Answer::Yes);
    importMusicFile(prompter, exeDir());
    QCOMPARE(prompter.texts(),
             (QStringList{QStringLiteral("File \"B.mid\" already exists. Overwrite it?"),
                          QStringLiteral("The selection \"B.mid\" has been added to the available audio tracks")}));
    QCOMPARE(test::readFile(library() + QStringLiteral("/B.mid")), theirs);
    // Removed here because init does not clean this folder.
    QDir(m_dir.filePath(QStringLiteral("AUDIOTRACKS"))).removeRecursively();
}

void TestMidiImport::keptUnderANameTheLibraryLists_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("kept");
    // The kept name replaces the last extension with .mid, or adds .mid when there is none; an
    // uppercase .MID is kept as it is, so it counts as .mid.
    QTest::newRow("another extension") << QStringLiteral("x.txt") << QStringLiteral("x.mid");
    QTest::newRow("a longer extension") << QStringLiteral("Song.midi") << QStringLiteral("Song.mid");
    QTest::newRow("no extension") << QStringLiteral("Song") << QStringLiteral("Song.mid");
    QTest::newRow("dots in the name") << QStringLiteral("Op. 9 No. 2.kar") << QStringLiteral("Op. 9 No. 2.mid");
    QTest::newRow(".mid in capitals") << QStringLiteral("LOUD.MID") << QStringLiteral("LOUD.MID");
}

void TestMidiImport::keptUnderANameTheLibraryLists()
{
    QFETCH(QString, chosen);
    QFETCH(QString, kept);
    const QByteArray song = test::tinyMidi(0.4);
    QVERIFY(test::writeFile(outside(chosen), song));
    ScriptedPrompter prompter;
    prompter.choose(outside(chosen));
    importMusicFile(prompter, exeDir());
    QCOMPARE(prompter.texts(),
             QStringList{QStringLiteral("The selection \"%1\" has been added to the available audio tracks").arg(kept)});
    // The library lists what the message names.
    QCOMPARE(listTrackLibrary(library()), QStringList{kept});
    QCOMPARE(test::readFile(library() + QLatin1Char('/') + kept), song);
}

void TestMidiImport::overwriteYesReplacesCompletely()
{
    // The existing track is the large file, so an overwrite that left old bytes past the end of
    // the short file would fail the content check.
    QVERIFY(test::writeFile(library() + QStringLiteral("/Tune.mid"), bigMidi()));
    const QByteArray shorter = test::tinyMidi(0.3);
    QVERIFY(test::writeFile(outside(QStringLiteral("Tune.mid")), shorter));
    ScriptedPrompter prompter;
    prompter.choose(outside(QStringLiteral("Tune.mid")));
    prompter.answer(Prompter::Answer::Yes);
    importMusicFile(prompter, exeDir());
    QCOMPARE(prompter.texts(),
             (QStringList{QStringLiteral("File \"Tune.mid\" already exists. Overwrite it?"),
                          QStringLiteral("The selection \"Tune.mid\" has been added to the available audio tracks")}));
    // The question is a confirm box with Yes and No buttons.
    QCOMPARE(prompter.boxes.at(0).kind, Kind::Confirm);
    QCOMPARE(prompter.boxes.at(0).buttons, Prompter::Buttons::YesNo);
    QCOMPARE(test::readFile(library() + QStringLiteral("/Tune.mid")), shorter);
    QCOMPARE(listing(library()), QStringList{QStringLiteral("Tune.mid")});
}

void TestMidiImport::overwriteNoReopensTheDialog_data()
{
    QTest::addColumn<QString>("secondPick");
    QTest::addColumn<QStringList>("library");
    // After No the dialog opens again. Cancelling it leaves only the old Tune.mid; choosing
    // Other.mid imports it and shows a second box.
    QTest::newRow("then cancelled") << QString() << QStringList{QStringLiteral("Tune.mid")};
    QTest::newRow("then another file")
        << QStringLiteral("Other.mid") << QStringList{QStringLiteral("Other.mid"), QStringLiteral("Tune.mid")};
}

void TestMidiImport::overwriteNoReopensTheDialog()
{
    QFETCH(QString, secondPick);
    // This local shadows the library() member, hence this->library() below.
    QFETCH(QStringList, library);
    const QByteArray old = test::tinyMidi(0.3, 1);
    QVERIFY(test::writeFile(this->library() + QStringLiteral("/Tune.mid"), old));
    QVERIFY(test::writeFile(outside(QStringLiteral("Tune.mid")), test::tinyMidi(0.5, 2)));
    QVERIFY(test::writeFile(outside(QStringLiteral("Other.mid")), test::tinyMidi(0.5, 3)));
    ScriptedPrompter prompter;
    prompter.choose(outside(QStringLiteral("Tune.mid")));
    prompter.answer(Prompter::Answer::No);
    prompter.choose(secondPick.isEmpty() ? secondPick : outside(secondPick));
    importMusicFile(prompter, exeDir());
    QCOMPARE(prompter.dialogs.size(), 2);
    QCOMPARE(prompter.boxes.at(0).text, QStringLiteral("File \"Tune.mid\" already exists. Overwrite it?"));
    QCOMPARE(prompter.boxes.size(), secondPick.isEmpty() ? 1 : 2);
    // Every question was answered from the script.
    QCOMPARE(prompter.unscripted, 0);
    QCOMPARE(test::readFile(this->library() + QStringLiteral("/Tune.mid")), old);
    QCOMPARE(listing(this->library()), library);
}

void TestMidiImport::missingLibraryFails()
{
    // With no AudioTracks folder the import reports an unexpected error, and it must not create
    // the folder.
    QVERIFY(QDir(library()).removeRecursively());
    QVERIFY(test::writeFile(outside(QStringLiteral("Song.mid")), test::tinyMidi(0.3)));
    ScriptedPrompter prompter;
    prompter.choose(outside(QStringLiteral("Song.mid")));
    importMusicFile(prompter, exeDir());
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("Unexpected error. Cannot import \"Song.mid\".")});
    QCOMPARE(prompter.boxes.at(0).kind, Kind::Error);
    QVERIFY(!QFileInfo::exists(library()));
}

void TestMidiImport::failedCopyLeavesNothingBehind()
{
    // The library track is replaced by a bigger file, and the disk "fills"
    // part way: no file may grow beyond 16 KiB for the rest of this test.
    const QByteArray old = test::tinyMidi(0.3);
    QVERIFY(test::writeFile(library() + QStringLiteral("/Tune.mid"), old));
    const QByteArray big = bigMidi();
    QVERIFY(big.size() > 100 * 1024);
    QVERIFY(test::writeFile(outside(QStringLiteral("Tune.mid")), big));
    QVERIFY(test::writeFile(outside(QStringLiteral("New.mid")), big));

    // The current file-size limit is saved so it can be put back after both imports.
    rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit sends SIGXFSZ, whose default action ends the process; ignoring it
    // makes the write fail with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, to 16 KiB, well below the copy of more than 100 KiB, so the
    // copy fails part way; the unchanged hard limit lets the saved limit be restored.
    small.rlim_cur = 16 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    ScriptedPrompter prompter;
    prompter.choose(outside(QStringLiteral("Tune.mid")));
    prompter.answer(Prompter::Answer::Yes);
    importMusicFile(prompter, exeDir());
    // The same prompter scripts a second import, under a new name, that fails the same way.
    prompter.choose(outside(QStringLiteral("New.mid")));
    importMusicFile(prompter, exeDir());
    // The limit and the handler are restored before any QCOMPARE, since a failing comparison
    // returns early and would leave them in place.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(prompter.texts(),
             (QStringList{QStringLiteral("File \"Tune.mid\" already exists. Overwrite it?"),
                          QStringLiteral("Unexpected error. Cannot import \"Tune.mid\"."),
                          QStringLiteral("Unexpected error. Cannot import \"New.mid\".")}));
    // The old track is whole and no partial or temporary file is left.
    QCOMPARE(test::readFile(library() + QStringLiteral("/Tune.mid")), old);
    // The listing includes hidden entries, so a temporary file left by either failed copy would
    // show up here.
    QCOMPARE(listing(library()), QStringList{QStringLiteral("Tune.mid")});
}

QTEST_GUILESS_MAIN(TestMidiImport)
#include "tst_midiimport.moc"
