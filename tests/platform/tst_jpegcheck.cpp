// SPDX-License-Identifier: GPL-3.0-or-later
// What a file's bytes say about it as a JPEG image: whole, or why a decoder
// refuses it, or that it ends inside its image data.
#include "platform/jpegcheck.h"
#include "testsupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace lumetra;

Q_DECLARE_METATYPE(lumetra::JpegDefect)

namespace {

QByteArray fixture(const QString &name)
{
    QFile f(test::fixturesDir() + "/" + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The offset of the first marker `m` (FF m) in a stream.
qsizetype markerAt(const QByteArray &jpeg, char m)
{
    return jpeg.indexOf(QByteArray("\xff", 1) + m);
}

JpegDefect check(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return checkJpegStream(buffer);
}

} // namespace

class TestJpegCheck : public QObject {
    Q_OBJECT
private slots:
    void fixtures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<JpegDefect>("defect");
        QTest::newRow("baseline") << "baseline-160x120.jpg" << JpegDefect::None;
        QTest::newRow("progressive: many scans") << "progressive-160x120.jpg" << JpegDefect::None;
        QTest::newRow("arithmetic-coded") << "arithmetic-160x120.jpg" << JpegDefect::None;
        QTest::newRow("CMYK") << "cmyk-160x120.jpg" << JpegDefect::None;
        QTest::newRow("grayscale") << "gray-160x120.jpg" << JpegDefect::None;
        QTest::newRow("EXIF with a thumbnail") << "exif-orientation6-160x120.jpg" << JpegDefect::None;
        QTest::newRow("cut in half") << "truncated.jpg" << JpegDefect::DataEndsEarly;
        QTest::newRow("empty") << "empty.jpg" << JpegDefect::Empty;
        QTest::newRow("a line of text") << "text.jpg" << JpegDefect::NotJpeg;
        QTest::newRow("a PNG named .jpg") << "png-named.jpg" << JpegDefect::NotJpeg;
    }
    void fixtures()
    {
        QFETCH(QString, file);
        const QByteArray bytes = fixture(file);
        QVERIFY(!bytes.isEmpty() || file == "empty.jpg");
        QTEST(check(bytes), "defect");
    }

    // A whole baseline file cut at telling places, or changed.
    void cutsAndDamage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<JpegDefect>("defect");
        const QByteArray whole = fixture("baseline-160x120.jpg");
        QVERIFY(whole.endsWith("\xff\xd9"));
        const qsizetype sos = markerAt(whole, '\xda');
        const qsizetype sof = markerAt(whole, '\xc0');
        QVERIFY(sos > 0 && sof > 0);
        const int sosLength = (uchar(whole[sos + 2]) << 8) | uchar(whole[sos + 3]);
        QTest::newRow("only the start marker") << whole.left(2) << JpegDefect::HeaderEndsEarly;
        QTest::newRow("one byte of a JPEG") << whole.left(1) << JpegDefect::HeaderEndsEarly;
        QTest::newRow("inside the frame header") << whole.left(sof + 6) << JpegDefect::HeaderEndsEarly;
        QTest::newRow("just before the scan") << whole.left(sos) << JpegDefect::HeaderEndsEarly;
        QTest::newRow("after the scan header, no data")
            << whole.left(sos + 2 + sosLength) << JpegDefect::DataEndsEarly;
        QTest::newRow("without the end marker") << whole.chopped(2) << JpegDefect::DataEndsEarly;
        QTest::newRow("bytes after the end marker") << whole + QByteArray(100, '\0') << JpegDefect::None;
        QByteArray zeroLength = whole;
        zeroLength[sof + 2] = 0;
        zeroLength[sof + 3] = 0;
        QTest::newRow("a segment length of 0") << zeroLength << JpegDefect::Damaged;
        QByteArray noFrame = whole;
        noFrame[sof + 1] = char(0xe5); // the frame header becomes an APP5 segment
        QTest::newRow("a scan without a frame") << noFrame << JpegDefect::Damaged;
        QTest::newRow("start and end, nothing between")
            << QByteArray("\xff\xd8\xff\xd9", 4) << JpegDefect::Damaged;
        QTest::newRow("a GIF") << QByteArray("GIF89a\x01\x00\x01\x00", 10) << JpegDefect::NotJpeg;
        QTest::newRow("FF D8 then text") << QByteArray("\xff\xd8hello", 7) << JpegDefect::NotJpeg;
    }
    void cutsAndDamage()
    {
        QFETCH(QByteArray, bytes);
        QTEST(check(bytes), "defect");
    }

    void files()
    {
        QTemporaryDir dir;
        QCOMPARE(checkJpegFile(dir.filePath("gone.jpg")).defect, JpegDefect::Missing);
        QVERIFY(QDir(dir.path()).mkdir("folder.jpg"));
        QCOMPARE(checkJpegFile(dir.filePath("folder.jpg")).defect, JpegDefect::Unreadable);
        const QString locked = dir.filePath("locked.jpg");
        QVERIFY(QFile::copy(test::fixturesDir() + "/baseline-160x120.jpg", locked));
        QCOMPARE(checkJpegFile(locked).defect, JpegDefect::None);
        if (geteuid() != 0) {
            QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
            const JpegCheck c = checkJpegFile(locked);
            QCOMPARE(c.defect, JpegDefect::Unreadable);
            QVERIFY(jpegDefectText(c).startsWith("the file cannot be read ("));
        }
    }

    void texts_data()
    {
        QTest::addColumn<JpegDefect>("defect");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << JpegDefect::None << "";
        QTest::newRow("missing") << JpegDefect::Missing << "the file does not exist";
        QTest::newRow("unreadable") << JpegDefect::Unreadable << "the file cannot be read";
        QTest::newRow("empty") << JpegDefect::Empty << "the file is empty";
        QTest::newRow("not JPEG") << JpegDefect::NotJpeg << "not a JPEG image";
        QTest::newRow("header cut") << JpegDefect::HeaderEndsEarly << "the image data ends early";
        QTest::newRow("data cut") << JpegDefect::DataEndsEarly << "the image data ends early";
        QTest::newRow("damaged") << JpegDefect::Damaged << "the image data is damaged";
    }
    void texts()
    {
        QFETCH(JpegDefect, defect);
        QTEST(jpegDefectText({defect, QString()}), "text");
    }
};

QTEST_GUILESS_MAIN(TestJpegCheck)
#include "tst_jpegcheck.moc"
