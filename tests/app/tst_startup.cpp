// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"
#include "showfile/workfolder.h"
#include "platform/ioerror.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace lumetra;
using WS = StartupOptions::WindowState;

// Checks the start-up helpers on their own, without any window. parseStartup turns a command line,
// program name first, into a window state, a show path, a program folder and help and version
// flags. chooseWorkDir and removeWorkDir make and clear numbered working folders under a base
// path. workFolderBase and programFolder pick folders from the environment and from a writability
// check, and appExceptionText maps an exception message to the text shown. Each data-driven case
// pairs a _data method, which adds the columns and rows, with the method of the same name, which
// fetches one row per run; each folder test works inside its own QTemporaryDir.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void arguments_data();
    void arguments();
    void workDirTakesFirstFreeNumber();
    void workDirCreatesParent();
    void removeReportsFailure();
    void workFolderBaseFollowsCacheHome();
    void exceptionText_data();
    void exceptionText();
    void programFolderFallsBack();
    void programFolderOption();
    void helpAndVersion();
};

// Each row gives the arguments after the program name, then the expected window state and show
// path; the state is stored as an int, and arguments() casts the parsed enum the same way before
// comparing.
void TestStartup::arguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("show");
    QTest::newRow("none") << QStringList{} << int(WS::Normal) << "";
    QTest::newRow("show") << QStringList{"/a/Trip.cjf"} << int(WS::Normal) << "/a/Trip.cjf";
    QTest::newRow("blanks") << QStringList{"/a/My Trip.cjf"} << int(WS::Normal) << "/a/My Trip.cjf";
    // Only the first non-option argument becomes the show path; a second one is dropped, not kept
    // for later.
    QTest::newRow("two shows, first wins") << QStringList{"a.cjf", "b.cjf"} << int(WS::Normal) << "a.cjf";
    QTest::newRow("minimized") << QStringList{"--minimized", "a.cjf"} << int(WS::Minimized) << "a.cjf";
    // Position does not matter: a state option after the show path still applies.
    QTest::newRow("maximized after") << QStringList{"a.cjf", "--maximized"} << int(WS::Maximized) << "a.cjf";
    // An unknown option neither stops the parse nor is taken as the show path; the file after it
    // is still found.
    QTest::newRow("unknown option") << QStringList{"--shiny", "a.cjf"} << int(WS::Normal) << "a.cjf";
    // After --, an argument that looks like an option is taken as the show path, and the state
    // stays Normal.
    QTest::newRow("after --") << QStringList{"--", "--minimized"} << int(WS::Normal) << "--minimized";
    // With both state options, the later one wins; with no file given the show path stays empty.
    QTest::newRow("minimized last wins")
        << QStringList{"--maximized", "--minimized"} << int(WS::Minimized) << "";
    // The value after --program-folder is consumed by that option, so the show path is the
    // argument after it.
    QTest::newRow("program folder is not the show")
        << QStringList{"--program-folder", "/opt/l", "a.cjf"} << int(WS::Normal) << "a.cjf";
}

void TestStartup::arguments()
{
    QFETCH(QStringList, args);
    QFETCH(int, state);
    QFETCH(QString, show);
    // parseStartup reads a full command line as argv would give it, so the program name is put in
    // front of each row's arguments.
    const StartupRequest r = parseStartup(QStringList{"lumetra"} + args);
    QCOMPARE(int(r.options.windowState), state);
    QCOMPARE(r.options.showPath, show);
    // No row asks for help or version, so both flags must stay off whatever else is on the line.
    QVERIFY(!r.help && !r.version);
}

void TestStartup::programFolderOption()
{
    // Default: empty, the program entry then takes the executable's folder.
    QCOMPARE(parseStartup({"lumetra"}).programFolder, QString());
    // A trailing slash is dropped: /opt/lumetra/ comes back as /opt/lumetra.
    QCOMPARE(parseStartup({"lumetra", "--program-folder", "/opt/lumetra/"}).programFolder,
             QString("/opt/lumetra"));
    // The = form is accepted too, and a relative folder is made absolute against the current
    // directory at parse time, so rel becomes the current path plus /rel.
    QCOMPARE(parseStartup({"lumetra", "--program-folder=rel"}).programFolder,
             QDir::current().absoluteFilePath("rel"));
}

void TestStartup::helpAndVersion()
{
    const StartupRequest help = parseStartup({"lumetra", "--help"});
    QVERIFY(help.help);
    // The help text must name each option the parser knows; QVERIFY2 prints the option that is
    // missing.
    for (const char *option : {"--minimized", "--maximized", "--program-folder", "--version"})
        QVERIFY2(help.helpText.contains(option), option);
    // --version is still recognised when a show path follows it.
    QVERIFY(parseStartup({"lumetra", "--version", "a.cjf"}).version);
}

// Numbers start at 1 and the first free one is taken, whether a folder or a plain file holds the
// number.
void TestStartup::workDirTakesFirstFreeNumber()
{
    QTemporaryDir tmp;
    const QString base = tmp.path() + "/~LumetraSlides";
    QVERIFY(QDir().mkdir(base + "1"));
    QVERIFY(QDir().mkdir(base + "2"));
    QFile f(base + "4");
    QVERIFY(f.open(QIODevice::WriteOnly)); // a file also takes its number
    f.close();
    // Folders 1 and 2 exist, so 3 is the first free number.
    const QString a = chooseWorkDir(base);
    QCOMPARE(a, base + "3");
    QVERIFY(QFileInfo(a).isDir());
    // A second program starting now gets another folder.
    const QString b = chooseWorkDir(base);
    // 3 now exists and 4 is the file, so the second call lands on 5; each call creates its folder
    // before returning, which is what keeps two callers apart.
    QCOMPARE(b, base + "5");
    QVERIFY(QFileInfo(b).isDir());
}

// chooseWorkDir creates the missing parents, cache and Lumetra here, before taking number 1.
void TestStartup::workDirCreatesParent()
{
    QTemporaryDir tmp;
    const QString base = tmp.path() + "/cache/Lumetra/~LumetraSlides";
    QCOMPARE(chooseWorkDir(base), base + "1");
    QVERIFY(QFileInfo(base + "1").isDir());
}

// removeWorkDir returns 0 on success and a nonzero error number on failure; a .cjf file left
// inside makes it fail.
void TestStartup::removeReportsFailure()
{
    QTemporaryDir tmp;
    const QString d = tmp.path() + "/w1";
    QVERIFY(QDir().mkdir(d));
    QFile f(d + "/keep.cjf");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const int err = removeWorkDir(d);
    QVERIFY(err != 0);
    // The returned number goes straight into IoError, whose message for it is the plain I/O error
    // N text.
    QCOMPARE(IoError(err).message(), QString("I/O error %1").arg(err));
    QVERIFY(QFile::remove(d + "/keep.cjf"));
    // With the file gone, the same call succeeds and the folder itself is removed.
    QCOMPARE(removeWorkDir(d), 0);
    QVERIFY(!QFileInfo::exists(d));
}

// The base is the cache home plus /Lumetra/~LumetraSlides; XDG_CACHE_HOME stays set after this
// test.
void TestStartup::workFolderBaseFollowsCacheHome()
{
    QTemporaryDir tmp;
    qputenv("XDG_CACHE_HOME", tmp.path().toUtf8());
    QCOMPARE(workFolderBase(), tmp.path() + "/Lumetra/~LumetraSlides");
}

// Only the exact message I/O error 21 is replaced; a longer number such as 210, extra characters
// such as a trailing dot, or any other message is shown as it is.
void TestStartup::exceptionText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("21") << "I/O error 21"
                        << "Drive not ready.  Be sure disk or media is inserted into drive.";
    QTest::newRow("210 unchanged") << "I/O error 210" << "I/O error 210";
    QTest::newRow("21 with more") << "I/O error 21." << "I/O error 21.";
    QTest::newRow("other") << "Out of memory" << "Out of memory";
}

void TestStartup::exceptionText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(appExceptionText(message), shown);
}

void TestStartup::programFolderFallsBack()
{
    QTemporaryDir tmp;
    // A writable folder is returned as given, without the trailing slash.
    QCOMPARE(programFolder(tmp.path() + "/"), tmp.path());
    // Test mode points AppDataLocation at a test location instead of the user's real data folder.
    QStandardPaths::setTestModeEnabled(true);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // A folder the user may not write to (root may write anywhere, so the
    // test says which folder is read-only instead of relying on the mode).
    const QString ro = tmp.path() + "/ro";
    QVERIFY(QDir().mkdir(ro));
    // The injected check calls any path ending in /ro not writable, so programFolder falls back to
    // the cleaned AppDataLocation path and creates that folder.
    const QString chosen = programFolder(ro, [](const QString &f) { return !f.endsWith("/ro"); });
    QCOMPARE(chosen, QDir::cleanPath(data));
    QVERIFY(QFileInfo(chosen).isDir());
    // A folder that does not exist counts as not writable.
    QVERIFY(!folderWritable(tmp.path() + "/missing"));
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
