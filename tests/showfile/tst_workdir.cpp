// SPDX-License-Identifier: GPL-3.0-or-later
#include "showfile/workfolder.h"
#include "showfile/workfolderfiles.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

using namespace lumetra;

namespace {

// The child's part of lockedFolderOfARunningCopyStays: a run that takes a
// working folder, puts a slide in it, says where, and then waits until it is
// killed.
int holdWorkFolder(const char *base)
{
    WorkFolder folder(QString::fromLocal8Bit(base));
    recordUnpacked(folder.path(), QStringLiteral("slide.jpg"));
    if (!test::writeFile(folder.path() + QStringLiteral("/slide.jpg"), "held"))
        return 1;
    std::printf("%s\n", QFile::encodeName(folder.path()).constData());
    std::fflush(stdout);
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    return 0;
}

constexpr const char *HoldVariable = "LUMETRA_TEST_HOLD_WORK_FOLDER";

} // namespace

class TestWorkDir : public QObject {
    Q_OBJECT
private slots:
    void createsMissingFolderOneLevel()
    {
        QTemporaryDir tmp;
        const QString work = tmp.filePath(QStringLiteral("~LumetraSlides1"));
        ClearWorkDir(work);
        QVERIFY(QFileInfo(work).isDir());
        const QString deep = tmp.filePath(QStringLiteral("a/b"));
        ClearWorkDir(deep); // the parent is missing: nothing is created
        QVERIFY(!QFileInfo(tmp.filePath(QStringLiteral("a"))).exists());
    }

    // Making a working folder removes the folders that ended runs left
    // behind, and nothing else: other names, links (and what they lead to),
    // plain files. In such a folder only what its run unpacked goes (the
    // files its list names); a folder that holds anything else stays, with
    // what it holds: a show saved there, a sub-folder, the files of a run
    // that kept no list.
    void staleFoldersOfEndedRunsGo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("foreign"); // an entry the run did not unpack, or ""
        QTest::addColumn<bool>("gone");
        QTest::newRow("folder of an ended run") << "~LumetraSlides3" << "folder" << "" << true;
        QTest::newRow("the number this run takes") << "~LumetraSlides1" << "folder" << "" << true;
        QTest::newRow("folder holding a link out") << "~LumetraSlides4" << "folder holding a link" << "" << true;
        QTest::newRow("a show saved in it") << "~LumetraSlides3" << "folder" << "mine.cjf" << false;
        QTest::newRow("a picture put there") << "~LumetraSlides3" << "folder" << "mine.jpg" << false;
        QTest::newRow("a sub-folder") << "~LumetraSlides3" << "folder" << "sub/" << false;
        QTest::newRow("a run that kept no list") << "~LumetraSlides3" << "folder without a list" << "" << false;
        QTest::newRow("no number") << "~LumetraSlides" << "folder" << "" << false;
        QTest::newRow("not a number") << "~LumetraSlides2x" << "folder" << "" << false;
        QTest::newRow("another name") << "Slides5" << "folder" << "" << false;
        QTest::newRow("a file of that name") << "~LumetraSlides6" << "file" << "" << false;
        QTest::newRow("a link of that name") << "~LumetraSlides7" << "link" << "" << false;
    }
    void staleFoldersOfEndedRunsGo()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, foreign);
        QFETCH(bool, gone);
        QTemporaryDir tmp;
        const QString parent = tmp.filePath("cache/Lumetra");
        const QString outside = tmp.filePath("outside");
        QVERIFY(test::writeFile(outside + "/precious.jpg", "keep"));
        const QString entry = parent + "/" + name;
        const bool numbered = name.startsWith("~LumetraSlides") && name != "~LumetraSlides" && !name.endsWith('x');
        if (kind == "file") {
            QVERIFY(test::writeFile(entry, "a file"));
        } else if (kind == "link") {
            QVERIFY(QDir().mkpath(parent));
            QVERIFY(QFile::link(outside, entry));
        } else {
            // What a run unpacked, each entered in the list first.
            QVERIFY(QDir().mkpath(entry));
            for (const char *unpacked : {"slide.jpg", "track.mid", "odd.cjf"}) {
                if (kind != "folder without a list")
                    recordUnpacked(entry, unpacked);
                QVERIFY(test::writeFile(entry + "/" + unpacked, "x"));
            }
            QFile::setPermissions(entry + "/slide.jpg", QFile::ReadOwner);
            if (kind == "folder holding a link") {
                recordUnpacked(entry, "out");
                QVERIFY(QFile::link(outside, entry + "/out"));
            }
            if (foreign.endsWith('/'))
                QVERIFY(test::writeFile(entry + "/" + foreign + "inner.jpg", "theirs"));
            else if (!foreign.isEmpty())
                QVERIFY(test::writeFile(entry + "/" + foreign, "theirs"));
        }

        const WorkFolder work(parent + "/~LumetraSlides");
        QVERIFY(QFileInfo(work.path()).isDir());
        QCOMPARE(QFileInfo(entry).isSymLink() || QFileInfo::exists(entry), !gone || work.path() == entry);
        if (work.path() == entry) // taken anew, empty
            QVERIFY(QDir(entry).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        if (kind == "link")
            QVERIFY(QFileInfo(entry).isSymLink());
        QCOMPARE(test::readFile(outside + "/precious.jpg"), QByteArray("keep"));
        if (!foreign.isEmpty()) {
            // The folder stays with what the run did not unpack, and loses
            // what it did.
            QCOMPARE(test::readFile(entry + "/" + (foreign.endsWith('/') ? foreign + "inner.jpg" : foreign)),
                     QByteArray("theirs"));
            QVERIFY(!QFileInfo::exists(entry + "/slide.jpg"));
            QVERIFY(!QFileInfo::exists(entry + "/odd.cjf"));
        } else if (kind == "folder without a list" || (kind == "folder" && !numbered)) {
            QCOMPARE(test::readFile(entry + "/track.mid"), QByteArray("x"));
        }
    }

    // A cache folder moved elsewhere and linked back is cleaned through the
    // link only where it leads to a folder of the user's own; and there, as
    // anywhere, only the stale working folders go.
    void staleFoldersThroughALink_data()
    {
        QTest::addColumn<QString>("parent"); // what ~/.cache/Lumetra is
        QTest::addColumn<bool>("gone");
        QTest::newRow("a folder of the user's") << "own folder" << true;
        QTest::newRow("a link to a folder of the user's") << "link to own" << true;
        QTest::newRow("a link to a link to a folder of the user's") << "link to link to own" << true;
        QTest::newRow("a link to a folder of another user") << "link to another's" << false;
        QTest::newRow("a folder of another user") << "another's folder" << false;
    }
    void staleFoldersThroughALink()
    {
        QFETCH(QString, parent);
        QFETCH(bool, gone);
        const bool another = parent.contains("another's");
        if (another && ::geteuid() != 0)
            QSKIP("giving a folder to another user needs root");
        QTemporaryDir tmp;
        const QString cache = tmp.filePath("cache/Lumetra");
        const QString target = parent.startsWith("link") ? tmp.filePath("elsewhere/Lumetra") : cache;
        const QString stale = target + "/~LumetraSlides3";
        QVERIFY(QDir().mkpath(stale));
        recordUnpacked(stale, QStringLiteral("slide.jpg"));
        QVERIFY(test::writeFile(stale + "/slide.jpg", "x"));
        QVERIFY(test::writeFile(target + "/Slides5/keep.jpg", "keep"));
        QVERIFY(test::writeFile(target + "/~LumetraSlides4.txt", "keep"));
        QVERIFY(QDir().mkpath(tmp.filePath("cache")));
        if (parent == "link to own" || parent == "link to another's") {
            QVERIFY(QFile::link(target, cache));
        } else if (parent == "link to link to own") {
            QVERIFY(QFile::link(target, tmp.filePath("elsewhere/via")));
            QVERIFY(QFile::link(tmp.filePath("elsewhere/via"), cache));
        }
        if (another) {
            // A folder another user owns (nobody), which this one may still
            // write as root does.
            QCOMPARE(::chown(QFile::encodeName(target).constData(), 65534, 65534), 0);
        }
        QCOMPARE(removeStaleWorkFolders(cache + "/~LumetraSlides"), gone ? 1 : 0);
        QCOMPARE(QFileInfo::exists(stale + "/slide.jpg"), !gone);
        QCOMPARE(test::readFile(target + "/Slides5/keep.jpg"), QByteArray("keep"));
        QCOMPARE(test::readFile(target + "/~LumetraSlides4.txt"), QByteArray("keep"));
        if (parent.startsWith("link"))
            QVERIFY(QFileInfo(cache).isSymLink());
    }

    // A running copy's folder stays however many copies start; once that
    // copy is killed (no chance to clean up), the next start removes it.
    void lockedFolderOfARunningCopyStays()
    {
        QTemporaryDir tmp;
        const QString base = tmp.filePath("cache/Lumetra/~LumetraSlides");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(HoldVariable, base);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(30000));
        const QString held = QString::fromLocal8Bit(child.readLine()).trimmed();
        QCOMPARE(held, base + "1");
        QCOMPARE(test::readFile(held + "/slide.jpg"), QByteArray("held"));

        {
            const WorkFolder second(base);
            QCOMPARE(second.path(), base + "2");
            QCOMPARE(test::readFile(held + "/slide.jpg"), QByteArray("held"));
        }
        QVERIFY(!QFileInfo::exists(base + "2")); // removed when it ended

        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY(QFileInfo::exists(held + "/slide.jpg")); // left behind by the kill

        const WorkFolder next(base);
        QCOMPARE(next.path(), base + "1"); // the stale one went and its number is free
        QVERIFY(!QFileInfo::exists(held + "/slide.jpg"));
    }

    // A cache folder that cannot be written is named, with the cause, once
    // the working folder cannot be made there.
    void unwritableCacheIsNamed_data()
    {
        QTest::addColumn<QString>("cacheKind"); // "under a file", "read-only"
        QTest::addColumn<QString>("cause");
        QTest::newRow("cache under a plain file") << "under a file" << QString::fromLocal8Bit(std::strerror(ENOTDIR));
        QTest::newRow("read-only cache") << "read-only" << QString::fromLocal8Bit(std::strerror(EACCES));
    }
    void unwritableCacheIsNamed()
    {
        QFETCH(QString, cacheKind);
        QFETCH(QString, cause);
        QTemporaryDir tmp;
        QString cache = tmp.filePath("cache");
        if (cacheKind == "under a file") {
            QVERIFY(test::writeFile(tmp.filePath("plain"), "x"));
            cache = tmp.filePath("plain/cache");
        } else {
            if (::geteuid() == 0)
                QSKIP("root writes into read-only folders");
            QVERIFY(QDir().mkpath(cache));
            QFile::setPermissions(cache, QFile::ReadOwner | QFile::ExeOwner);
        }
        const WorkFolder work(cache + "/Lumetra/~LumetraSlides");
        QCOMPARE(work.problem(), work.path() + ": " + cause);
        QVERIFY(work.path().startsWith(cache + "/Lumetra/~LumetraSlides"));
        QCOMPARE(workFolderProblem(work.path()), work.problem());
        QFile::setPermissions(cache, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A folder that can be written has no problem.
        const WorkFolder fine(tmp.filePath("good/Lumetra/~LumetraSlides"));
        QVERIFY(fine.problem().isEmpty());
        QVERIFY(workFolderProblem(fine.path()).isEmpty());
    }

    // The cache folder as the system names it, joined properly: without a
    // home folder it is "/.cache", never "//.cache".
    void baseIsAProperPath_data()
    {
        QTest::addColumn<QByteArray>("home"); // "-": unset
        QTest::addColumn<QByteArray>("cacheHome");
        QTest::addColumn<QString>("base");
        QTest::newRow("no home, no cache setting") << QByteArray("-") << QByteArray("-")
                                                   << "/.cache/Lumetra/~LumetraSlides";
        QTest::newRow("home of /") << QByteArray("/") << QByteArray("-") << "/.cache/Lumetra/~LumetraSlides";
        QTest::newRow("cache setting with a slash at its end")
            << QByteArray("/home/x") << QByteArray("/var/cache/x/") << "/var/cache/x/Lumetra/~LumetraSlides";
        QTest::newRow("plain home") << QByteArray("/home/x") << QByteArray("-")
                                    << "/home/x/.cache/Lumetra/~LumetraSlides";
    }
    void baseIsAProperPath()
    {
        QFETCH(QByteArray, home);
        QFETCH(QByteArray, cacheHome);
        QFETCH(QString, base);
        const QByteArray oldHome = qgetenv("HOME"), oldCache = qgetenv("XDG_CACHE_HOME");
        const bool hadHome = qEnvironmentVariableIsSet("HOME"), hadCache = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
        const auto set = [](const char *name, const QByteArray &v) {
            if (v == "-")
                qunsetenv(name);
            else
                qputenv(name, v);
        };
        set("HOME", home);
        set("XDG_CACHE_HOME", cacheHome);
        const QString got = workFolderBase();
        set("HOME", hadHome ? oldHome : QByteArray("-"));
        set("XDG_CACHE_HOME", hadCache ? oldCache : QByteArray("-"));
        QCOMPARE(got, base);
    }

    // A working folder that could not be made is not removed at the end,
    // so nothing is said then: the start said it.
    void folderNeverMadeEndsQuietly()
    {
        QTemporaryDir tmp;
        QVERIFY(test::writeFile(tmp.filePath("plain"), "x"));
        WorkFolder work(tmp.filePath("plain/cache/Lumetra/~LumetraSlides"));
        QVERIFY(!work.problem().isEmpty());
        QCOMPARE(work.remove(), 0);
    }

    void keepsOnlyCjfFilesAndFolders()
    {
        QTemporaryDir tmp;
        const QString w = tmp.path();
        QVERIFY(test::writeFile(w + "/slide.jpg", "jpeg"));
        QVERIFY(test::writeFile(w + "/track.mid", "midi"));
        QVERIFY(test::writeFile(w + "/notes.txt", "text"));
        QVERIFY(test::writeFile(w + "/.hidden", "h"));
        QVERIFY(test::writeFile(w + "/show.CJF", "cjf"));
        QVERIFY(test::writeFile(w + "/old.cjf.bak", "kept: contains .CJF"));
        QVERIFY(test::writeFile(w + "/sub/inner.jpg", "x"));
        QFile::setPermissions(w + "/slide.jpg", QFile::ReadOwner);
        QFile::setPermissions(w + "/show.CJF", QFile::ReadOwner);
        ClearWorkDir(w);
        QStringList left = QDir(w).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                             QDir::Name);
        QCOMPARE(left, (QStringList{"old.cjf.bak", "show.CJF", "sub"}));
        QVERIFY(QFileInfo(w + "/show.CJF").isWritable());
        QVERIFY(QFileInfo::exists(w + "/sub/inner.jpg"));
    }
};

// The test program also plays the child of lockedFolderOfARunningCopyStays.
int main(int argc, char **argv)
{
    if (const char *base = std::getenv(HoldVariable))
        return holdWorkFolder(base);
    QCoreApplication app(argc, argv);
    TestWorkDir test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_workdir.moc"
