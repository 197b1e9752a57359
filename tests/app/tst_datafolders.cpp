// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/datafolders.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;
using lumetra::test::readFile;
using lumetra::test::writeFile;

// Tests locateDataFolders, seedTrackLibrary, seedUserTracks and tracksNotCopiedText. Each test
// works inside its own QTemporaryDir, which is deleted when the test ends.
class TestDataFolders : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void buildTreeKeepsEverythingBesideTheExecutable();
    void installedCopyReadsShareAndWritesPerUser_data();
    void installedCopyReadsShareAndWritesPerUser();
    void programFolderOptionTakesTheUsersFiles_data();
    void programFolderOptionTakesTheUsersFiles();
    void seedsOnceAndNeverBringsBackDeletedTracks();
    void seedsTracksOnly();
    void laterShippedTracksStillArrive();
    void keepsTheUsersOwnFileOfTheSameName();
    void copiesOfReadOnlyTracksBelongToTheUser();
    void failedCopyIsTriedAgain();
    void unwritableMarkerIsReported();
    void portableCopyIsNotSeeded();
    void seedUserTracksUsesTheCopysFolders();
    void tracksNotCopiedAreNamed_data();
    void tracksNotCopiedAreNamed();
};

void TestDataFolders::initTestCase()
{
    // The per-user folder goes to the test location, never the real home.
    QStandardPaths::setTestModeEnabled(true);
}

// With no share/lumetra folder beside it, the folder is a build tree, and both the data and the
// user's files stay in the executable's folder.
void TestDataFolders::buildTreeKeepsEverythingBesideTheExecutable()
{
    QTemporaryDir tmp;
    const QString exe = tmp.path() + "/build";
    QVERIFY(QDir().mkpath(exe));
    const DataFolders f = locateDataFolders(exe);
    QVERIFY(!f.installed);
    QCOMPARE(f.data, exe);
    QCOMPARE(f.user, exe);
}

// The executable's folder is tried with and without a trailing slash; both must find the same
// prefix.
void TestDataFolders::installedCopyReadsShareAndWritesPerUser_data()
{
    QTest::addColumn<QString>("exeSuffix");
    QTest::newRow("bin") << "/bin";
    QTest::newRow("bin/") << "/bin/";
}

void TestDataFolders::installedCopyReadsShareAndWritesPerUser()
{
    QFETCH(QString, exeSuffix);
    QTemporaryDir tmp;
    const QString prefix = tmp.path() + "/usr";
    QVERIFY(QDir().mkpath(prefix + "/bin"));
    QVERIFY(QDir().mkpath(prefix + "/share/lumetra"));
    // The bin folder is writable here, as it is for root or a prefix in the
    // home folder: the user's files still go to the per-user folder.
    QVERIFY(QFileInfo(prefix + "/bin").isWritable());
    // A share/lumetra folder one level above bin marks an installed copy.
    const DataFolders f = locateDataFolders(prefix + exeSuffix);
    QVERIFY(f.installed);
    QCOMPARE(f.data, prefix + "/share/lumetra");
    // Test mode puts the per-user folder under the test location, so it lies outside tmp.
    QCOMPARE(f.user, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QVERIFY(!f.user.startsWith(tmp.path()));
    // locateDataFolders must have created the per-user folder.
    QVERIFY(QFileInfo(f.user).isDir());
}

void TestDataFolders::programFolderOptionTakesTheUsersFiles_data()
{
    QTest::addColumn<bool>("installed");
    QTest::newRow("build tree") << false;
    QTest::newRow("installed") << true;
}

// The option's trailing slash must be dropped from f.user. The data folder is not affected by the
// option.
void TestDataFolders::programFolderOptionTakesTheUsersFiles()
{
    QFETCH(bool, installed);
    QTemporaryDir tmp;
    const QString exe = tmp.path() + "/usr/bin";
    QVERIFY(QDir().mkpath(exe));
    if (installed)
        QVERIFY(QDir().mkpath(tmp.path() + "/usr/share/lumetra"));
    const QString mine = tmp.path() + "/mine";
    QVERIFY(QDir().mkpath(mine));
    const DataFolders f = locateDataFolders(exe, mine + "/");
    QCOMPARE(f.installed, installed);
    QCOMPARE(f.user, mine);
    QCOMPARE(f.data, installed ? tmp.path() + "/usr/share/lumetra" : exe);
}

namespace {

// A shipped library of the given track names, each holding its own name.
bool makeLibrary(const QString &folder, const QStringList &names)
{
    for (const QString &n : names) {
        // Each file starts with the MIDI header tag and then its own name, so a copy shows which
        // shipped file it came from.
        if (!writeFile(folder + "/" + n, ("MThd " + n).toUtf8()))
            return false;
    }
    return true;
}

// The order of a report's names is not fixed, so they are sorted before comparing. filesIn sorts
// by name.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

// The first run copies every track and writes the marker. After that, a deleted track is never
// copied back.
void TestDataFolders::seedsOnceAndNeverBringsBackDeletedTracks()
{
    QTemporaryDir tmp;
    const QString shipped = tmp.path() + "/share/AudioTracks";
    const QString mine = tmp.path() + "/home/AudioTracks";
    const QString marker = tmp.path() + "/home/seeded-tracks";
    QVERIFY(makeLibrary(shipped, {"Waltz.mid", "March.mid", "Blues.mid"}));

    SeedReport r = seedTrackLibrary(shipped, mine, marker);
    QCOMPARE(sorted(r.copied), QStringList({"Blues.mid", "March.mid", "Waltz.mid"}));
    QVERIFY(r.failed.isEmpty());
    QVERIFY(r.recorded);
    QCOMPARE(filesIn(mine), QStringList({"Blues.mid", "March.mid", "Waltz.mid"}));
    QCOMPARE(readFile(mine + "/March.mid"), QByteArray("MThd March.mid"));

    QVERIFY(QFile::remove(mine + "/March.mid"));
    r = seedTrackLibrary(shipped, mine, marker);
    QVERIFY(r.copied.isEmpty());
    // Only the deleted March.mid is missing; the other two remain.
    QCOMPARE(filesIn(mine), QStringList({"Blues.mid", "Waltz.mid"}));

    // Even an emptied library is not filled again.
    QVERIFY(QDir(mine).removeRecursively());
    r = seedTrackLibrary(shipped, mine, marker);
    QVERIFY(r.copied.isEmpty());
    QVERIFY(filesIn(mine).isEmpty());
}

// Only MIDI files (any letter case) are tracks; nothing else of the shipped
// folder reaches the user's library.
void TestDataFolders::seedsTracksOnly()
{
    QTemporaryDir tmp;
    const QString shipped = tmp.path() + "/share/AudioTracks";
    const QString mine = tmp.path() + "/home/AudioTracks";
    QVERIFY(makeLibrary(shipped, {"Minuet.mid", "LOUD.MID", "readme.txt"}));
    // A folder with a track's name is not a file, so it is skipped.
    QVERIFY(QDir().mkpath(shipped + "/folder.mid"));
    const SeedReport r = seedTrackLibrary(shipped, mine, tmp.path() + "/home/seeded-tracks");
    QCOMPARE(sorted(r.copied), QStringList({"LOUD.MID", "Minuet.mid"}));
    QVERIFY(r.failed.isEmpty());
    QCOMPARE(filesIn(mine), QStringList({"LOUD.MID", "Minuet.mid"}));
}

// The marker lists the names already seeded, so a name shipped later is still copied, while the
// deleted Waltz.mid stays away.
void TestDataFolders::laterShippedTracksStillArrive()
{
    QTemporaryDir tmp;
    const QString shipped = tmp.path() + "/share/AudioTracks";
    const QString mine = tmp.path() + "/home/AudioTracks";
    const QString marker = tmp.path() + "/home/seeded-tracks";
    QVERIFY(makeLibrary(shipped, {"Waltz.mid"}));
    QCOMPARE(seedTrackLibrary(shipped, mine, marker).copied, QStringList({"Waltz.mid"}));
    QVERIFY(QFile::remove(mine + "/Waltz.mid"));

    // Tango.mid is added beside Waltz.mid in the shipped folder.
    QVERIFY(makeLibrary(shipped, {"Tango.mid"})); // a new version ships one more
    const SeedReport r = seedTrackLibrary(shipped, mine, marker);
    QCOMPARE(r.copied, QStringList({"Tango.mid"}));
    QCOMPARE(filesIn(mine), QStringList({"Tango.mid"}));
}

// A user's file with a shipped name is not overwritten and is not reported as copied. Its name is
// still recorded, so deleting it brings no shipped file back.
void TestDataFolders::keepsTheUsersOwnFileOfTheSameName()
{
    QTemporaryDir tmp;
    const QString shipped = tmp.path() + "/share/AudioTracks";
    const QString mine = tmp.path() + "/home/AudioTracks";
    const QString marker = tmp.path() + "/home/seeded-tracks";
    QVERIFY(makeLibrary(shipped, {"Waltz.mid", "March.mid"}));
    QVERIFY(writeFile(mine + "/Waltz.mid", "my own waltz"));

    const SeedReport r = seedTrackLibrary(shipped, mine, marker);
    QCOMPARE(r.copied, QStringList({"March.mid"}));
    QCOMPARE(readFile(mine + "/Waltz.mid"), QByteArray("my own waltz"));
    // Handled all the same: deleting the user's file brings no shipped one.
    QVERIFY(QFile::remove(mine + "/Waltz.mid"));
    QVERIFY(seedTrackLibrary(shipped, mine, marker).copied.isEmpty());
    QVERIFY(!QFileInfo::exists(mine + "/Waltz.mid"));
}

// The shipped track is read-only, but the user's copy must be writable by its owner.
void TestDataFolders::copiesOfReadOnlyTracksBelongToTheUser()
{
    QTemporaryDir tmp;
    const QString shipped = tmp.path() + "/share/AudioTracks";
    const QString mine = tmp.path() + "/home/AudioTracks";
    QVERIFY(makeLibrary(shipped, {"Waltz.mid"}));
    QVERIFY(QFile::setPermissions(shipped + "/Waltz.mid", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QCOMPARE(seedTrackLibrary(shipped, mine, tmp.path() + "/home/seeded-tracks").copied,
             QStringList({"Waltz.mid"}));
    QVERIFY(QFile::permissions(mine + "/Waltz.mid") & QFile::WriteOwner);
}

// A plain file stands where the library folder belongs, so the copy fails. The failed name is not
// recorded, and once the file is removed the next run copies it.
void TestDataFolders::failedCopyIsTriedAgain()
{
    QTemporaryDir tmp;
    const QString shipped = tmp.path() + "/share/AudioTracks";
    const QString mine = tmp.path() + "/home/AudioTracks";
    const QString marker = tmp.path() + "/home/seeded-tracks";
    QVERIFY(makeLibrary(shipped, {"Waltz.mid"}));
    QVERIFY(writeFile(mine, "a file where the library folder belongs"));

    SeedReport r = seedTrackLibrary(shipped, mine, marker);
    QVERIFY(r.copied.isEmpty());
    QCOMPARE(r.failed, QStringList({"Waltz.mid"}));

    QVERIFY(QFile::remove(mine));
    r = seedTrackLibrary(shipped, mine, marker);
    QCOMPARE(r.copied, QStringList({"Waltz.mid"}));
    QVERIFY(r.failed.isEmpty());
}

// The copy itself still succeeds; only recorded reports the marker failure.
void TestDataFolders::unwritableMarkerIsReported()
{
    QTemporaryDir tmp;
    const QString shipped = tmp.path() + "/share/AudioTracks";
    const QString mine = tmp.path() + "/home/AudioTracks";
    QVERIFY(makeLibrary(shipped, {"Waltz.mid"}));
    // The marker's folder is missing: the list cannot be written.
    const SeedReport r = seedTrackLibrary(shipped, mine, tmp.path() + "/gone/seeded-tracks");
    QCOMPARE(r.copied, QStringList({"Waltz.mid"}));
    QVERIFY(!r.recorded);
}

// The shipped and user folders are the same folder, written differently with "/./". Nothing is
// copied, nothing fails, and no marker is written.
void TestDataFolders::portableCopyIsNotSeeded()
{
    QTemporaryDir tmp;
    const QString tracks = tmp.path() + "/AudioTracks";
    QVERIFY(makeLibrary(tracks, {"Waltz.mid"}));
    const SeedReport r = seedTrackLibrary(tracks, tmp.path() + "/./AudioTracks", tmp.path() + "/seeded-tracks");
    QVERIFY(r.copied.isEmpty());
    QVERIFY(r.failed.isEmpty());
    QVERIFY(!QFileInfo::exists(tmp.path() + "/seeded-tracks"));
}

// seedUserTracks uses AudioTracks under the data and user folders and keeps its marker at
// user/seeded-tracks. The marker holds one name per line, each ending in a newline.
void TestDataFolders::seedUserTracksUsesTheCopysFolders()
{
    QTemporaryDir tmp;
    DataFolders f;
    f.data = tmp.path() + "/share/lumetra";
    f.user = tmp.path() + "/home/Lumetra";
    f.installed = true;
    QVERIFY(makeLibrary(f.data + "/AudioTracks", {"Waltz.mid"}));
    QCOMPARE(seedUserTracks(f).copied, QStringList({"Waltz.mid"}));
    QVERIFY(QFileInfo(f.user + "/AudioTracks/Waltz.mid").isFile());
    QCOMPARE(readFile(f.user + "/seeded-tracks"), QByteArray("Waltz.mid\n"));
}

// The window's warning names the library folder and the tracks, the first
// eight of a long list and how many more.
void TestDataFolders::tracksNotCopiedAreNamed_data()
{
    // A list of up to eight names is named in full; at 11 the first eight are named, followed by
    // "and 3 more".
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("list");
    QTest::newRow("one") << 1 << "t1.mid";
    QTest::newRow("eight") << 8 << "t1.mid, t2.mid, t3.mid, t4.mid, t5.mid, t6.mid, t7.mid, t8.mid";
    QTest::newRow("eleven") << 11 << "t1.mid, t2.mid, t3.mid, t4.mid, t5.mid, t6.mid, t7.mid, t8.mid and 3 more";
}

void TestDataFolders::tracksNotCopiedAreNamed()
{
    QFETCH(int, count);
    QFETCH(QString, list);
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("t%1.mid").arg(i);
    // The library folder is quoted as given, followed by the list and the closing retry line.
    QCOMPARE(tracksNotCopiedText("/opt/lumetra/AudioTracks", names),
             "The music tracks that come with Lumetra cannot be copied into your track library, "
             "/opt/lumetra/AudioTracks: it cannot be written.\nNot copied: " + list
                 + "\nLumetra tries again at its next start.");
}

// Runs the tests under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestDataFolders)
#include "tst_datafolders.moc"
