// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/viewerzoom.h"

#include <QtTest>

#include <limits>

using namespace lumetra;

// Checks the viewer's zoom rounding and placement against results pinned to extended precision.
class TestViewerZoom : public QObject {
    Q_OBJECT
private slots:
    // The rule rests on the 80-bit extended format (64-bit mantissa).
    void extendedPrecision()
    {
        // Where long double has only double's 53 bits, this check fails first, ahead of the rows
        // whose numbers depend on it.
        QCOMPARE(std::numeric_limits<long double>::digits, 64);
        QVERIFY(0.01L < 0.01);
    }

    void zoom_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("shown");
        // Truncates side × (zoom × 0.01) in double and sets it beside the expected result to show
        // where the two part.
        QTest::addColumn<int>("inDouble"); // the same formula in plain double
        // The extended 0.01 lies below a hundredth: exact products lose a pixel.
        QTest::newRow("30% of 100") << 100 << 30 << 29 << 30;
        // As with 30 % of 100, 640 and 480 at 30 % come out one pixel under the double results.
        QTest::newRow("30% of 640") << 640 << 30 << 191 << 192;
        QTest::newRow("30% of 480") << 480 << 30 << 143 << 144;
        QTest::newRow("25% of 100") << 100 << 25 << 25 << 25;
        QTest::newRow("50% of 640") << 640 << 50 << 320 << 320;
        QTest::newRow("150% of 640") << 640 << 150 << 960 << 960;
        QTest::newRow("35% of 1000") << 1000 << 35 << 350 << 350;
        QTest::newRow("not whole: 33% of 100") << 100 << 33 << 33 << 33;
        QTest::newRow("zero side") << 0 << 150 << 0 << 0;
    }
    void zoom()
    {
        QFETCH(int, side);
        QFETCH(int, zoom);
        QTEST(zoomSide(side, zoom), "shown");
        QTEST(int(side * (zoom * 0.01)), "inDouble");
    }

    // At the track bar's ticks typical photo sizes come out exact.
    void ticksAreExact()
    {
        const int sides[] = {100, 240, 320, 480, 600, 640, 768, 800, 960, 1024,
                             1080, 1200, 1280, 1600, 1920, 2048, 3000, 4000};
        // Ticks run from 25 to 200 in steps of 25. Only sides whose product with the zoom is a
        // multiple of 100 are checked, e.g. 640 × 25 / 100 = 160.
        for (int z = 25; z <= 200; z += 25)
            for (int side : sides)
                if (side * z % 100 == 0)
                    QCOMPARE(zoomSide(side, z), side * z / 100);
    }

    void zoomIsKeptInRange()
    {
        // A zoom of 5 is raised to 25 and one of 400 lowered to 200, giving 25 and 200 pixels of a
        // 100-pixel side.
        QCOMPARE(zoomSide(100, 5), 25);
        QCOMPARE(zoomSide(100, 400), 200);
    }

    void place_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<ViewerSize>("size");
        QTest::addColumn<ViewerPos>("pos");
        // 640 x 480 in a 612 x 448 client area.
        QTest::newRow("100%: larger than the area") << 100 << ViewerSize{640, 480} << ViewerPos{0, 0};
        // Across, (612 − 320) / 2 = 146; down, the expected 84 matches (448 − 240 − 40) / 2.
        QTest::newRow("50%: centred") << 50 << ViewerSize{320, 240} << ViewerPos{146, 84};
        QTest::newRow("150%: from the corner") << 150 << ViewerSize{960, 720} << ViewerPos{0, 0};
        // (612 − 191) / 2 = 210.5 and (448 − 143 − 40) / 2 = 132.5 both truncate.
        QTest::newRow("30%: odd halves truncate") << 30 << ViewerSize{191, 143} << ViewerPos{210, 132};
    }
    void place()
    {
        QFETCH(int, zoom);
        const ViewerSize s = zoomImage(640, 480, zoom);
        QTEST(s, "size");
        QTEST(placeImage(612, 448, s), "pos");
    }

    // Equal sizes do not centre: only a larger client area does.
    void placeAtEdges()
    {
        // Each height here is 40 rows more than its width would need: 520 − 480 − 40 leaves
        // nothing, like 640 − 640.
        QCOMPARE(placeImage(640, 520, {640, 480}), (ViewerPos{0, 0}));
        // One spare pixel each way halves to 0.5 and truncates to 0.
        QCOMPARE(placeImage(641, 521, {640, 480}), (ViewerPos{0, 0}));
        QCOMPARE(placeImage(642, 522, {640, 480}), (ViewerPos{1, 1}));
    }
};

// Makes both types usable as QTest column types.
Q_DECLARE_METATYPE(ViewerSize)
Q_DECLARE_METATYPE(ViewerPos)

QTEST_GUILESS_MAIN(TestViewerZoom)
#include "tst_viewerzoom.moc"
