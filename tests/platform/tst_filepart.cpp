// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a stretch of a file as a file of its own: what a show's slides and
// tracks are when they are read where they lie in the .cjf.
#include "platform/filepart.h"

#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;

namespace {

// Byte i is the digit i % 10, so what a part reads shows where it began: a part from offset 200
// starts "01234".
QByteArray digits(int size)
{
    QByteArray b;
    for (int i = 0; i < size; ++i)
        b.append(char('0' + i % 10));
    return b;
}

} // namespace

class TestFilePart : public QObject {
    Q_OBJECT
private slots:
    void readsOnlyThePart_data();
    void readsOnlyThePart();
    void seeksWithinThePart();
    void refusals_data();
    void refusals();
};

// Each row is a part of a 1000-byte file of digits, the chunk read at a time, and what all the
// reads together should give. A part reaching past the file's end is cut to it, one wholly beyond
// reads empty, and a size of -1 runs to the end.
void TestFilePart::readsOnlyThePart_data()
{
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("chunk"); // bytes asked for at a time
    QTest::addColumn<QByteArray>("expected");
    const QByteArray all = digits(1000);
    QTest::newRow("middle, whole reads") << qint64(100) << qint64(250) << 4096 << all.mid(100, 250);
    QTest::newRow("middle, odd chunks") << qint64(100) << qint64(250) << 7 << all.mid(100, 250);
    QTest::newRow("from the start") << qint64(0) << qint64(10) << 3 << all.left(10);
    QTest::newRow("to the end") << qint64(990) << qint64(10) << 4 << all.mid(990);
    QTest::newRow("empty") << qint64(500) << qint64(0) << 16 << QByteArray();
    // A show whose file ends early: what there is of the part.
    QTest::newRow("past the file's end") << qint64(980) << qint64(100) << 16 << all.mid(980);
    QTest::newRow("wholly beyond the end") << qint64(2000) << qint64(10) << 16 << QByteArray();
    QTest::newRow("to the end, size not given") << qint64(0) << qint64(-1) << 64 << all;
}

void TestFilePart::readsOnlyThePart()
{
    QFETCH(qint64, offset);
    QFETCH(qint64, size);
    QFETCH(int, chunk);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show.cjf"));
    QVERIFY(test::writeFile(path, digits(1000)));
    const FilePart part{path, offset, size};
    // Whether the returned device opened is read from isOpen(), with errorString() as the failure
    // message.
    const std::unique_ptr<QIODevice> device = openFilePart(part);
    QVERIFY2(device->isOpen(), qPrintable(device->errorString()));
    // A whole part's size is left unchecked; any other reports its size clipped to the file, 20
    // for offset 980 and size 100.
    if (!part.isWhole())
        QCOMPARE(device->size(), qint64(expected.size()));
    QByteArray got;
    // Reads until an empty piece comes back, each piece no larger than the chunk asked for; the
    // device must then be at its end.
    for (;;) {
        const QByteArray piece = device->read(chunk);
        if (piece.isEmpty())
            break;
        QVERIFY(piece.size() <= chunk);
        got += piece;
    }
    QCOMPARE(got, expected);
    QVERIFY(device->atEnd());
}

void TestFilePart::seeksWithinThePart()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show.cjf"));
    QVERIFY(test::writeFile(path, digits(1000)));
    // The part covers bytes 200 to 299, and positions count from its start, so position 95 is file
    // byte 295, the digit 5.
    FilePartDevice device(FilePart{path, 200, 100});
    QVERIFY(device.open(QIODevice::ReadOnly));
    // seek, pos and peek below need a device that is not sequential.
    QVERIFY(!device.isSequential());
    QCOMPARE(device.read(5), QByteArray("01234"));
    QVERIFY(device.seek(95));
    QCOMPARE(device.pos(), qint64(95));
    QCOMPARE(device.readAll(), QByteArray("56789"));
    QVERIFY(device.seek(0));
    // peek leaves the position at 0, so the read after it gets the same three bytes.
    QCOMPARE(device.peek(3), QByteArray("012"));
    QCOMPARE(device.read(3), QByteArray("012"));
    // Nowhere outside the part.
    QVERIFY(!device.seek(101));
    QVERIFY(!device.seek(-1));
    // Position 100, the part's size, is its end: seeking there succeeds and reads nothing.
    QVERIFY(device.seek(100));
    QVERIFY(device.read(10).isEmpty());
    // Opened read-only, the device refuses a write with -1.
    QCOMPARE(device.write("x", 1), qint64(-1));
}

// Each row names a path inside the test's folder and text that the system's error message must
// contain.
void TestFilePart::refusals_data()
{
    QTest::addColumn<QString>("name"); // in the test's folder
    QTest::addColumn<QString>("error");
    QTest::newRow("missing file") << "gone.cjf" << "No such file or directory";
    QTest::newRow("a folder") << "folder" << "Is a directory";
}

void TestFilePart::refusals()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    QTemporaryDir dir;
    // The folder exists for every row, but only the "folder" row opens it.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    FilePartDevice device(FilePart{dir.filePath(name), 10, 10});
    QVERIFY(!device.open(QIODevice::ReadOnly));
    QVERIFY2(device.errorString().contains(error), qPrintable(device.errorString()));
    // Only reading.
    QVERIFY(test::writeFile(dir.filePath(QStringLiteral("show.cjf")), digits(100)));
    FilePartDevice writable(FilePart{dir.filePath(QStringLiteral("show.cjf")), 10, 10});
    // A part opened for writing is refused even when its file exists and can be read.
    QVERIFY(!writable.open(QIODevice::ReadWrite));
}

QTEST_GUILESS_MAIN(TestFilePart)
#include "tst_filepart.moc"
