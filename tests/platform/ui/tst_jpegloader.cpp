// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding photos larger than Qt's default allocation limit within the decode
// budget, and refusing files whose header claims an absurd size.
#include "imagefiles.h"
#include "platform/ui/jpegloader.h"
#include "show/ui/slideloader.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;

class TestJpegLoader : public QObject {
    Q_OBJECT
private slots:
    void hundredMegapixelsAtNaturalSize()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.jpg"));
        // 12000 x 8400: 100.8 megapixels, 385 MB decoded.
        QVERIFY(test::writeTwoToneJpeg(path, 12000, 8400, Qt::red, Qt::blue));
        // Qt alone refuses it by default, and so does a loader with Qt's
        // default as its budget, naming why.
        QImageReader::setAllocationLimit(128);
        QImageReader plain(path, "jpeg");
        QVERIFY(plain.read().isNull());
        JpegLoader small(DecodeBudget{});
        QVERIFY(small.open(path));
        QVERIFY(small.read().isNull());
        QCOMPARE(small.errorString(), QString("the image is too large to decode (12000 x 8400 pixels)"));

        // What main() does at start-up: the machine's budget, once.
        JpegLoader::useDecodeBudget(DecodeBudget::forThisMachine());
        const int limit = QImageReader::allocationLimit();
        QCOMPARE(JpegLoader::currentDecodeBudget().bytes(), DecodeBudget::forThisMachine().bytes());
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

        // No decode changes Qt's limit, which is the whole program's.
        const QString tiny = dir.filePath(QStringLiteral("small.jpg"));
        QVERIFY(test::writeJpeg(tiny, 64, 48));
        QVERIFY(!JpegLoader::load(tiny).isNull());
        QCOMPARE(QImageReader::allocationLimit(), limit);
    }

    void absurdHeaderIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("claims.jpg"));
        QVERIFY(test::writeJpeg(path, 64, 48));
        QVERIFY(test::claimJpegSize(path, 60000, 60000));
        JpegLoader loader;
        QVERIFY(loader.open(path));
        QCOMPARE(loader.size(), QSize(60000, 60000));
        QVERIFY(loader.read().isNull());
        QVERIFY(loader.errorString().contains(QStringLiteral("too large")));
        // Shown small, the same claim fits: libjpeg decodes it at an eighth.
        QVERIFY(loader.budget().allows(loader.size(), QSize(588, 588)));
        // The show reports such a slide as unreadable.
        const SlideImage s = decodeSlide({path, QSize(612, 429), false, ShowHeightMargin});
        QVERIFY(!s.ok);
    }

    // A slide read where it lies in a show's file: the JPEG between other
    // files' bytes decodes as the file itself does, scaled on the way; a
    // part cut short is named as such; the bytes around it never leak in.
    void readsAPartOfAFile_data()
    {
        QTest::addColumn<int>("keep");     // bytes of the JPEG in the part; -1 all
        QTest::addColumn<bool>("aborting"); // through the loader's stoppable device
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QString>("error");
        QTest::newRow("whole") << -1 << false << true << "";
        QTest::newRow("whole, stoppable") << -1 << true << true << "";
        QTest::newRow("cut inside the header") << 300 << false << false << "the image data ends early";
        QTest::newRow("nothing") << 0 << false << false << "the file is empty";
    }
    void readsAPartOfAFile()
    {
        QFETCH(int, keep);
        QFETCH(bool, aborting);
        QFETCH(bool, decodes);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("photo.jpg"));
        QVERIFY(test::writeTwoToneJpeg(path, 400, 300, Qt::red, Qt::blue));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray jpeg = f.readAll();
        // Another JPEG before it and after it, as in a show.
        const QString other = dir.filePath(QStringLiteral("other.jpg"));
        QVERIFY(test::writeJpeg(other, 64, 48));
        QFile o(other);
        QVERIFY(o.open(QIODevice::ReadOnly));
        const QByteArray around = o.readAll();
        const QString show = dir.filePath(QStringLiteral("show.cjf"));
        QFile out(show);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(around);
        out.write(jpeg);
        out.write(around);
        out.close();

        std::atomic_bool stop{false};
        JpegLoader loader;
        if (aborting)
            loader.abortWhen(&stop);
        const FilePart part{show, around.size(), keep < 0 ? jpeg.size() : keep};
        const bool opened = loader.open(part);
        if (keep != 0 && opened) {
            QVERIFY2(opened, qPrintable(loader.errorString()));
            QCOMPARE(loader.size(), QSize(400, 300));
            const QImage image = loader.read(QSize(200, 150));
            QCOMPARE(!image.isNull() && test::near(image.pixelColor(195, 145), Qt::blue), decodes);
            if (decodes) {
                QCOMPARE(image.size(), QSize(200, 150));
                QVERIFY(test::near(image.pixelColor(5, 5), Qt::red));
            }
        } else {
            QVERIFY(!opened);
            QVERIFY(keep >= 0 && keep < 1000); // only a part cut short may fail to open
        }
        if (!error.isEmpty())
            QVERIFY2(loader.errorString().contains(error), qPrintable(loader.errorString()));
    }

    // A loader told to stop reads the file through a device of its own; until
    // the flag is set it reads as any other, then the bytes stop coming.
    void abortStopsTheBytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("photo.jpg"));
        QVERIFY(test::writeTwoToneJpeg(path, 3000, 2000, Qt::red, Qt::blue));
        std::atomic_bool stop{false};
        JpegLoader loader;
        loader.abortWhen(&stop);
        QVERIFY(loader.open(path));
        QCOMPARE(loader.size(), QSize(3000, 2000));
        const QImage whole = loader.read(QSize(300, 200));
        QCOMPARE(whole.size(), QSize(300, 200));
        QVERIFY(test::near(whole.pixelColor(5, 5), Qt::red));
        QVERIFY(test::near(whole.pixelColor(295, 195), Qt::blue));

        // Set between the header and the decode: the picture does not come.
        QVERIFY(loader.open(path));
        stop = true;
        const QImage cut = loader.read(QSize(300, 200));
        QVERIFY(cut.isNull() || !test::near(cut.pixelColor(295, 195), Qt::blue));
        // Set before: not even the header.
        QVERIFY(!loader.open(path));

        // Still a JPEG reader: a PNG named .jpg is refused.
        stop = false;
        const QString png = dir.filePath(QStringLiteral("png.jpg"));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::green);
        QVERIFY(picture.save(png, "PNG"));
        QVERIFY(!loader.open(png));
    }
};

QTEST_MAIN(TestJpegLoader)
#include "tst_jpegloader.moc"
