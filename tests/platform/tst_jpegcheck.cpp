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

// Lets JpegDefect be a QTest column type, fetched with QFETCH and compared by QTEST.
Q_DECLARE_METATYPE(lumetra::JpegDefect)

namespace {

// A fixture that cannot be opened reads as empty, just like empty.jpg; the fixtures test guards
// against mistaking one for the other.
QByteArray fixture(const QString &name)
{
    QFile f(test::fixturesDir() + "/" + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The offset of the first marker `m` (FF m) in a stream.
qsizetype markerAt(const QByteArray &jpeg, char m)
{
    // The needle is built with an explicit length so the FF byte is kept as data; indexOf gives -1
    // when the marker is absent.
    return jpeg.indexOf(QByteArray("\xff", 1) + m);
}

int markerCount(const QByteArray &jpeg, char m)
{
    // Counts every FF m pair; used on the progressive fixture to count its scan headers (FF DA).
    return int(jpeg.count(QByteArray("\xff", 1) + m));
}

// QBuffer needs a non-const array, hence the copy; the buffer is opened read-only before
// checkJpegStream reads it.
JpegDefect check(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return checkJpegStream(buffer);
}

// A stream of headers: SOI, a frame header (marker `sof`) of w x h pixels
// whose components have the sampling factors given, then one scan header
// (with two bytes of data) for each entry of `scans`, naming that many
// components, then EOI.
QByteArray headers(uchar sof, int w, int h, const QList<QPair<int, int>> &sampling, const QList<int> &scans)
{
    // Start of image, FF D8.
    QByteArray b("\xff\xd8", 2);
    const int n = int(sampling.size());
    b += char(0xff);
    b += char(sof);
    b += char(0);
    // The segment length counts its own two bytes plus precision, height, width and component
    // count, 8 in all, and 3 bytes a component: 17 for three components.
    b += char(8 + 3 * n);
    b += char(8);
    // Height is stored before width, each big-endian in 16 bits, so sides above 65535 cannot be
    // built.
    b += char(h >> 8);
    b += char(h & 0xff);
    b += char(w >> 8);
    b += char(w & 0xff);
    b += char(n);
    for (int c = 0; c < n; ++c) {
        b += char(c + 1);
        // Horizontal factor in the high nibble, vertical in the low: {2, 2} gives 0x22.
        b += char((sampling[c].first << 4) | sampling[c].second);
        b += char(0);
    }
    for (const int inScan : scans) {
        b += QByteArray("\xff\xda", 2);
        b += char(0);
        // The scan length counts its two bytes, the component count and the three bytes after the
        // components, 6 in all, plus 2 a component: 12 for three.
        b += char(6 + 2 * inScan);
        b += char(inScan);
        for (int c = 0; c < inScan; ++c) {
            b += char(c + 1);
            b += char(0);
        }
        // Spectral selection 0 to 63 and no successive approximation, then the two data bytes.
        b += QByteArray("\x00\x3f\x00" "\x12\x34", 5);
    }
    // End of image, FF D9.
    return b + QByteArray("\xff\xd9", 2);
}

JpegDecodeCost costOf(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return jpegDecodeCost(buffer);
}

} // namespace

class TestJpegCheck : public QObject {
    Q_OBJECT
private slots:
    // Each row names a fixture and the defect expected: the first six are whole files of different
    // kinds, the rest are ways a file fails.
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
        // Only empty.jpg may read as empty; any other empty result means the fixture was not
        // found.
        QVERIFY(!bytes.isEmpty() || file == "empty.jpg");
        QTEST(check(bytes), "defect");
    }

    // A whole baseline file cut at telling places, or changed.
    void cutsAndDamage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<JpegDefect>("defect");
        const QByteArray whole = fixture("baseline-160x120.jpg");
        // The file must end in EOI, so that chopped(2) below removes exactly the end marker.
        QVERIFY(whole.endsWith("\xff\xd9"));
        // The first SOF0 and SOS markers; the fixture is baseline, so its frame header is SOF0.
        const qsizetype sos = markerAt(whole, '\xda');
        const qsizetype sof = markerAt(whole, '\xc0');
        QVERIFY(sos > 0 && sof > 0);
        // The big-endian length after a marker counts itself but not the marker, so sos + 2 +
        // sosLength is the first byte of scan data: for a three-component scan of length 12, 14
        // bytes past the marker.
        const int sosLength = (uchar(whole[sos + 2]) << 8) | uchar(whole[sos + 3]);
        // Any cut before the first scan's data is HeaderEndsEarly, even a lone SOI or a single
        // byte.
        QTest::newRow("only the start marker") << whole.left(2) << JpegDefect::HeaderEndsEarly;
        QTest::newRow("one byte of a JPEG") << whole.left(1) << JpegDefect::HeaderEndsEarly;
        // sof + 6 keeps the marker, the length, the precision and only the first byte of the
        // height.
        QTest::newRow("inside the frame header") << whole.left(sof + 6) << JpegDefect::HeaderEndsEarly;
        QTest::newRow("just before the scan") << whole.left(sos) << JpegDefect::HeaderEndsEarly;
        // Once a scan header is whole, a cut after it is DataEndsEarly, and so is a file missing
        // only its EOI.
        QTest::newRow("after the scan header, no data")
            << whole.left(sos + 2 + sosLength) << JpegDefect::DataEndsEarly;
        QTest::newRow("without the end marker") << whole.chopped(2) << JpegDefect::DataEndsEarly;
        // Bytes after EOI are ignored.
        QTest::newRow("bytes after the end marker") << whole + QByteArray(100, '\0') << JpegDefect::None;
        QByteArray zeroLength = whole;
        // A length of 0 is less than the two length bytes themselves.
        zeroLength[sof + 2] = 0;
        zeroLength[sof + 3] = 0;
        QTest::newRow("a segment length of 0") << zeroLength << JpegDefect::Damaged;
        QByteArray noFrame = whole;
        noFrame[sof + 1] = char(0xe5); // the frame header becomes an APP5 segment
        // The APP5 segment is skipped by its length, so the scan header arrives with no frame
        // before it.
        QTest::newRow("a scan without a frame") << noFrame << JpegDefect::Damaged;
        // SOI then EOI is a JPEG stream with no image in it: Damaged, not NotJpeg.
        QTest::newRow("start and end, nothing between")
            << QByteArray("\xff\xd8\xff\xd9", 4) << JpegDefect::Damaged;
        QTest::newRow("a GIF") << QByteArray("GIF89a\x01\x00\x01\x00", 10) << JpegDefect::NotJpeg;
        // SOI alone does not make a JPEG: the next byte must start a marker, and 'h' does not.
        QTest::newRow("FF D8 then text") << QByteArray("\xff\xd8hello", 7) << JpegDefect::NotJpeg;
    }
    void cutsAndDamage()
    {
        QFETCH(QByteArray, bytes);
        QTEST(check(bytes), "defect");
    }

    // checkJpegFile tells a path that does not exist (Missing) from one that exists but cannot be
    // read as a file (Unreadable).
    void files()
    {
        QTemporaryDir dir;
        QCOMPARE(checkJpegFile(dir.filePath("gone.jpg")).defect, JpegDefect::Missing);
        QVERIFY(QDir(dir.path()).mkdir("folder.jpg"));
        QCOMPARE(checkJpegFile(dir.filePath("folder.jpg")).defect, JpegDefect::Unreadable);
        const QString locked = dir.filePath("locked.jpg");
        QVERIFY(QFile::copy(test::fixturesDir() + "/baseline-160x120.jpg", locked));
        QCOMPARE(checkJpegFile(locked).defect, JpegDefect::None);
        // Root reads a file whatever its permission bits, so the write-only case is checked only
        // for other users.
        if (geteuid() != 0) {
            QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
            const JpegCheck c = checkJpegFile(locked);
            QCOMPARE(c.defect, JpegDefect::Unreadable);
            // From a file, the text adds the system's reason in parentheses; texts() below shows
            // the bare text when no detail is given.
            QVERIFY(jpegDefectText(c).startsWith("the file cannot be read ("));
        }
    }

    // What libjpeg keeps beside the picture, read from the headers: the
    // whole image's coefficients (two bytes each, 64 a block, blocks rounded
    // up to the sampling factors) where more than one scan is to come, and
    // the scans to be decoded.
    void decodeCost_data()
    {
        // Each row gives the stream, whether its frame is progressive, its stored size, the scans
        // counted and the coefficient bytes expected. Coefficient bytes are blocks x 64 x 2 =
        // blocks x 128, and a baseline file with one scan of every component keeps none.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<qint64>("scans"); // -1: more than JpegMostScans
        QTest::addColumn<qint64>("coefficientBytes");
        const QList<QPair<int, int>> grey{{1, 1}};
        const QList<QPair<int, int>> yuv420{{2, 2}, {1, 1}, {1, 1}};
        const QList<QPair<int, int>> yuv444{{1, 1}, {1, 1}, {1, 1}};
        QTest::newRow("baseline, one scan of every component")
            << headers(0xC0, 4000, 3000, yuv420, {3}) << false << QSize(4000, 3000) << qint64(1) << qint64(0);
        // 30000 / 8 is 3750 blocks a side: 14,062,500 blocks x 128 = 1,800,000,000 bytes.
        QTest::newRow("progressive 30000 x 30000 grey: 1.8 GB")
            << headers(0xC2, 30000, 30000, grey, {1, 1, 1, 1, 1, 1}) << true << QSize(30000, 30000) << qint64(6)
            << qint64(1800000000);
        // Three full-size components: three times 1.8 GB.
        QTest::newRow("the same in colour, 4:4:4: 5.4 GB")
            << headers(0xC2, 30000, 30000, yuv444, {3, 1, 1, 1}) << true << QSize(30000, 30000) << qint64(4)
            << qint64(5400000000);
        // Y at 2 x 2 has 2500 x 2500 blocks, 800,000,000 bytes; Cb and Cr, sampled at half each
        // way, have 1250 x 1250, 200,000,000 each.
        QTest::newRow("20000 x 20000 in colour, 4:2:0")
            << headers(0xC2, 20000, 20000, yuv420, {3, 1, 1, 1, 1, 1}) << true << QSize(20000, 20000) << qint64(6)
            << qint64(800000000 + 2 * 200000000);
        // Y: 3 x 2 blocks rounded up to 4 x 2; Cb and Cr: 2 x 1 each.
        QTest::newRow("odd sizes round up to the sampling")
            << headers(0xC2, 17, 9, yuv420, {3, 1}) << true << QSize(17, 9) << qint64(2) << qint64(12 * 128);
        // SOF1 is sequential, yet three scans of one component each mean more than one scan is to
        // come, so every coefficient is kept: 500 x 375 blocks a component.
        QTest::newRow("sequential, one scan a component")
            << headers(0xC1, 4000, 3000, yuv444, {1, 1, 1}) << false << QSize(4000, 3000) << qint64(3)
            << qint64(3 * 500 * 375 * 128);
        // SOF10 (0xCA), arithmetic-coded progressive, counts as progressive: 100 x 100 blocks.
        QTest::newRow("arithmetic-coded progressive")
            << headers(0xCA, 800, 800, grey, {1, 1}) << true << QSize(800, 800) << qint64(2) << qint64(100 * 100 * 128);
        // Exactly JpegMostScans scans are still counted exactly.
        QTest::newRow("as many scans as allowed")
            << headers(0xC2, 800, 800, grey, QList<int>(JpegMostScans, 1)) << true << QSize(800, 800)
            << JpegMostScans << qint64(100 * 100 * 128);
        // Past the limit the row asks only that the count exceeds JpegMostScans; the coefficients
        // are still costed, 1250 x 1250 x 128 = 200,000,000.
        QTest::newRow("a thousand scans")
            << headers(0xC2, 10000, 10000, grey, QList<int>(1000, 1)) << true << QSize(10000, 10000) << qint64(-1)
            << qint64(200000000);
        // The scans expected are the fixture's own SOS markers; -2 marks coefficient bytes to be
        // checked by bounds below.
        QTest::newRow("a real progressive file") << fixture("progressive-160x120.jpg") << true << QSize(160, 120)
                                                 << qint64(markerCount(fixture("progressive-160x120.jpg"), '\xda'))
                                                 << qint64(-2);
        QTest::newRow("a real baseline file") << fixture("baseline-160x120.jpg") << false << QSize(160, 120)
                                              << qint64(1) << qint64(0);
        // A stream that is not JPEG costs nothing and has no size.
        QTest::newRow("not a JPEG") << QByteArray("GIF89a\x01\x00\x01\x00", 10) << false << QSize() << qint64(0)
                                    << qint64(0);
    }
    void decodeCost()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, scans);
        QFETCH(qint64, coefficientBytes);
        const JpegDecodeCost cost = costOf(bytes);
        QTEST(cost.progressive, "progressive");
        QTEST(cost.stored, "stored");
        // A count of -1 pins no number, only that it lies beyond the limit.
        if (scans < 0)
            QVERIFY(cost.scans > JpegMostScans);
        else
            QCOMPARE(cost.scans, scans);
        // At least 20 x 15 blocks of one component; at most 20 x 16 for each component, the height
        // rounded up one block row for sampling.
        if (coefficientBytes == -2) { // a real file: its frame's blocks, the colour ones perhaps subsampled
            QVERIFY(cost.coefficientBytes >= qint64(160 / 8) * (120 / 8) * 128);
            QVERIFY(cost.coefficientBytes <= qint64(160 / 8) * (120 / 8 + 1) * 128 * cost.components);
        }
        else {
            QCOMPARE(cost.coefficientBytes, coefficientBytes);
        }
    }

    // Both kinds of cut share one text, and a whole file has none.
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
        // The detail string is empty, so each text is bare, without the reason in parentheses seen
        // in the file test.
        QTEST(jpegDefectText({defect, QString()}), "text");
    }
};

QTEST_GUILESS_MAIN(TestJpegCheck)
#include "tst_jpegcheck.moc"
