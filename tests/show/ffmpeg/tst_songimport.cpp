// SPDX-License-Identifier: GPL-3.0-or-later
// The import of songs into the track library, with the program's own song
// decoder and songs that the test writes itself.
#include "show/midiimport.h"
#include "show/tracklibrary.h"

#include "midifixtures.h"
#include "platform/ffmpeg/ffmpegsongdecoder.h"
#include "songmaker.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;
using test::ScriptedPrompter;
using Kind = Prompter::Kind;

namespace {

// Each call of the maker gives a new decoder. Compare this with the empty maker and the maker that
// returns null in withoutADecoderOnlyMidiIsTaken.
SongDecoderMaker ffmpegSongs()
{
    return [] { return std::make_unique<FfmpegSongDecoder>(); };
}

// Lists hidden entries too, sorted by name, so any stray or temporary file that an import leaves
// behind makes the comparisons fail.
QStringList listing(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Every test works in one temporary folder: exeDir is its root, the library is its AudioTracks
// subfolder, and chosen songs lie under music.
class TestSongImport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void dialogOffersEveryKind();
    void importsSongsUnderWhatTheyAre_data();
    void importsSongsUnderWhatTheyAre();
    void refusesWithTheDecodersReason_data();
    void refusesWithTheDecodersReason();
    void withoutADecoderOnlyMidiIsTaken();
    void songsFollowTheReplaceRules_data();
    void songsFollowTheReplaceRules();
    void theLibrarysOwnSongIsNotCopiedOntoItself();

private:
    QString exeDir() const { return m_dir.path(); }
    QString library() const { return m_dir.filePath(QStringLiteral("AudioTracks")); }
    QString outside(const QString &name) const { return m_dir.filePath(QStringLiteral("music/") + name); }
    // A short song of the kind at `path`.
    void make(const QString &kind, const QString &path, double pitch = 440.0);

    QTemporaryDir m_dir;
};

// Creates the parent folder and writes 1.5 s of a single tone at `pitch`. A missing encoder skips
// the test instead of failing it. Different pitches give different bytes, which
// songsFollowTheReplaceRules checks before relying on it.
void TestSongImport::make(const QString &kind, const QString &path, double pitch)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    test::SongSpec spec = test::kindSpec(kind);
    spec.seconds = 1.5;
    spec.pitches = {pitch};
    const test::MadeSong made = test::makeSong(path, spec);
    if (made.encoderMissing)
        QSKIP(qPrintable(made.error));
    QVERIFY2(made.ok, qPrintable(made.error));
}

// Runs before each test and row: both folders are emptied and made again, while the temporary
// folder itself lasts for the whole run.
void TestSongImport::init()
{
    QVERIFY(m_dir.isValid());
    QDir(library()).removeRecursively();
    QDir(m_dir.filePath(QStringLiteral("music"))).removeRecursively();
    QVERIFY(QDir().mkpath(library()));
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("music"))));
}

void TestSongImport::dialogOffersEveryKind()
{
    ScriptedPrompter prompter;
    // The dialog's answer is an empty name, a cancel, so only the dialog that was shown is
    // checked.
    prompter.choose(QString());
    importMusicFile(prompter, exeDir(), ffmpegSongs());
    QCOMPARE(prompter.dialogs.size(), 1);
    QCOMPARE(prompter.dialogs.at(0).dialog.title, QStringLiteral("Import Musical File"));
    // The first filter takes every kind at once, then comes one filter per kind. Without a
    // decoder, only the MIDI filter is offered (see withoutADecoderOnlyMidiIsTaken).
    const QStringList filters = prompter.dialogs.at(0).dialog.filter.split(QStringLiteral(";;"));
    QCOMPARE(filters, (QStringList{
        QStringLiteral("Music files (*.mid *.mp3 *.m4a *.aac *.ogg *.oga *.opus *.flac *.wav)"),
        QStringLiteral("MIDI Sequence (*.mid)"), QStringLiteral("MP3 audio (*.mp3)"),
        QStringLiteral("AAC audio (*.m4a *.aac)"), QStringLiteral("Ogg audio (*.ogg *.oga)"),
        QStringLiteral("Opus audio (*.opus)"), QStringLiteral("FLAC audio (*.flac)"),
        QStringLiteral("WAV audio (*.wav)")}));
}

// The extension comes from the contents: "Lies.ogg" holding MP3 is kept as "Lies.mp3", and a name
// without one gains it. Only the text after the last dot is replaced, so "Op. 9 No. 2.bin" becomes
// "Op. 9 No. 2.mp3", while a matching extension keeps its case, as with "LOUD.MP3".
void TestSongImport::importsSongsUnderWhatTheyAre_data()
{
    QTest::addColumn<QString>("kind");   // what the file is
    QTest::addColumn<QString>("chosen"); // its name
    QTest::addColumn<QString>("kept");   // the library's name for it
    QTest::newRow("mp3") << "mp3" << "Summer.mp3" << "Summer.mp3";
    QTest::newRow("m4a") << "m4a" << "Summer.m4a" << "Summer.m4a";
    QTest::newRow("ogg") << "ogg" << "Summer.ogg" << "Summer.ogg";
    QTest::newRow("opus") << "opus" << "Summer.opus" << "Summer.opus";
    QTest::newRow("flac") << "flac" << "Summer.flac" << "Summer.flac";
    QTest::newRow("wav") << "wav" << "Summer.wav" << "Summer.wav";
    QTest::newRow("extension in capitals") << "mp3" << "LOUD.MP3" << "LOUD.MP3";
    // The contents decide, not the name.
    QTest::newRow("mp3 named .ogg") << "mp3" << "Lies.ogg" << "Lies.mp3";
    QTest::newRow("flac named .mp3") << "flac" << "Lies.mp3" << "Lies.flac";
    QTest::newRow("wav named .mid") << "wav" << "Tune.mid" << "Tune.wav";
    QTest::newRow("no extension") << "ogg" << "Nocturne" << "Nocturne.ogg";
    QTest::newRow("dots in the name") << "mp3" << "Op. 9 No. 2.bin" << "Op. 9 No. 2.mp3";
}

void TestSongImport::importsSongsUnderWhatTheyAre()
{
    QFETCH(QString, kind);
    QFETCH(QString, chosen);
    QFETCH(QString, kept);
    make(kind, outside(chosen));
    ScriptedPrompter prompter;
    prompter.choose(outside(chosen));
    importMusicFile(prompter, exeDir(), ffmpegSongs());
    // Exactly one message, and it is an information box.
    QCOMPARE(prompter.texts(), QStringList{
        QStringLiteral("The selection \"%1\" has been added to the available audio tracks").arg(kept)});
    QCOMPARE(prompter.boxes.at(0).kind, Kind::Information);
    // Byte for byte, and listed under the name the message gave.
    QCOMPARE(test::readFile(library() + QLatin1Char('/') + kept), test::readFile(outside(chosen)));
    // Both the library's own listing and the raw folder show the kept name alone: nothing is
    // copied under the chosen name as well.
    QCOMPARE(listTrackLibrary(library()), QStringList{kept});
    QCOMPARE(listing(library()), QStringList{kept});
}

void TestSongImport::refusesWithTheDecodersReason_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("text");
    // Each of the decoder's three reasons is checked: not a sound file, no audio stream, and
    // damaged.
    QTest::newRow("zero bytes") << "empty" << "empty.mp3" << "\"empty.mp3\" is not a sound file.";
    QTest::newRow("text named .mp3") << "text" << "notes.mp3" << "\"notes.mp3\" is not a sound file.";
    QTest::newRow("video with no sound") << "video" << "clip.m4a" << "\"clip.m4a\" has no audio stream.";
    QTest::newRow("truncated") << "cut m4a" << "cut.m4a"
                               << "\"cut.m4a\" is damaged: its sound cannot be decoded.";
    QTest::newRow("text under another name") << "text" << "notes.wma" << "\"notes.wma\" is not a sound file.";
    // A MIDI name keeps the MIDI reason: what it was meant to be.
    QTest::newRow("text named .mid") << "text" << "notes.mid"
                                     << "Cannot import \"notes.mid\": it is not a standard MIDI file.";
}

void TestSongImport::refusesWithTheDecodersReason()
{
    QFETCH(QString, what);
    QFETCH(QString, chosen);
    QFETCH(QString, text);
    const QString path = outside(chosen);
    // `what` picks how the file is made; "empty" writes zero bytes, and "text" writes plain text
    // of about 9 KB.
    if (what == "empty") {
        QVERIFY(test::writeFile(path, QByteArray()));
    } else if (what == "text") {
        QVERIFY(test::writeFile(path, QByteArray("Remember the photos from the summer holiday.\n").repeated(200)));
    } else if (what == "video") {
        QVERIFY(test::makeSilentVideo(path));
    } else if (what == "cut m4a") {
        // The MP4 writer puts its index at the end: cut off, nothing says
        // where the sound lies.
        make(QStringLiteral("m4a"), path);
        QFile f(path);
        // Truncates the file to half its size, dropping the index that the MP4 writer puts at the
        // end.
        QVERIFY(f.resize(f.size() / 2));
    }
    ScriptedPrompter prompter;
    prompter.choose(path);
    importMusicFile(prompter, exeDir(), ffmpegSongs());
    // One error box, and the library stays empty: a refused song leaves nothing behind.
    QCOMPARE(prompter.texts(), QStringList{text});
    QCOMPARE(prompter.boxes.at(0).kind, Kind::Error);
    QVERIFY(listing(library()).isEmpty());
}

void TestSongImport::withoutADecoderOnlyMidiIsTaken()
{
    // Three imports share one prompter, whose answers are queued in order. An empty maker and a
    // maker that returns null both refuse the MP3 with the MIDI reason, while the MIDI file is
    // still taken.
    make(QStringLiteral("mp3"), outside(QStringLiteral("Summer.mp3")));
    const QByteArray midi = test::tinyMidi(0.4);
    QVERIFY(test::writeFile(outside(QStringLiteral("Waltz.mid")), midi));
    ScriptedPrompter prompter;
    prompter.choose(outside(QStringLiteral("Summer.mp3")));
    importMusicFile(prompter, exeDir(), SongDecoderMaker());
    // A maker that has no decoder to give (the module is missing).
    prompter.choose(outside(QStringLiteral("Summer.mp3")));
    importMusicFile(prompter, exeDir(), [] { return std::unique_ptr<SongDecoder>(); });
    prompter.choose(outside(QStringLiteral("Waltz.mid")));
    importMusicFile(prompter, exeDir(), SongDecoderMaker());
    QCOMPARE(prompter.texts(),
             (QStringList{QStringLiteral("Cannot import \"Summer.mp3\": it is not a standard MIDI file."),
                          QStringLiteral("Cannot import \"Summer.mp3\": it is not a standard MIDI file."),
                          QStringLiteral("The selection \"Waltz.mid\" has been added to the available audio tracks")}));
    // With the empty maker, the dialog offers MIDI files only.
    QCOMPARE(prompter.dialogs.at(0).dialog.filter, QStringLiteral("MIDI Sequence (*.mid)"));
    QCOMPARE(listing(library()), QStringList{QStringLiteral("Waltz.mid")});
}

void TestSongImport::songsFollowTheReplaceRules_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("replaced"); // the answer Yes
    // The question names the library's name, which a lying name does not have.
    QTest::newRow("same name, Yes") << "Song.mp3" << true;
    QTest::newRow("same name, No") << "Song.mp3" << false;
    QTest::newRow("lying name, Yes") << "Song.ogg" << true;
    QTest::newRow("lying name, No") << "Song.ogg" << false;
}

void TestSongImport::songsFollowTheReplaceRules()
{
    QFETCH(QString, chosen);
    QFETCH(bool, replaced);
    // The library already holds Song.mp3 at 330 Hz, and the chosen file is made at 880 Hz so that
    // its bytes differ.
    const QString kept = library() + QStringLiteral("/Song.mp3");
    make(QStringLiteral("mp3"), kept, 330.0);
    const QByteArray old = test::readFile(kept);
    make(QStringLiteral("mp3"), outside(chosen), 880.0);
    const QByteArray chosenBytes = test::readFile(outside(chosen));
    QVERIFY(old != chosenBytes);
    ScriptedPrompter prompter;
    prompter.choose(outside(chosen));
    // The answers are queued: first the answer to the overwrite question, then a cancelled dialog,
    // which is used only when No opens the dialog again.
    prompter.answer(replaced ? Prompter::Answer::Yes : Prompter::Answer::No);
    prompter.choose(QString()); // No opens the dialog again: cancelled
    importMusicFile(prompter, exeDir(), ffmpegSongs());
    // The question names "Song.mp3" even for a chosen "Song.ogg", because the library name comes
    // from the contents.
    QStringList texts{QStringLiteral("File \"Song.mp3\" already exists. Overwrite it?")};
    if (replaced)
        texts << QStringLiteral("The selection \"Song.mp3\" has been added to the available audio tracks");
    QCOMPARE(prompter.texts(), texts);
    // Yes ends after one dialog; No reopens it, which makes two dialogs, the second cancelled.
    QCOMPARE(prompter.dialogs.size(), replaced ? 1 : 2);
    // After No, the library keeps its old bytes.
    QCOMPARE(test::readFile(kept), replaced ? chosenBytes : old);
    // Either way only Song.mp3 is listed: a lying name is never copied under its own name.
    QCOMPARE(listing(library()), QStringList{QStringLiteral("Song.mp3")});
}

void TestSongImport::theLibrarysOwnSongIsNotCopiedOntoItself()
{
    // Also when its name lies: it is the library's file all the same.
    for (const QString &name : {QStringLiteral("Song.mp3"), QStringLiteral("Lies.ogg")}) {
        // The song is made inside the library and then chosen from there.
        make(QStringLiteral("mp3"), library() + QLatin1Char('/') + name);
        ScriptedPrompter prompter;
        prompter.choose(library() + QLatin1Char('/') + name);
        importMusicFile(prompter, exeDir(), ffmpegSongs());
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("Cannot copy \"%1\" onto itself.").arg(name)});
    }
    // Both files remain unchanged, and no "Lies.mp3" was made from the lying name.
    QCOMPARE(listing(library()), (QStringList{QStringLiteral("Lies.ogg"), QStringLiteral("Song.mp3")}));
}

// No widget is shown: the scripted prompter takes every box and dialog.
QTEST_GUILESS_MAIN(TestSongImport)
#include "tst_songimport.moc"
