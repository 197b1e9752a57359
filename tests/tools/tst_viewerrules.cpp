// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's texts, its caption look-up and the plan of what to decode.
#include "document/slidelookup.h"
#include "tools/viewerdecode.h"
#include "tools/viewertexts.h"

#include <QtTest>

using namespace lumetra;

// Table-driven tests of the viewer's pure helpers: slide look-up by name, the caption line,
// trimming, the text formats and the decode-size plan.
class TestViewerRules : public QObject {
    Q_OBJECT
private slots:
    void slideLookup_data()
    {
        QTest::addColumn<QStringList>("slides");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        // "1.jpg" occurs in both paths, which lets the first rows show which match wins.
        const QStringList two{"/pics/A/IMG1.jpg", "/pics/B/1.jpg"};
        // The whole path is searched: an earlier slide that merely contains
        // the name is the one found.
        QTest::newRow("earlier path contains the name") << two << "1.jpg" << 0;
        // "IMG1.jpg" is found in the first path, index 0.
        QTest::newRow("exact name of the second") << two << "IMG1.jpg" << 0;
        // The match is case-sensitive, so lower case finds nothing.
        QTest::newRow("letter case counts") << two << "img1.jpg" << -1;
        // "x.jpg" matches the first path by its file name; the second would match only through a
        // folder, and the first match is the one returned.
        QTest::newRow("name in a folder part") << QStringList{"/B/x.jpg", "/x.jpg/y.jpg"} << "x.jpg" << 0;
        QTest::newRow("not a slide") << two << "2.jpg" << -1;
        QTest::newRow("no slides") << QStringList{} << "1.jpg" << -1;
        // An empty name is expected to find nothing, not the first slide.
        QTest::newRow("empty name finds nothing") << two << "" << -1;
    }
    void slideLookup()
    {
        QFETCH(QStringList, slides);
        QFETCH(QString, name);
        TextList files;
        // The look-up reads a TextList filled from the row's list.
        files.setItems(slides);
        QTEST(slideIndexContaining(files, name), "index");
    }

    void captionLine_data()
    {
        QTest::addColumn<QStringList>("slides");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("line");
        const QStringList ab{"/p/a.jpg", "/p/b.jpg"};
        QTest::newRow("not in the show") << ab << QStringList{"Sunset", "Dune"} << "c.jpg" << "Caption: none";
        // A caption of one space counts as none, like an empty one.
        QTest::newRow("blank caption of a new slide") << ab << QStringList{" ", "Dune"} << "a.jpg" << "Caption: none";
        QTest::newRow("empty caption") << ab << QStringList{"", "Dune"} << "a.jpg" << "Caption: none";
        // Tab and carriage return lie below code 32, so this caption trims to nothing, like a
        // blank.
        QTest::newRow("control characters only") << ab << QStringList{"\t\r ", "Dune"} << "a.jpg" << "Caption: none";
        // Blankness is judged on the trimmed text, but the line shows the caption as stored,
        // spaces kept.
        QTest::newRow("as stored, untrimmed") << ab << QStringList{"  Sunset ", "Dune"} << "a.jpg" << "Caption:   Sunset ";
        QTest::newRow("second slide") << ab << QStringList{"Sunset", "Dune"} << "b.jpg" << "Caption: Dune";
        // An opened show can hold fewer captions than slides.
        QTest::newRow("no caption entry") << ab << QStringList{"Sunset"} << "b.jpg" << "Caption: none";
        // The look-up lands on slide 0 by substring, so its caption is the one shown.
        QTest::newRow("earlier slide found by substring")
            << QStringList{"/A/IMG1.jpg", "/B/1.jpg"} << QStringList{"First", "Second"} << "1.jpg"
            << "Caption: First";
    }
    void captionLine()
    {
        QFETCH(QStringList, slides);
        QFETCH(QStringList, captions);
        QFETCH(QString, name);
        TextList files;
        files.setItems(slides);
        TextList caps;
        caps.setItems(captions);
        QTEST(viewerCaptionLine(files, caps, name), "line");
    }

    void trimCaption_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("blanks") << "  a b  " << "a b";
        // Codes 1, 9 and 31 are stripped from both ends.
        QTest::newRow("controls") << QString("\x01\ta\x1f") << "a";
        // A caption of blanks alone trims to the empty string.
        QTest::newRow("only blanks") << "   " << "";
        // Above code 32 nothing is trimmed, not even a no-break space.
        QTest::newRow("no-break space stays") << QString(QChar(0xa0)) + "a" << QString(QChar(0xa0)) + "a";
    }
    void trimCaption()
    {
        QFETCH(QString, text);
        QTEST(lumetra::trimCaption(text), "trimmed");
    }

    void texts()
    {
        QCOMPARE(viewerFileLine("beach.jpg"), QString("File: beach.jpg"));
        QCOMPARE(viewerZoomLine(35), QString("Zoom: 35%"));
        // The window caption joins the program name and the file name with " - ".
        QCOMPARE(viewerWindowCaption("Lumetra", "beach.jpg"), QString("Lumetra - beach.jpg"));
        QCOMPARE(printScaleLine(150), QString("Scale: 150%"));
    }

    void decodeSize_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("target");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QSize>("decode");
        // 2^40 bytes is far above any image here, so the limit plays no part in the rows that use
        // it.
        const qint64 ample = 1ll << 40;
        QTest::newRow("shown smaller: decoded at the shown size")
            << QSize(10000, 10000) << QSize(2500, 2500) << ample << QSize(2500, 2500);
        QTest::newRow("shown at full size: whole image")
            << QSize(10000, 10000) << QSize(10000, 10000) << ample << QSize(10000, 10000);
        QTest::newRow("zoomed past the image: whole image, never larger")
            << QSize(10000, 10000) << QSize(20000, 20000) << ample << QSize(10000, 10000);
        // A 0 x 0 target still plans 1 x 1; a non-empty image never gets an empty plan from a
        // small target.
        QTest::newRow("tiny at 25%: at least a pixel")
            << QSize(2, 3) << QSize(0, 0) << ample << QSize(1, 1);
        // 10000 x 10000 takes 400 MB; within 100 MB half the sides remain.
        QTest::newRow("over the limit: largest within it")
            << QSize(10000, 10000) << QSize(20000, 20000) << qint64(100000000) << QSize(5000, 5000);
        // At 4 bytes a pixel, 12000 x 6000 is 288 MB, and 6000 x 3000 takes exactly the 72,000,000
        // allowed.
        QTest::newRow("over the limit keeps the proportions")
            << QSize(12000, 6000) << QSize(12000, 6000) << qint64(72000000) << QSize(6000, 3000);
        // Shown at two thirds, 30000 x 20000 would be decoded whole (libjpeg
        // scales only by 1/2, 1/4, 1/8): past 2 GB, so at half size instead.
        QTest::newRow("a huge image at two thirds: a half-size decode")
            << QSize(30000, 20000) << QSize(20000, 13333) << qint64(2048) * 1024 * 1024
            << QSize(15000, 10000);
        // An eighth of 60000 is 7500; 7500 x 7500 at 4 bytes is 225,000,000, above the 104,857,600
        // bytes of 100 MiB, so nothing is planned.
        QTest::newRow("too large even at an eighth")
            << QSize(60000, 60000) << QSize(60000, 60000) << qint64(100) * 1024 * 1024 << QSize();
        // An image with no pixels plans an empty size.
        QTest::newRow("no pixels") << QSize(0, 0) << QSize(100, 100) << ample << QSize();
    }
    void decodeSize()
    {
        QFETCH(QSize, image);
        QFETCH(QSize, target);
        QFETCH(qint64, limit);
        const QSize decode = decodeSizeFor(image, target, DecodeBudget(limit));
        QTEST(decode, "decode");
        // Every plan, the empty one included, stays within the limit in bytes.
        QVERIFY(decodedBytes(decode) <= limit);
        // What the viewer plans, the loader's budget allows.
        if (!decode.isEmpty())
            QVERIFY(DecodeBudget(limit).allows(image, decode));
    }

    void needsDecodeWhenTooSmall_data()
    {
        QTest::addColumn<QSize>("decoded");
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<bool>("needs");
        // With nothing decoded, a decode is always needed.
        QTest::newRow("nothing decoded") << QSize() << QSize(10, 10) << true;
        QTest::newRow("same size") << QSize(320, 240) << QSize(320, 240) << false;
        // A larger decode is reused when zooming out.
        QTest::newRow("larger serves a zoom out") << QSize(640, 480) << QSize(320, 240) << false;
        QTest::newRow("zoom past what was decoded") << QSize(320, 240) << QSize(960, 720) << true;
        // One short side is enough to need a new decode.
        QTest::newRow("one side short") << QSize(320, 240) << QSize(320, 241) << true;
    }
    void needsDecodeWhenTooSmall()
    {
        QFETCH(QSize, decoded);
        QFETCH(QSize, wanted);
        QTEST(needsDecode(decoded, wanted), "needs");
    }
};

QTEST_GUILESS_MAIN(TestViewerRules)
#include "tst_viewerrules.moc"
