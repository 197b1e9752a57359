// SPDX-License-Identifier: GPL-3.0-or-later
#include "showfile/recentfiles.h"
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;

// Exercises UpdateRecentFiles against a list file named rctf in a folder passed as its second
// argument; each test or data row uses its own sub-folder of m_tmp so their list files never meet.
class TestRecentFiles : public QObject {
    Q_OBJECT
private:
    // One temporary folder for the whole object, so a show made by show() in one row or test is
    // the same file at the same path in every other.
    QTemporaryDir m_tmp;
    // Returns the absolute path of shows/name under m_tmp, writing the file with the content "cjf"
    // only when it is absent, so repeated calls for one name give one path and never rewrite it.
    QString show(const QString &name)
    {
        const QString p = m_tmp.filePath("shows/" + name);
        if (!QFileInfo::exists(p))
            test::writeFile(p, "cjf");
        return p;
    }

private slots:
    // Start-up: the list file's lines, less vanished files, at most 6, and
    // the file rewritten with what was kept.
    void startUp_data()
    {
        // Besides "-", an empty entry is written as an empty line and "/" as the path of m_tmp
        // itself, a folder rather than a file.
        QTest::addColumn<QStringList>("lines"); // "-" prefix: a deleted show
        QTest::addColumn<QStringList>("expected");
        // Eight lines less the two missing shows leaves six, exactly the limit, so nothing more is
        // cut.
        QTest::newRow("8 lines, 2 deleted")
            << QStringList{"a", "-b", "c", "d", "-e", "f", "g", "h"}
            << QStringList{"a", "c", "d", "f", "g", "h"};
        // All nine exist; the first six in file order are kept, so the cut falls on the lines at
        // the end of the file.
        QTest::newRow("9 existing") << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}
                                    << QStringList{"1", "2", "3", "4", "5", "6"};
        QTest::newRow("empty line") << QStringList{"a", "", "c"} << QStringList{"a", "c"};
        QTest::newRow("folder") << QStringList{"a", "/"} << QStringList{"a"};
    }
    void startUp()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        const QString exe = m_tmp.filePath(QTest::currentDataTag());
        QDir().mkpath(exe);
        QStringList fileLines;
        for (const QString &l : lines) {
            if (l.isEmpty() || l == "/")
                fileLines.append(l == "/" ? m_tmp.path() : l);
            else if (l.startsWith('-'))
                fileLines.append(m_tmp.filePath("shows/deleted-" + l.mid(1) + ".cjf"));
            else
                fileLines.append(show(l + ".cjf"));
        }
        // The file is written with bare LF separators, while the rewritten file checked below uses
        // CRLF.
        QVERIFY(test::writeFile(exe + "/rctf", fileLines.join("\n").toUtf8())); // LF endings read too
        // The list starts non-empty so the comparison shows start-up replaces its contents rather
        // than adding to them.
        TextList recent{"stale"};
        UpdateRecentFiles(recent, exe, QString(), true);
        QStringList want;
        for (const QString &e : expected)
            want.append(show(e + ".cjf"));
        QCOMPARE(recent.items(), want);
        // CRLF follows every entry, the last included; an empty list gives an empty file.
        QCOMPARE(test::readFile(exe + "/rctf"), (want.join("\r\n") + (want.isEmpty() ? "" : "\r\n")).toUtf8());
    }

    void missingListFileIsWrittenEmpty()
    {
        const QString exe = m_tmp.filePath("fresh");
        QDir().mkpath(exe);
        TextList recent;
        UpdateRecentFiles(recent, exe, QString(), true);
        QVERIFY(recent.isEmpty());
        QVERIFY(QFileInfo(exe + "/rctf").isFile());
        QCOMPARE(QFileInfo(exe + "/rctf").size(), 0);
    }

    void adding_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("after");
        // Six entries is already the limit.
        const QStringList six{"1", "2", "3", "4", "5", "6"};
        // The new path goes on top and the sixth entry drops off to keep six.
        QTest::newRow("seventh goes on top") << six << "7" << QStringList{"7", "1", "2", "3", "4", "5"};
        QTest::newRow("present keeps its place") << six << "4" << six;
        // The match ignores case, and the entry keeps the spelling already in the list.
        QTest::newRow("present in other case") << QStringList{"Trip", "x"} << "TRIP" << QStringList{"Trip", "x"};
        QTest::newRow("missing file not added") << QStringList{"1"} << "-gone" << QStringList{"1"};
        // Nothing is added, yet the list file is still written: the load check below needs it to
        // exist.
        QTest::newRow("empty path") << QStringList{"1"} << "" << QStringList{"1"};
        QTest::newRow("into empty list") << QStringList{} << "1" << QStringList{"1"};
    }
    void adding()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, path);
        QFETCH(QStringList, after);
        const QString exe = m_tmp.filePath(QStringLiteral("add-") + QTest::currentDataTag());
        QDir().mkpath(exe);
        // An empty name stays empty so the "empty path" row passes "" rather than a file named
        // ".cjf".
        auto full = [&](const QString &n) { return n.isEmpty() ? n : show(n + ".cjf"); };
        TextList recent;
        for (const QString &b : before)
            recent.append(full(b));
        // A "-" name gives a path under shows/ whose file is never made.
        const QString p = path.startsWith('-') ? m_tmp.filePath("shows/" + path.mid(1) + ".cjf") : full(path);
        UpdateRecentFiles(recent, exe, p, false);
        QStringList want;
        for (const QString &a : after)
            want.append(full(a));
        QCOMPARE(recent.items(), want);
        TextList saved;
        QVERIFY(saved.loadFromFile(exe + "/rctf"));
        QCOMPARE(saved.items(), want);
    }

    // Two copies of the program, one list file: each keeps the entries the
    // other wrote since it read the file, newest of all first.
    void twoCopiesKeepEachOthersEntries()
    {
        const QString exe = m_tmp.filePath("two-copies");
        QDir().mkpath(exe);
        QVERIFY(test::writeFile(exe + "/rctf", (show("x.cjf") + "\r\n").toUtf8()));
        TextList first, second;
        UpdateRecentFiles(first, exe, QString(), true);
        UpdateRecentFiles(second, exe, QString(), true);

        // Each copy adds its own show; the second copy's result also holds a, which the first had
        // written to the file since the second read it.
        UpdateRecentFiles(first, exe, show("a.cjf"), false);
        UpdateRecentFiles(second, exe, show("b.cjf"), false);
        const QStringList afterSecond{show("b.cjf"), show("a.cjf"), show("x.cjf")};
        QCOMPARE(second.items(), afterSecond);
        TextList saved;
        QVERIFY(saved.loadFromFile(exe + "/rctf"));
        QCOMPARE(saved.items(), afterSecond);

        // The first copy's next save keeps the second's entry, and its own.
        UpdateRecentFiles(first, exe, show("c.cjf"), false);
        // The first copy picks up b from the file, under its own newest entry c.
        const QStringList afterFirst{show("c.cjf"), show("b.cjf"), show("a.cjf"), show("x.cjf")};
        QCOMPARE(first.items(), afterFirst);
        QVERIFY(saved.loadFromFile(exe + "/rctf"));
        QCOMPARE(saved.items(), afterFirst);

        // A show of the list that was deleted during the run keeps its place.
        QVERIFY(QFile::remove(show("b.cjf")));
        // Adding a, already listed, changes nothing; the deleted b is not dropped outside
        // start-up.
        UpdateRecentFiles(first, exe, show("a.cjf"), false);
        QCOMPARE(first.items(), afterFirst);
    }

    // Failures are silent: an unreadable list file leaves the list as it was,
    // an unwritable folder leaves the list right for the run.
    void failuresAreSilent()
    {
        const QString exe = m_tmp.filePath("unreadable");
        // rctf is a folder here, so it cannot be read as the list file.
        QDir().mkpath(exe + "/rctf"); // a folder where the list file should be
        TextList recent{show("keep.cjf")};
        UpdateRecentFiles(recent, exe, show("new.cjf"), true);
        // The path given with start-up true is not added, and the unreadable file does not empty
        // the list.
        QCOMPARE(recent.items(), QStringList{show("keep.cjf")});

        UpdateRecentFiles(recent, m_tmp.filePath("no/such/folder"), show("new.cjf"), false);
        // With the folder missing the path is still put on top in memory.
        QCOMPARE(recent.items(), (QStringList{show("new.cjf"), show("keep.cjf")}));
        // No part of the missing folder path is created by the failed save.
        QVERIFY(!QFileInfo::exists(m_tmp.filePath("no")));
    }
};

QTEST_GUILESS_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
