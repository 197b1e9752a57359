// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/previewfit.h"

#include <QtTest>

using namespace lumetra;

class TestPreviewFit : public QObject {
    Q_OBJECT
private slots:
    void table_data();
    void table();
};

void TestPreviewFit::table_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("shownW");
    QTest::addColumn<int>("shownH");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::newRow("640x480 width decides") << 640 << 480 << 167 << 125 << 17 << 31;
    QTest::newRow("480x640 height decides") << 480 << 640 << 94 << 125 << 54 << 31;
    QTest::newRow("1000x958 equal excess, width") << 1000 << 958 << 167 << 160 << 17 << 13;
    QTest::newRow("1000x960 height") << 1000 << 960 << 130 << 125 << 36 << 31;
    QTest::newRow("167x140 height") << 167 << 140 << 149 << 125 << 26 << 31;
    QTest::newRow("168x125 width") << 168 << 125 << 167 << 124 << 17 << 31;
    QTest::newRow("167x125 kept") << 167 << 125 << 167 << 125 << 17 << 31;
    QTest::newRow("100x100 never enlarged") << 100 << 100 << 100 << 100 << 51 << 43;
    // A very wide panorama: the width decides and the height stays tiny.
    QTest::newRow("6000x400 panorama") << 6000 << 400 << 167 << 11 << 17 << 88;
    QTest::newRow("1x1") << 1 << 1 << 1 << 1 << 100 << 93;
    QTest::newRow("400x300 width decides") << 400 << 300 << 167 << 125 << 17 << 31;
    // The factor is a float: 125/600 as a float lies below the exact value,
    // so 300 x f + 0.5 stays under 63 (a double factor would give 63).
    QTest::newRow("300x600 float factor") << 300 << 600 << 62 << 125 << 70 << 31;
    QTest::newRow("6x300 float factor") << 6 << 300 << 2 << 125 << 100 << 31;
    // Equal overhangs (100 each): the width decides and the height stays over 125.
    QTest::newRow("267x225 tie goes to width") << 267 << 225 << 167 << 141 << 17 << 23;
    // Overhang in pixels, not ratio: 1000x900 overhangs more in width.
    QTest::newRow("1000x900 axis by pixels") << 1000 << 900 << 167 << 150 << 17 << 18;
    QTest::newRow("no pixels") << 0 << 0 << 0 << 0 << 101 << 93;
}

void TestPreviewFit::table()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, shownW);
    QFETCH(int, shownH);
    QFETCH(int, left);
    QFETCH(int, top);
    const PreviewPlacement p = previewFit(w, h);
    QCOMPARE(p.width, shownW);
    QCOMPARE(p.height, shownH);
    QCOMPARE(p.left, left);
    QCOMPARE(p.top, top);
}

QTEST_GUILESS_MAIN(TestPreviewFit)
#include "tst_previewfit.moc"
