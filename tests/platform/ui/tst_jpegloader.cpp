// Decoding photos larger than Qt's default allocation limit, and refusing
// files whose header claims an absurd size.
#include "imagefiles.h"
#include "platform/ui/jpegloader.h"
#include "show/ui/slideloader.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;

namespace {

// Rewrites the frame header (SOF0) of a baseline JPEG to claim another size.
bool claimSize(const QString &path, int w, int h)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray data = f.readAll();
    const qsizetype sof = data.indexOf(QByteArray("\xff\xc0", 2));
    if (sof < 0)
        return false;
    // FF C0, length (2), precision (1), height (2), width (2)
    data[sof + 5] = char(h >> 8);
    data[sof + 6] = char(h & 0xff);
    data[sof + 7] = char(w >> 8);
    data[sof + 8] = char(w & 0xff);
    f.seek(0);
    return f.write(data) == data.size();
}

} // namespace

class TestJpegLoader : public QObject {
    Q_OBJECT
private slots:
    void allocationLimit_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("target");
        QTest::addColumn<int>("mb");
        QTest::newRow("small photos keep Qt's default") << QSize(4000, 3000) << QSize() << 128;
        QTest::newRow("24 MP whole") << QSize(6000, 4000) << QSize() << 128;
        QTest::newRow("100 MP whole") << QSize(12000, 8334) << QSize() << 382;
        QTest::newRow("100 MP at 1/8") << QSize(12000, 8334) << QSize(588, 408) << 128;
        QTest::newRow("beyond the bound") << QSize(60000, 60000) << QSize() << JpegLoader::MaxDecodeMB + 1;
        QTest::newRow("the same shown at 1/8 fits") << QSize(60000, 60000) << QSize(588, 588) << 215;
        QTest::newRow("1/2 scale") << QSize(40000, 40000) << QSize(15000, 15000) << 1526;
    }
    void allocationLimit()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, target);
        QFETCH(int, mb);
        QCOMPARE(JpegLoader::allocationLimitMB(size, target), mb);
    }

    void hundredMegapixelsAtNaturalSize()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.jpg"));
        // 12000 x 8400: 100.8 megapixels, 385 MB decoded.
        QVERIFY(test::writeTwoToneJpeg(path, 12000, 8400, Qt::red, Qt::blue));
        // Qt alone refuses it.
        QImageReader plain(path, "jpeg");
        QVERIFY(plain.read().isNull());

        JpegLoader loader;
        QVERIFY(loader.open(path));
        QCOMPARE(loader.size(), QSize(12000, 8400));
        const QImage full = loader.read();
        QCOMPARE(full.size(), QSize(12000, 8400));
        QVERIFY(test::near(full.pixelColor(10, 10), Qt::red));
        QVERIFY(test::near(full.pixelColor(11990, 8390), Qt::blue));

        // Through the show's decode with fitting off, and with fitting on at
        // the size shown.
        SlideRequest request{path, QSize(612, 429), false, ShowHeightMargin};
        SlideImage natural = decodeSlide(request);
        QVERIFY2(natural.ok, qPrintable(natural.error));
        QCOMPARE(natural.image.size(), QSize(12000, 8400));
        request.autoSize = true;
        const SlideImage fitted = decodeSlide(request);
        QVERIFY(fitted.ok);
        QCOMPARE(fitted.image.size(), QSize(fitted.place.width, fitted.place.height));
        QCOMPARE(fitted.image.width(), 588);

        // The limit is the whole program's and slides decode on worker
        // threads: a small picture read afterwards must not take back the
        // room a large decode elsewhere may be using.
        const QString small = dir.filePath(QStringLiteral("small.jpg"));
        QVERIFY(test::writeJpeg(small, 64, 48));
        QVERIFY(!JpegLoader::load(small).isNull());
        QVERIFY(QImageReader::allocationLimit() >= JpegLoader::allocationLimitMB(QSize(12000, 8400)));
    }

    void absurdHeaderIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("claims.jpg"));
        QVERIFY(test::writeJpeg(path, 64, 48));
        QVERIFY(claimSize(path, 60000, 60000));
        JpegLoader loader;
        QVERIFY(loader.open(path));
        QCOMPARE(loader.size(), QSize(60000, 60000));
        QVERIFY(loader.read().isNull());
        QVERIFY(loader.errorString().contains(QStringLiteral("too large")));
        // The show reports such a slide as unreadable.
        const SlideImage s = decodeSlide({path, QSize(612, 429), false, ShowHeightMargin});
        QVERIFY(!s.ok);
    }
};

QTEST_MAIN(TestJpegLoader)
#include "tst_jpegloader.moc"
