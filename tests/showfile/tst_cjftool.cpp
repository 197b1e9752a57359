// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built lumetra-cjf as a user would.
#include "showfile/cjfformat.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace lumetra;

namespace {

using Run = test::ProgramRun;

// Each test starts the tool as a separate process, so it checks the installed command-line
// behaviour: exit codes, printed text and files on disk, not library calls.
QString toolPath()
{
    // The build puts the tool's path here and builds it before this test.
    return QStringLiteral(LUMETRA_CJF_TOOL);
}

// Each run starts in the given folder, so the show and file names in the arguments resolve against
// the test's temporary folder. The returned Run carries the exit code and the captured standard
// output and error that the checks read.
Run runTool(const QStringList &args, const QString &cwd)
{
    return test::runProgram(toolPath(), args, cwd);
}

} // namespace

class TestCjfTool : public QObject {
    Q_OBJECT
private:
    // Holds every input written by initTestCase and every show the tests create. All test
    // functions share it, so shows such as s2.cjf or songs.cjf stay visible to later tests, and
    // new names must not clash with earlier ones.
    QTemporaryDir m_tmp;
    // Contents of beach.jpg and song.mid kept in memory, so extract can compare the unpacked files
    // byte for byte.
    QByteArray m_beach, m_song;

private slots:
    // Runs once before the other tests. It stops the whole run when the tool is not executable,
    // then writes the shared inputs: beach.jpg (1234 bytes), dune.jpg (20000) and song.mid
    // (10000), whose sizes the offset checks in createThenListJson add up.
    void initTestCase()
    {
        QVERIFY2(QFileInfo(toolPath()).isExecutable(), qPrintable(toolPath()));
        m_beach = QByteArray(1234, 'b');
        m_song = QByteArray(10000, 's');
        QVERIFY(test::writeFile(m_tmp.filePath("beach.jpg"), m_beach));
        QVERIFY(test::writeFile(m_tmp.filePath("dune.jpg"), QByteArray(20000, 'd')));
        QVERIFY(test::writeFile(m_tmp.filePath("song.mid"), m_song));
        // Two caption lines, the first ending in CRLF. The listing later expects "Sunset" without
        // the carriage return and "Dünen" decoded from UTF-8; there is no third line for the third
        // file.
        QVERIFY(test::writeFile(m_tmp.filePath("caps.txt"), QString::fromUtf8("Sunset\r\nDünen\n").toUtf8()));
        // The text is long enough for a header to be read, so the failure reported is the missing
        // magic, not a file that is too short.
        QVERIFY(test::writeFile(m_tmp.filePath("notashow.cjf"), "just text, long enough to hold a header......"));
        // A header declaring 1603 entries, followed by 1603 zeroed entries of 344 bytes each. That
        // is one more than the 1602 the tool accepts, so both list and extract must refuse it on
        // the count.
        QVERIFY(test::writeFile(m_tmp.filePath("toomany.cjf"), test::rawHeader(1603) + QByteArray(1603 * 344, '\0')));
        // A header with no entries whose version the tool must report as 1.01 and refuse, as the
        // "version" row of failures_data expects.
        QVERIFY(test::writeFile(m_tmp.filePath("v101.cjf"), test::rawHeader(0, QByteArray("\x04" "CJFF", 5), 0x3F8147AE)));
        // Line 2: 26 characters of 3 bytes and three of one, 81 in all; line 3
        // (no file for it) is not stored, so its length does not matter.
        QVERIFY(test::writeFile(m_tmp.filePath("long.txt"),
                                (QString::fromUtf8("fits\n") + QString::fromUtf8("東").repeated(26) + "abc\n"
                                 + QString(90, QLatin1Char('z')) + "\n").toUtf8()));
        // Lines 2, 3 and 4 too long (81, 90 and 85 bytes), line 5 fits.
        QVERIFY(test::writeFile(m_tmp.filePath("longer.txt"),
                                (QString::fromUtf8("fits\n") + QString::fromUtf8("東").repeated(26) + "abc\n"
                                 + QString(90, QLatin1Char('z')) + "\n" + QString::fromUtf8("é").repeated(42) + "a\n"
                                 + "fits too\n").toUtf8()));
        // A folder and a FIFO given to create must each be refused by their kind; mkfifo returns 0
        // on success.
        QVERIFY(QDir().mkpath(m_tmp.filePath("afolder")));
        QCOMPARE(::mkfifo(QFile::encodeName(m_tmp.filePath("afifo")).constData(), 0600), 0);
    }

    // Sets every create option, then reads the show back. The offsets follow from a 44-byte header
    // and 344 bytes per entry: three entries put beach.jpg at 44 + 3 × 344 = 1076, dune.jpg at
    // 1076 + 1234 = 2310 and song.mid at 2310 + 20000 = 22310. The file ends at 22310 + 10000 =
    // 32310.
    void createThenListJson()
    {
        const Run c = runTool({"create", "--delay", "7", "--no-loop", "--no-music", "--captions", "caps.txt",
                               "show.cjf", "beach.jpg", "dune.jpg", "song.mid"},
                              m_tmp.path());
        QCOMPARE(c.code, 0);
        QVERIFY(c.err.isEmpty());
        QCOMPARE(QFileInfo(m_tmp.filePath("show.cjf")).size(), 32310);

        const Run l = runTool({"list", "--json", "show.cjf"}, m_tmp.path());
        QCOMPARE(l.code, 0);
        QJsonParseError pe;
        const QJsonObject o = QJsonDocument::fromJson(l.out.toUtf8(), &pe).object();
        QCOMPARE(pe.error, QJsonParseError::NoError);
        QCOMPARE(o.value("version").toDouble(), 1.0);
        QCOMPARE(o.value("delaySeconds").toInt(), 7);
        // Each toBool default is the opposite of the expected value, so a missing key fails the
        // check instead of passing by default.
        QCOMPARE(o.value("musicEnabled").toBool(true), false);
        QCOMPARE(o.value("fitToWindow").toBool(false), true);
        QCOMPARE(o.value("autoAdvance").toBool(false), true);
        QCOMPARE(o.value("loopShow").toBool(true), false);
        const QJsonArray e = o.value("entries").toArray();
        QCOMPARE(e.size(), 3);
        const QStringList names{"beach.jpg", "dune.jpg", "song.mid"};
        // caps.txt has only two lines, so the third file gets a caption of a single space.
        const QStringList captions{"Sunset", QString::fromUtf8("Dünen"), " "};
        const QList<int> sizes{1234, 20000, 10000}, offsets{1076, 2310, 22310};
        for (int i = 0; i < 3; ++i) {
            const QJsonObject x = e.at(i).toObject();
            QCOMPARE(x.value("name").toString(), names[i]);
            QCOMPARE(x.value("caption").toString(), captions[i]);
            QCOMPARE(x.value("size").toInt(), sizes[i]);
            QCOMPARE(x.value("offset").toInt(), offsets[i]);
        }

        // Without --json the listing is tab-separated: name, caption, size and offset for each
        // entry, plus one "name<TAB>value" line for each option.
        const Run t = runTool({"list", "show.cjf"}, m_tmp.path());
        QCOMPARE(t.code, 0);
        QVERIFY(t.out.contains("beach.jpg\tSunset\t1234\t1076\n"));
        QVERIFY(t.out.contains("loop\toff\n"));
    }

    // A caption that takes the whole 80 bytes is stored whole; the line after
    // the last file is not stored and may be longer.
    void captionsThatFitAreStoredWhole()
    {
        // 26 characters of 3 bytes plus "ab" make exactly 80 bytes in UTF-8, the most a caption
        // holds. The 90-byte line after it belongs to no file.
        const QString full = QString::fromUtf8("東").repeated(26) + "ab";
        QVERIFY(test::writeFile(m_tmp.filePath("full.txt"), (full + "\n" + QString(90, QLatin1Char('z'))).toUtf8()));
        const Run c = runTool({"create", "--captions", "full.txt", "full.cjf", "beach.jpg"}, m_tmp.path());
        QCOMPARE(c.code, 0);
        const Run l = runTool({"list", "--json", "full.cjf"}, m_tmp.path());
        const QJsonArray e = QJsonDocument::fromJson(l.out.toUtf8()).object().value("entries").toArray();
        QCOMPARE(e.at(0).toObject().value("caption").toString(), full);
    }

    // MIDI files and songs are the show's tracks, in the order given; songs
    // are told by their extension, in any letter case.
    void songsAreTracks()
    {
        // Upper-case .FLAC checks that the extension test ignores case. notes.txt is neither a
        // slide format nor a song, so it is expected to be neither a track nor a song.
        QVERIFY(test::writeFile(m_tmp.filePath("summer.mp3"), QByteArray(700, 'm')));
        QVERIFY(test::writeFile(m_tmp.filePath("b.FLAC"), QByteArray(300, 'f')));
        QVERIFY(test::writeFile(m_tmp.filePath("notes.txt"), QByteArray(50, 't')));
        const Run c = runTool({"create", "songs.cjf", "beach.jpg", "summer.mp3", "song.mid", "b.FLAC", "notes.txt"},
                              m_tmp.path());
        QCOMPARE(c.code, 0);

        const Run l = runTool({"list", "--json", "songs.cjf"}, m_tmp.path());
        QCOMPARE(l.code, 0);
        const QJsonArray e = QJsonDocument::fromJson(l.out.toUtf8()).object().value("entries").toArray();
        QCOMPARE(e.size(), 5);
        const QList<bool> track{false, true, true, true, false}, song{false, true, false, true, false};
        for (int i = 0; i < 5; ++i) {
            // As in createThenListJson, the default is the opposite of the expected flag. song.mid
            // is a track but not a song; summer.mp3 and b.FLAC are both.
            QCOMPARE(e.at(i).toObject().value("track").toBool(!track[i]), track[i]);
            QCOMPARE(e.at(i).toObject().value("song").toBool(!song[i]), song[i]);
        }
        const Run t = runTool({"list", "songs.cjf"}, m_tmp.path());
        QCOMPARE(t.code, 0);
        // Three tracks (summer.mp3, song.mid, b.FLAC), two of them songs. In the plain listing, an
        // entry without a caption shows a single space between the tabs.
        QVERIFY2(t.out.contains("entries\t5\ntracks\t3\nsongs\t2\n"), qPrintable(t.out));
        QVERIFY(t.out.contains("summer.mp3\t \t700\t"));

        const Run x = runTool({"extract", "songs.cjf", "songs-out"}, m_tmp.path());
        QCOMPARE(x.code, 0);
        // Extract prints slides first, then tracks in their stored order, then the captions. This
        // holds although summer.mp3 was given before song.mid on the create line.
        QVERIFY2(x.out.startsWith("Slides:\n  songs-out/beach.jpg\nTracks:\n  songs-out/summer.mp3\n"
                                  "  songs-out/song.mid\n  songs-out/b.FLAC\nCaptions:\n"),
                 qPrintable(x.out));
        QCOMPARE(test::readFile(m_tmp.filePath("songs-out/summer.mp3")), QByteArray(700, 'm'));
    }

    void extract()
    {
        // Two entries, no captions file: the extract output lists both captions as a single space
        // after "1: " and "2: ".
        QVERIFY(runTool({"create", "s2.cjf", "beach.jpg", "song.mid"}, m_tmp.path()).code == 0);
        const Run r = runTool({"extract", "s2.cjf", "out"}, m_tmp.path());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QString("Slides:\n  out/beach.jpg\nTracks:\n  out/song.mid\nCaptions:\n  1:  \n  2:  \n"));
        QCOMPARE(test::readFile(m_tmp.filePath("out/beach.jpg")), m_beach);
        QCOMPARE(test::readFile(m_tmp.filePath("out/song.mid")), m_song);

        // A file that ends early: unpacked, but the exit status says so.
        QFile::copy(m_tmp.filePath("s2.cjf"), m_tmp.filePath("cut.cjf"));
        // 44 + 2 × 344 + 1234 + 100 keeps the header, both entries, all of beach.jpg and only the
        // first 100 of song.mid's 10000 bytes. Extract still writes the 100 bytes it has, and
        // reports the short file with exit status 3.
        QFile::resize(m_tmp.filePath("cut.cjf"), 44 + 2 * 344 + 1234 + 100);
        const Run c = runTool({"extract", "cut.cjf", "out2"}, m_tmp.path());
        QCOMPARE(c.code, 3);
        QVERIFY(c.err.contains("song.mid (100 of 10000 bytes)"));
        QCOMPARE(QFileInfo(m_tmp.filePath("out2/song.mid")).size(), 100);
    }

    // Each row gives the arguments, the expected exit status and a fragment of the one line on
    // standard error. Status 2 is used for command-line mistakes and status 1 for files that
    // cannot be read or used.
    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("error");
        QTest::newRow("no command") << QStringList{} << 2 << "no command given";
        QTest::newRow("unknown command") << QStringList{"pack"} << 2 << "unknown command pack";
        QTest::newRow("not a show") << QStringList{"list", "notashow.cjf"} << 1
                                    << "notashow.cjf: Not a valid *.CJF file. (no CJFF magic)";
        QTest::newRow("too many entries") << QStringList{"list", "toomany.cjf"} << 1
                                          << "toomany.cjf: Not a valid *.CJF file. (1603 entries, more than 1602)";
        QTest::newRow("extract too many entries") << QStringList{"extract", "toomany.cjf", "o"} << 1
                                                  << "toomany.cjf: Not a valid *.CJF file. (1603 entries, more than 1602)";
        QTest::newRow("version") << QStringList{"list", "v101.cjf"} << 1
                                 << "v101.cjf: This program only supports version 1.00 of CJF files (version 1.01)";
        QTest::newRow("folder to create from") << QStringList{"create", "x.cjf", "beach.jpg", "afolder"} << 1
                                               << "afolder: is a folder, not a file";
        QTest::newRow("fifo to create from") << QStringList{"create", "x.cjf", "afifo"} << 1
                                             << "afifo: is a FIFO, not a file";
        QTest::newRow("missing show") << QStringList{"list", "none.cjf"} << 1 << "none.cjf";
        QTest::newRow("extract not a show") << QStringList{"extract", "notashow.cjf", "o"} << 1
                                            << "notashow.cjf: Not a valid *.CJF file. (no CJFF magic)";
        QTest::newRow("missing file") << QStringList{"create", "x.cjf", "beach.jpg", "gone.jpg"} << 1
                                      << "gone.jpg: no such file";
        QTest::newRow("caption the file cannot hold") << QStringList{"create", "--captions", "long.txt", "x.cjf",
                                                                    "beach.jpg", "dune.jpg"}
                                                      << 1 << "long.txt: the caption on line 2 is too long: 81 bytes in UTF-8, at most 80 fit";
        // Every caption too long is named, not only the first.
        QTest::newRow("two captions the file cannot hold")
            << QStringList{"create", "--captions", "longer.txt", "x.cjf", "beach.jpg", "dune.jpg", "song.mid"} << 1
            << "longer.txt: the captions on lines 2 (81 bytes) and 3 (90 bytes) are too long in UTF-8, at most 80 bytes fit";
        QTest::newRow("three captions the file cannot hold")
            << QStringList{"create", "--captions", "longer.txt", "x.cjf", "beach.jpg", "dune.jpg", "song.mid",
                           "caps.txt", "v101.cjf"}
            << 1
            << "longer.txt: the captions on lines 2 (81 bytes), 3 (90 bytes) and 4 (85 bytes) are too long in UTF-8, "
               "at most 80 bytes fit";
        QTest::newRow("delay out of range") << QStringList{"create", "--delay", "60", "x.cjf", "beach.jpg"} << 2
                                            << "--delay takes 5 to 45 seconds";
        QTest::newRow("no files") << QStringList{"create", "x.cjf"} << 2 << "at least one FILE";
        QTest::newRow("unknown option") << QStringList{"list", "--xml", "x.cjf"} << 2 << "unknown option --xml";
        QTest::newRow("unknown option after files") << QStringList{"create", "x.cjf", "beach.jpg", "--fast"} << 2
                                                    << "unknown option --fast";
        QTest::newRow("unknown short option") << QStringList{"extract", "-f", "s.cjf", "o"} << 2
                                              << "unknown option -f";
        QTest::newRow("option of another command") << QStringList{"list", "--force", "x.cjf"} << 2
                                                   << "unknown option --force";
        QTest::newRow("unknown option before the command") << QStringList{"--json", "list", "x.cjf"} << 2
                                                           << "unknown option --json";
        QTest::newRow("delay without a value") << QStringList{"create", "x.cjf", "beach.jpg", "--delay"} << 2
                                               << "--delay needs a value";
        // --delay=3 is taken as --delay with the value 3, so the range message quotes the value.
        QTest::newRow("delay given as --delay=") << QStringList{"create", "--delay=3", "x.cjf", "beach.jpg"} << 2
                                                 << "--delay takes 5 to 45 seconds, not 3";
        // A switch that takes no value rejects the "=value" form.
        QTest::newRow("value for a switch") << QStringList{"list", "--json=yes", "x.cjf"} << 2 << "--json";
        QTest::newRow("too many shows to list") << QStringList{"list", "a.cjf", "b.cjf"} << 2
                                                << "list takes one SHOW.cjf";
        QTest::newRow("extract without a folder") << QStringList{"extract", "a.cjf"} << 2
                                                  << "extract takes SHOW.cjf and DIR";
    }
    // Runs every failures_data row in the shared temporary folder.
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, error);
        const Run r = runTool(args, m_tmp.path());
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(error), qPrintable(r.err));
        // The error is exactly one line, and standard output stays empty.
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY(r.out.isEmpty());
        // No failing create may leave x.cjf behind. This includes the caption and missing-file
        // errors that are found after the arguments parse.
        QVERIFY(!QFileInfo::exists(m_tmp.filePath("x.cjf")));
    }

    // Help is asked for in several ways, before or after a command, and wins
    // over whatever else the line holds.
    void help_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("--help") << QStringList{"--help"};
        QTest::newRow("-h") << QStringList{"-h"};
        QTest::newRow("help command") << QStringList{"help"};
        QTest::newRow("after a command") << QStringList{"create", "x.cjf", "--help"};
        QTest::newRow("beside a bad option") << QStringList{"list", "--xml", "--help"};
    }
    // Every way of asking for help exits 0 with an empty standard error. The usage text must name
    // each command, the options shown and the exit statuses. Help after "create x.cjf" must not
    // create the show.
    void help()
    {
        QFETCH(QStringList, args);
        const Run r = runTool(args, m_tmp.path());
        QCOMPARE(r.code, 0);
        QVERIFY(r.err.isEmpty());
        for (const char *word : {"list [--json]", "create", "--captions", "extract [--force]", "--version",
                                 "Exit status"})
            QVERIFY2(r.out.contains(word), word);
        QVERIFY(!QFileInfo::exists(m_tmp.filePath("x.cjf")));
    }

    // After "--" every argument is a file, even one whose name starts with a dash.
    void filesAfterDoubleDash()
    {
        QVERIFY(test::writeFile(m_tmp.filePath("-dash.jpg"), "dash"));
        const Run c = runTool({"create", "--no-loop", "--", "dashed.cjf", "-dash.jpg"}, m_tmp.path());
        QCOMPARE(c.code, 0);
        const Run l = runTool({"list", "dashed.cjf"}, m_tmp.path());
        QVERIFY2(l.out.contains("loop\toff\n") && l.out.contains("-dash.jpg\t \t4\t"), qPrintable(l.out));
    }

    void version()
    {
        const Run r = runTool({"--version"}, m_tmp.path());
        QCOMPARE(r.code, 0);
        // The whole output is one line: the program name and a three-part number.
        QVERIFY2(QRegularExpression("^lumetra-cjf \\d+\\.\\d+\\.\\d+\n$").match(r.out).hasMatch(), qPrintable(r.out));
    }

    // A show's names and captions never reach the terminal raw: escape
    // sequences, line breaks and direction overrides are printed escaped.
    void hostileTextPrintedEscaped()
    {
        // The name holds terminal escape sequences, a bell, a newline and a right-to-left override
        // character. The caption holds a tab, a colour escape and a carriage return.
        const QByteArray name = "\x1b]0;owned\x07\x1b[2Jx\ny\xE2\x80\xAEgpj.exe";
        const QByteArray caption = "cap\ttab\x1b[31m\r";
        QVERIFY(test::writeFile(m_tmp.filePath("hostile.cjf"), test::rawShow({{name, caption, "data"}})));
        const QString printedName = "\\u001b]0;owned\\u0007\\u001b[2Jx\\ny\\u202egpj.exe";
        const QString printedCaption = "cap\\ttab\\u001b[31m\\r";

        const Run l = runTool({"list", "hostile.cjf"}, m_tmp.path());
        QCOMPARE(l.code, 0);
        // 388 = 44 + 344, the data offset of the show's only entry. The data is 4 bytes long.
        QVERIFY2(l.out.endsWith(printedName + "\t" + printedCaption + "\t4\t388\n"), qPrintable(l.out));
        QVERIFY(!l.out.contains(QChar(0x1b)) && !l.out.contains('\r') && !l.out.contains(QChar(0x202E)));
        QCOMPARE(l.out.count('\n'), 10); // seven option lines, the counts of tracks and songs, one entry

        const Run x = runTool({"extract", "hostile.cjf", "hostile-out"}, m_tmp.path());
        QCOMPARE(x.code, 0);
        QVERIFY(!x.out.contains(QChar(0x1b)) && !x.out.contains('\r') && !x.out.contains(QChar(0x202E)));
        QVERIFY2(x.out.endsWith("Captions:\n  1: " + printedCaption + "\n"), qPrintable(x.out));
        // On disk, each of those characters becomes one '_'. This applies to ESC, BEL and the
        // newline, and also to the three-byte override, which counts as one character.
        QCOMPARE(QDir(m_tmp.filePath("hostile-out")).entryList(QDir::Files),
                 QStringList{"_]0;owned__[2Jx_y_gpj.exe"});
    }

    // --json says which entries the file holds only in part.
    void jsonMarksShortEntries()
    {
        // Two entries of 4 and 6 bytes. Chopping 4 bytes leaves b.jpg with 2 of its 6, while a.jpg
        // stays whole.
        QByteArray bytes = test::rawShow({{"a.jpg", " ", "aaaa"}, {"b.jpg", " ", "bbbbbb"}});
        bytes.chop(4);
        QVERIFY(test::writeFile(m_tmp.filePath("cut2.cjf"), bytes));
        const Run l = runTool({"list", "--json", "cut2.cjf"}, m_tmp.path());
        QCOMPARE(l.code, 0);
        const QJsonArray e = QJsonDocument::fromJson(l.out.toUtf8()).object().value("entries").toArray();
        QCOMPARE(e.size(), 2);
        QCOMPARE(e.at(0).toObject().value("short").toBool(true), false);
        // "available" appears only on entries that are short.
        QVERIFY(!e.at(0).toObject().contains("available"));
        QCOMPARE(e.at(1).toObject().value("short").toBool(false), true);
        QCOMPARE(e.at(1).toObject().value("available").toInt(-1), 2);
    }

    // extract does not mix a show into a folder that holds other files
    // unless told to, and never unpacks a file onto the show it reads.
    void extractGuardsTheTarget_data()
    {
        QTest::addColumn<QString>("planted");   // a file already in the folder
        QTest::addColumn<QByteArray>("stored"); // the show's second entry
        QTest::addColumn<bool>("force");
        QTest::addColumn<QString>("error");     // empty: unpacked
        QTest::newRow("empty folder") << "" << QByteArray("b.jpg") << false << "";
        QTest::newRow("not empty") << "mine.jpg" << QByteArray("b.jpg") << false
                                   << "the folder is not empty; use --force";
        QTest::newRow("hidden file only") << ".hidden" << QByteArray("b.jpg") << false
                                          << "the folder is not empty; use --force";
        QTest::newRow("forced") << "mine.jpg" << QByteArray("b.jpg") << true << "";
        QTest::newRow("entry of the show's name") << "" << QByteArray("show.cjf") << true
                                                  << "stores a file named show.cjf, which would replace the show";
        QTest::newRow("entry named like a link to the show") << "alias.cjf" << QByteArray("..\\alias.cjf") << true
                                                             << "stores a file named alias.cjf, which would replace";
    }
    void extractGuardsTheTarget()
    {
        QFETCH(QString, planted);
        QFETCH(QByteArray, stored);
        QFETCH(bool, force);
        QFETCH(QString, error);
        // Each row gets its own temporary folder, so planted files and unpacked entries do not
        // carry over between rows.
        QTemporaryDir tmp;
        const QString folder = tmp.filePath("pics");
        QVERIFY(QDir().mkpath(folder));
        const QByteArray show = test::rawShow({{"a.jpg", " ", "new a"}, {stored, " ", "new b"}});
        // The show lives in the folder when an entry could land on it.
        const bool inFolder = stored.endsWith(".cjf");
        const QString showPath = inFolder ? folder + "/show.cjf" : tmp.filePath("show.cjf");
        QVERIFY(test::writeFile(showPath, show));
        // alias.cjf is a hard link: the same file as the show under another name. The stored entry
        // "..\alias.cjf" is expected to land on alias.cjf, so only a check of file identity, not
        // of names, can catch it.
        if (planted == "alias.cjf")
            QCOMPARE(::link(QFile::encodeName(showPath).constData(),
                            QFile::encodeName(folder + "/alias.cjf").constData()), 0);
        else if (!planted.isEmpty())
            QVERIFY(test::writeFile(folder + "/" + planted, "mine"));
        QStringList args{"extract"};
        if (force)
            args << "--force";
        // Named through another path: the show is known by what it is, not its name.
        args << (inFolder ? "pics/../pics/show.cjf" : "show.cjf") << "pics";
        // A snapshot that includes hidden entries, to prove that a refused extract adds or removes
        // nothing in the folder.
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const Run r = runTool(args, tmp.path());
        if (error.isEmpty()) {
            QCOMPARE(r.code, 0);
            QCOMPARE(test::readFile(folder + "/a.jpg"), QByteArray("new a"));
        } else {
            QCOMPARE(r.code, 1);
            QVERIFY2(r.err.contains(error), qPrintable(r.err));
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        }
        // In every row, with or without --force, the show file itself keeps its bytes.
        QCOMPARE(test::readFile(showPath), show);
        if (!planted.isEmpty() && planted != "alias.cjf")
            QCOMPARE(test::readFile(folder + "/" + planted), QByteArray("mine"));
    }
};

QTEST_GUILESS_MAIN(TestCjfTool)
#include "tst_cjftool.moc"
