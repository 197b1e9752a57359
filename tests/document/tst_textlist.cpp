// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/paths.h"
#include "document/textlist.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;

class TestTextList : public QObject {
    Q_OBJECT
private slots:
    // indexOf ignores letter case and returns the first match. With both "Photo.JPG" and
    // "photo.jpg" present it gives 1, and an empty or absent name gives -1.
    void indexOfIgnoresCaseAndFindsFirst()
    {
        TextList l{QStringLiteral("a.jpg"), QStringLiteral("Photo.JPG"), QStringLiteral("photo.jpg")};
        QCOMPARE(l.indexOf(QStringLiteral("PHOTO.jpg")), 1);
        QCOMPARE(l.indexOf(QStringLiteral("A.JPG")), 0);
        QCOMPARE(l.indexOf(QStringLiteral("b.jpg")), -1);
        QCOMPARE(l.indexOf(QStringLiteral("")), -1);
    }

    // Trace: x,y,X; removing index 0 leaves y,X, so "x" is found at 1. Inserting x gives x,y,X.
    // put gives z,y,X, so "x" is at 2. Appending w, then Z, still finds "z" at 0. After swap(0,2)
    // the list is X,y,z,w,Z and "z" is at 2. After clear nothing is found.
    void indexFollowsEdits()
    {
        TextList l{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("X")};
        l.removeAt(0);
        QCOMPARE(l.indexOf(QStringLiteral("x")), 1); // the later "X" is now first
        l.insert(0, QStringLiteral("x"));
        QCOMPARE(l.indexOf(QStringLiteral("X")), 0);
        l.put(0, QStringLiteral("z"));
        QCOMPARE(l.indexOf(QStringLiteral("x")), 2);
        l.append(QStringLiteral("w"));
        QCOMPARE(l.indexOf(QStringLiteral("W")), 3);
        l.append(QStringLiteral("Z")); // a duplicate appended keeps the first match
        QCOMPARE(l.indexOf(QStringLiteral("z")), 0);
        l.swap(0, 2);
        QCOMPARE(l.indexOf(QStringLiteral("z")), 2);
        l.clear();
        QCOMPARE(l.indexOf(QStringLiteral("z")), -1);
    }

    // CR, LF and CRLF each end a line, while LF followed by CR counts as two endings. A final
    // ending adds no empty line. In "a\n\nb\r\r\n", "\r" ends b and "\r\n" ends an empty line.
    // Bytes are read as UTF-8.
    void splitLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("lf") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("cr") << QByteArray("a\rb\r") << QStringList{"a", "b"};
        QTest::newRow("mixed, last unended") << QByteArray("a\rb\nc\r\nd") << QStringList{"a", "b", "c", "d"};
        QTest::newRow("empty lines kept") << QByteArray("a\n\nb\r\r\n") << QStringList{"a", "", "b", ""};
        QTest::newRow("lf cr is two endings") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9\n") << QStringList{QString::fromUtf8("caf\xc3\xa9")};
    }
    void splitLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(TextList::splitLines(bytes), lines);
    }

    void saveWritesCrLfAndLoadsBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list"));
        TextList l{QStringLiteral("/a/b.cjf"), QString::fromUtf8("/c/\xc3\xa9t\xc3\xa9.cjf")};
        QVERIFY(l.saveToFile(path));
        // Each item is written as UTF-8 and followed by CRLF, the last one included.
        QCOMPARE(test::readFile(path), QByteArray("/a/b.cjf\r\n/c/\xc3\xa9t\xc3\xa9.cjf\r\n"));
        TextList back;
        QVERIFY(back.loadFromFile(path));
        QCOMPARE(back, l);
        // Loading a missing file returns false and leaves the list empty, even though it was just
        // filled by a successful load.
        QVERIFY(!back.loadFromFile(dir.filePath(QStringLiteral("missing"))));
        QVERIFY(back.isEmpty());
    }

    // AddSlash appends '/' unless the path already ends in one, and namePart takes the text after
    // the last '/', empty when the path ends in '/'. Backslashes, drive colons and ".." are kept
    // as they are.
    void paths_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("slashed");
        QTest::addColumn<QString>("name");
        QTest::newRow("root") << "/" << "/" << "";
        QTest::newRow("folder") << "/home/pics" << "/home/pics/" << "pics";
        QTest::newRow("ends in slash") << "/home/pics/" << "/home/pics/" << "";
        QTest::newRow("windows name") << "C:\\Pics\\a.jpg" << "C:\\Pics\\a.jpg/" << "a.jpg";
        QTest::newRow("drive only") << "C:a.jpg" << "C:a.jpg/" << "a.jpg";
        QTest::newRow("hostile") << "../../etc/passwd" << "../../etc/passwd/" << "passwd";
    }
    void paths()
    {
        QFETCH(QString, input);
        QFETCH(QString, slashed);
        QFETCH(QString, name);
        QCOMPARE(AddSlash(input), slashed);
        QCOMPARE(namePart(input), name);
    }

    // showDisplayName gives "Trip" for Trip.cjf and "abc" for abc, but an empty string for abcd.
    // mainCaption uses "Untitled" when no path is given. folderPart keeps "/" for a file at the
    // root.
    void captions()
    {
        QCOMPARE(showDisplayName(QStringLiteral("/x/Trip.cjf")), QStringLiteral("Trip"));
        QCOMPARE(showDisplayName(QStringLiteral("/x/abc")), QStringLiteral("abc"));
        QCOMPARE(showDisplayName(QStringLiteral("/x/abcd")), QString());
        QCOMPARE(mainCaption(QStringLiteral("Lumetra"), QString()), QStringLiteral("Lumetra - Untitled"));
        QCOMPARE(mainCaption(QStringLiteral("Lumetra"), QStringLiteral("/x/Trip.cjf")),
                 QStringLiteral("Lumetra - Trip"));
        QCOMPARE(folderPart(QStringLiteral("/x/Trip.cjf")), QStringLiteral("/x"));
        QCOMPARE(folderPart(QStringLiteral("/Trip.cjf")), QStringLiteral("/"));
    }
};

QTEST_GUILESS_MAIN(TestTextList)
#include "tst_textlist.moc"
