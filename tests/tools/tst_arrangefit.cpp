#include "tools/arrangefit.h"

#include <QtTest>

using namespace lumetra;

class TestArrangeFit : public QObject {
    Q_OBJECT
private slots:
    void fit_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::newRow("100x100 keeps its size") << 100 << 100 << 100 << 100 << 51 << 43;
        QTest::newRow("400x300 width decides") << 400 << 300 << 167 << 125 << 17 << 31;
        // As a float 125/600 lies below the exact value: 300 f + 0.5 < 63.
        QTest::newRow("300x600 height decides") << 300 << 600 << 62 << 125 << 70 << 31;
        QTest::newRow("167x125 fits exactly") << 167 << 125 << 167 << 125 << 17 << 31;
        QTest::newRow("168x125 width by one") << 168 << 125 << 167 << 124 << 17 << 31;
        // Equal overhangs (100 each): the width decides and the height stays over 125.
        QTest::newRow("tie goes to width") << 267 << 225 << 167 << 141 << 17 << 23;
        // Overhang in pixels, not ratio: 1000x900 overhangs more in width.
        QTest::newRow("axis by pixels") << 1000 << 900 << 167 << 150 << 17 << 18;
        QTest::newRow("no pixels") << 0 << 0 << 0 << 0 << 101 << 93;
    }
    void fit()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        const ArrangePreview p = fitArrangePreview(w, h);
        QTEST(p.width, "width");
        QTEST(p.height, "height");
        QTEST(p.left, "left");
        QTEST(p.top, "top");
    }

    // The float factor is part of the rule: in double, 300x600 would be 63 wide.
    void differsFromDouble()
    {
        const double f = 125.0 / 600;
        QCOMPARE(int(300 * f + 0.5), 63);
        QCOMPARE(fitArrangePreview(300, 600).width, 62);
        QCOMPARE(int(6 * (125.0 / 300) + 0.5), 3);
        QCOMPARE(fitArrangePreview(6, 300).width, 2);
    }
};

QTEST_GUILESS_MAIN(TestArrangeFit)
#include "tst_arrangefit.moc"
