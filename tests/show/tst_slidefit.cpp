// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/slidefit.h"

#include <QtTest>

using namespace lumetra;

namespace {

// The same fit with the factor and the products in plain double, to show
// where the float factor and extended arithmetic make a difference.
QSize doubleFit(int W, int H, int SW, int SH)
{
    const int dy = H + ShowHeightMargin - SH;
    const int dx = W - SW + ShowWidthAllowance;
    const double f = dx < dy ? double(H - dy) / H : double(W - dx) / W;
    return QSize(int(W * f - 0.5), int(H * f - 0.5));
}

} // namespace

class TestSlideFit : public QObject {
    Q_OBJECT
private slots:
    void fit_data()
    {
        QTest::addColumn<int>("W");
        QTest::addColumn<int>("H");
        QTest::addColumn<int>("areaW");
        QTest::addColumn<int>("areaH");
        QTest::addColumn<bool>("autoSize");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<bool>("scaled");

        // Width overflow 435 beats height overflow 345: the height still
        // overflows and the area scrolls vertically.
        QTest::newRow("1024x768 wide wins") << 1024 << 768 << 612 << 429 << true << 588 << 441 << 12 << 0 << true;
        QTest::newRow("600x800 height wins") << 600 << 800 << 612 << 429 << true << 316 << 422 << 148 << 3 << true;
        QTest::newRow("320x240 fits") << 320 << 240 << 612 << 429 << true << 320 << 240 << 146 << 94 << false;
        QTest::newRow("589x400 both overflows 0") << 589 << 400 << 612 << 406 << true << 589 << 400 << 11 << 3 << false;
        QTest::newRow("590x400 width by one") << 590 << 400 << 612 << 406 << true << 588 << 398 << 12 << 4 << true;
        QTest::newRow("1024x768 fitting off") << 1024 << 768 << 612 << 429 << false << 1024 << 768 << 0 << 0 << false;
        QTest::newRow("320x240 fitting off") << 320 << 240 << 612 << 429 << false << 320 << 240 << 146 << 94 << false;
        // Height overflow only: dy = 1, dx < 0.
        QTest::newRow("400x424 height by one") << 400 << 424 << 612 << 429 << true << 398 << 422 << 107 << 3 << true;
        // Equal overflows: the width decides (f = 589/1000).
        QTest::newRow("tie goes to width") << 1000 << 768 << 612 << 363 << true << 588 << 451 << 12 << 0 << true;
        // 423/600 as a float lies below 0.705: 300 x f - 0.5 stays under 211.
        QTest::newRow("300x600 float factor") << 300 << 600 << 612 << 429 << true << 210 << 422 << 201 << 3 << true;
        QTest::newRow("320x640 float factor") << 320 << 640 << 612 << 429 << true << 210 << 422 << 201 << 3 << true;
        // No pixels, no room: sizes never negative, nothing divides by zero.
        QTest::newRow("empty image") << 0 << 0 << 612 << 429 << true << 0 << 0 << 306 << 214 << false;
        QTest::newRow("no width") << 0 << 900 << 612 << 429 << true << 0 << 900 << 306 << 0 << false;
        QTest::newRow("widest possible image") << 2147483647 << 1 << 612 << 429 << true << 588 << 0 << 12 << 214 << true;
        QTest::newRow("area smaller than margins") << 100 << 100 << 10 << 4 << true << 0 << 0 << 5 << 2 << true;
    }
    void fit()
    {
        QFETCH(int, W);
        QFETCH(int, H);
        QFETCH(int, areaW);
        QFETCH(int, areaH);
        QFETCH(bool, autoSize);
        const SlidePlacement p = fitSlide(W, H, areaW, areaH, autoSize);
        QTEST(p.width, "width");
        QTEST(p.height, "height");
        QTEST(p.left, "left");
        QTEST(p.top, "top");
        QTEST(p.scaled, "scaled");
    }

    // A visible caption bar makes the area shorter; the fit follows it.
    void captionBarShrinksArea()
    {
        const SlidePlacement noBar = fitSlide(600, 800, 612, 429, true);
        const SlidePlacement bar = fitSlide(600, 800, 612, 429 - 23, true);
        QCOMPARE(noBar.height, 422);
        QCOMPARE(bar.height, 399);
        QCOMPARE(bar.width, 299);
    }

    void differsFromDouble_data()
    {
        QTest::addColumn<int>("W");
        QTest::addColumn<int>("H");
        QTest::addColumn<QSize>("fitted");
        QTest::addColumn<QSize>("inDouble");
        QTest::newRow("300x600") << 300 << 600 << QSize(210, 422) << QSize(211, 422);
        QTest::newRow("320x640") << 320 << 640 << QSize(210, 422) << QSize(211, 422);
        QTest::newRow("325x450") << 325 << 450 << QSize(304, 422) << QSize(305, 422);
    }
    void differsFromDouble()
    {
        QFETCH(int, W);
        QFETCH(int, H);
        const SlidePlacement p = fitSlide(W, H, 612, 429, true);
        QTEST(QSize(p.width, p.height), "fitted");
        QTEST(doubleFit(W, H, 612, 429), "inDouble");
    }
};

QTEST_GUILESS_MAIN(TestSlideFit)
#include "tst_slidefit.moc"
