// SPDX-License-Identifier: GPL-3.0-or-later
#include "showfile/spacecheck.h"
#include "testsupport.h"

#include <QDir>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;

namespace {

// Free space as the test says, on a volume whose root is "/vol".
struct FakeVolume {
    // A negative value makes the fake report an empty root, which the tests use for a volume that
    // cannot be read.
    qint64 bytesFree = 0;
    // Every folder the code under test asked about, in order.
    QStringList asked;
    FakeVolume()
    {
        // Installs the fake as the free-space source, so the checks query it instead of the real
        // volume while this object lives.
        setFreeSpaceSource([this](const QString &folder) {
            asked.append(folder);
            return VolumeSpace{bytesFree < 0 ? QString() : QStringLiteral("/vol"), bytesFree};
        });
    }
    // The lambda captures this, so the source is reset here; otherwise later calls would reach a
    // destroyed object.
    ~FakeVolume() { setFreeSpaceSource({}); }
};

} // namespace

// Tests saveSpaceNeed, CheckSaveSpace, CheckWorkSpace and volumeSpace, mostly through FakeVolume
// so free space is exact to the byte.
class TestSpaceCheck : public QObject {
    Q_OBJECT
private slots:
    // Ten slides of 100000 bytes and two tracks of 20000 bytes.
    void saveNeed_data()
    {
        // The fake volume's free space is the computed need plus this delta.
        QTest::addColumn<qint64>("freeDelta"); // free space minus the need
        QTest::addColumn<bool>("existingTarget");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("warning");
        QTest::newRow("exactly enough") << qint64(0) << false << true << QString();
        // Short by one byte fails, with a warning naming the volume root the fake reports.
        QTest::newRow("one byte short") << qint64(-1) << false << false << "Insufficient space on drive: /vol";
        QTest::newRow("plenty") << qint64(1) << false << true << QString();
        // The old show stays until the new one is complete, so its size is
        // not taken off the need.
        QTest::newRow("over a show, exactly enough") << qint64(0) << true << true << QString();
        QTest::newRow("over a show, one byte short") << qint64(-1) << true << false
                                                     << "Insufficient space on drive: /vol";
    }
    void saveNeed()
    {
        QFETCH(qint64, freeDelta);
        QFETCH(bool, existingTarget);
        QFETCH(bool, ok);
        QFETCH(QString, warning);
        QTemporaryDir tmp;
        QStringList paths;
        for (int i = 0; i < 10; ++i) {
            paths.append(tmp.filePath(QStringLiteral("s%1.jpg").arg(i)));
            QVERIFY(test::writeFile(paths.last(), QByteArray(100000, 'j')));
        }
        for (int i = 0; i < 2; ++i) {
            paths.append(tmp.filePath(QStringLiteral("t%1.mid").arg(i)));
            QVERIFY(test::writeFile(paths.last(), QByteArray(20000, 'm')));
        }
        // 1044172 = 10 × 100000 + 2 × 20000 + 12 × 344 + 44: each file adds its size plus 344, and
        // the whole list adds 44 once.
        QCOMPARE(saveSpaceNeed(paths), qint64(1044172));
        const QString target = tmp.filePath("shows/trip.cjf");
        QDir().mkpath(tmp.filePath("shows"));
        // An old show as large as the whole need is present, yet the expected result is the same
        // as without it.
        if (existingTarget)
            QVERIFY(test::writeFile(target, QByteArray(1044172, 'c')));
        test::ScriptedPrompter prompter;
        FakeVolume vol;
        vol.bytesFree = 1044172 + freeDelta;
        QCOMPARE(CheckSaveSpace(prompter, paths, target), ok);
        // The free space asked for is that of the target's folder, not of the target file.
        QCOMPARE(vol.asked, QStringList{tmp.filePath("shows")});
        QCOMPARE(prompter.texts(), warning.isEmpty() ? QStringList{} : QStringList{warning});
        // Any warning box is of the Warning kind with only an Ok button.
        for (const auto &b : prompter.boxes) {
            QCOMPARE(b.kind, Prompter::Kind::Warning);
            QCOMPARE(b.buttons, Prompter::Buttons::Ok);
        }
    }

    // Every file that will be written counts once; missing ones count nothing.
    void needCountsEachFileOnce_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<qint64>("need");
        // The missing file adds no size, yet the expected need still holds two 344s: 10 + 688 + 44
        // = 742.
        QTest::newRow("deleted file") << QStringList{"a.jpg", "-gone.jpg"} << qint64(10 + 2 * 344 + 44);
        // A name ending in two extensions is counted once: 10 + 344 + 44 = 398.
        QTest::newRow("a.jpg.mid once") << QStringList{"a.jpg.mid"} << qint64(10 + 344 + 44);
        // An upper-case extension is counted like a lower-case one, 398 again.
        QTest::newRow("Photo.JPEG counts") << QStringList{"Photo.JPEG"} << qint64(10 + 344 + 44);
        // With no files the need is the fixed 44 alone.
        QTest::newRow("empty list") << QStringList{} << qint64(44);
    }
    void needCountsEachFileOnce()
    {
        QFETCH(QStringList, names);
        QFETCH(qint64, need);
        QTemporaryDir tmp;
        QStringList paths;
        for (const QString &n : names) {
            paths.append(tmp.filePath(n.startsWith('-') ? n.mid(1) : n));
            if (!n.startsWith('-'))
                QVERIFY(test::writeFile(paths.last(), QByteArray(10, 'x')));
        }
        QCOMPARE(saveSpaceNeed(paths), need);
    }

    void saveTargetUnreachable_data()
    {
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<QString>("warning"); // %1: the temporary folder
        // With an unreadable volume both rows give the same warning, naming the target's folder
        // rather than a root.
        QTest::newRow("volume not ready") << true << "Unable to access drive: %1/shows";
        QTest::newRow("folder missing") << false << "Unable to access drive: %1/shows";
    }
    void saveTargetUnreachable()
    {
        QFETCH(bool, folderExists);
        QFETCH(QString, warning);
        QTemporaryDir tmp;
        if (folderExists)
            QDir().mkpath(tmp.filePath("shows"));
        test::ScriptedPrompter prompter;
        FakeVolume vol;
        vol.bytesFree = -1;
        // No files are passed, so the failure comes only from the unreadable volume.
        QVERIFY(!CheckSaveSpace(prompter, {}, tmp.filePath("shows/x.cjf")));
        QCOMPARE(prompter.texts(), QStringList{warning.arg(tmp.path())});
        QCOMPARE(prompter.boxes.first().kind, Prompter::Kind::Warning);
    }

    void workSpace_data()
    {
        QTest::addColumn<qint64>("bytesFree"); // the source is 5000 bytes
        QTest::addColumn<bool>("ok");
        // Free space equal to the source's 5000 bytes is enough, so the working need here is the
        // source size alone.
        QTest::newRow("exactly enough") << qint64(5000) << true;
        QTest::newRow("one byte short") << qint64(4999) << false;
        // The fake's empty root with negative free space fails like a shortage, with the same
        // message.
        QTest::newRow("unknown") << qint64(-1) << false;
    }
    void workSpace()
    {
        QFETCH(qint64, bytesFree);
        QFETCH(bool, ok);
        QTemporaryDir tmp;
        QVERIFY(test::writeFile(tmp.filePath("show.cjf"), QByteArray(5000, 'c')));
        test::ScriptedPrompter prompter;
        FakeVolume vol;
        vol.bytesFree = bytesFree;
        const QString parent = tmp.filePath("cache/Lumetra");
        QCOMPARE(CheckWorkSpace(prompter, tmp.filePath("show.cjf"), parent), ok);
        // The folder asked about is the given parent as passed, even though it does not exist.
        QCOMPARE(vol.asked, QStringList{parent});
        QCOMPARE(prompter.texts(),
                 ok ? QStringList{}
                    : QStringList{"Cannot open file due to insufficient working space on drive: " + parent});
    }

    void workSpaceMissingSourceIsSilent()
    {
        QTemporaryDir tmp;
        test::ScriptedPrompter prompter;
        FakeVolume vol;
        // Ample free space, so the false result can only come from the missing source.
        vol.bytesFree = 1 << 30;
        // A missing source returns false without showing any box.
        QVERIFY(!CheckWorkSpace(prompter, tmp.filePath("none.cjf"), tmp.path()));
        QVERIFY(prompter.boxes.isEmpty());
    }

    // The real source: the volume of a real folder.
    void realVolume()
    {
        QTemporaryDir tmp;
        // No FakeVolume is made here, so volumeSpace reads the real file system.
        const VolumeSpace v = volumeSpace(tmp.path());
        // The root is the mount point the system names; where the mount table
        // names none (a chroot, some containers), the file system's root.
        const QStorageInfo mounted(tmp.path());
        if (mounted.isValid() && !mounted.rootPath().isEmpty())
            QCOMPARE(v.root, mounted.rootPath());
        else
            QCOMPARE(v.root, QStringLiteral("/"));
        // The reported root is a prefix of the folder asked about.
        QVERIFY(tmp.path().startsWith(v.root));
        QVERIFY(v.bytesFree > 0);
        // A folder not made yet is on its nearest existing parent's volume.
        const VolumeSpace missing = volumeSpace(tmp.filePath("no/such/folder"));
        // A folder that does not exist yet reports the same volume as the existing folder above
        // it.
        QCOMPARE(missing.root, v.root);
        QVERIFY(missing.bytesFree > 0);
        test::ScriptedPrompter prompter;
        QVERIFY(test::writeFile(tmp.filePath("a.jpg"), "x"));
        // A one-byte file on the real volume passes the save check and shows nothing.
        QVERIFY(CheckSaveSpace(prompter, {tmp.filePath("a.jpg")}, tmp.filePath("s.cjf")));
        QVERIFY(prompter.boxes.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSpaceCheck)
#include "tst_spacecheck.moc"
