// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/slidefit.h"

#include <QtTest>

#include <algorithm>

using namespace lumetra;

namespace {

// The same fit with the factor and the products in plain double, to show
// where the float factor and extended arithmetic make a difference.
QSize doubleFit(int W, int H, int SW, int SH)
{
    const int dy = H + ShowHeightMargin - SH;
    const int dx = W - SW + ShowWidthAllowance;
    const double f = std::min(double(H - dy) / H, double(W - dx) / W);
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

        // The width overflows more (435 pixels against 345), but its factor
        // 589/1024 would leave the picture 441 high in 429: the height's
        // smaller factor 423/768 decides, and the picture now fits both
        // ways (it used to be 588 x 441 at top 0, and the area scrolled).
        QTest::newRow("1024x768 fits both ways") << 1024 << 768 << 612 << 429 << true << 563 << 422 << 24 << 3 << true;
        QTest::newRow("600x800 height wins") << 600 << 800 << 612 << 429 << true << 316 << 422 << 148 << 3 << true;
        QTest::newRow("320x240 fits") << 320 << 240 << 612 << 429 << true << 320 << 240 << 146 << 94 << false;
        QTest::newRow("589x400 both overflows 0") << 589 << 400 << 612 << 406 << true << 589 << 400 << 11 << 3 << false;
        QTest::newRow("590x400 width by one") << 590 << 400 << 612 << 406 << true << 588 << 398 << 12 << 4 << true;
        QTest::newRow("1024x768 fitting off") << 1024 << 768 << 612 << 429 << false << 1024 << 768 << 0 << 0 << false;
        QTest::newRow("320x240 fitting off") << 320 << 240 << 612 << 429 << false << 320 << 240 << 146 << 94 << false;
        // Height overflow only: dy = 1, dx < 0.
        QTest::newRow("400x424 height by one") << 400 << 424 << 612 << 429 << true << 398 << 422 << 107 << 3 << true;
        // Equal overflows of 411: the width's factor 589/1000 would leave the
        // picture 451 high in 363; the height's 357/768 is smaller, and the
        // picture now fits both ways (it used to be 588 x 451 at top 0).
        QTest::newRow("equal overflows fit both ways") << 1000 << 768 << 612 << 363 << true << 464 << 356 << 74 << 3 << true;
        // Photos on today's screens and in videos, which cannot scroll: a
        // 4:3 phone photo and a 3:2 camera photo on 1920 x 1080 (full screen,
        // no caption bar), in 4K, upright on a phone, and a picture of the
        // screen's own size, which keeps the margins.
        QTest::newRow("4000x3000 on 1920x1080") << 4000 << 3000 << 1920 << 1080 << true << 1431 << 1073 << 244 << 3 << true;
        QTest::newRow("6000x4000 on 1920x1080") << 6000 << 4000 << 1920 << 1080 << true << 1610 << 1073 << 155 << 3 << true;
        QTest::newRow("4000x3000 on 3840x2160") << 4000 << 3000 << 3840 << 2160 << true << 2871 << 2153 << 484 << 3 << true;
        QTest::newRow("3000x4000 on 1080x1920") << 3000 << 4000 << 1080 << 1920 << true << 1056 << 1408 << 12 << 256 << true;
        QTest::newRow("1920x1080 on 1920x1080") << 1920 << 1080 << 1920 << 1080 << true << 1896 << 1066 << 12 << 7 << true;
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
        // Fitted, the picture lies inside the area less the margins, whole.
        if (autoSize && p.scaled) {
            QVERIFY(p.width <= qMax(0, areaW - ShowWidthAllowance));
            QVERIFY(p.height <= qMax(0, areaH - ShowHeightMargin));
        }
    }

    // Over photos of every common shape and the screens and frames they are
    // shown on: a fitted picture lies inside the area less its margins on
    // both axes, and fills it along one of them (to the pixel the
    // truncation takes).
    void fitsBothWaysAndFillsOne_data()
    {
        QTest::addColumn<QSize>("area");
        for (const QSize area : {QSize(612, 429), QSize(1280, 720), QSize(1920, 1080), QSize(1920, 1057),
                                 QSize(3840, 2160), QSize(1080, 1920), QSize(1280, 1024)})
            QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(area.width()).arg(area.height()))) << area;
    }
    void fitsBothWaysAndFillsOne()
    {
        QFETCH(QSize, area);
        const int roomW = area.width() - ShowWidthAllowance;
        const int roomH = area.height() - ShowHeightMargin;
        for (const QSize shape : {QSize(4, 3), QSize(3, 2), QSize(16, 9), QSize(1, 1), QSize(3, 4),
                                  QSize(2, 3), QSize(9, 16), QSize(21, 9)}) {
            for (const int unit : {250, 500, 1000, 1500, 2000}) {
                const int W = shape.width() * unit;
                const int H = shape.height() * unit;
                const SlidePlacement p = fitSlide(W, H, area.width(), area.height(), true);
                const QString what = QStringLiteral("%1x%2 -> %3x%4").arg(W).arg(H).arg(p.width).arg(p.height);
                QVERIFY2(p.width <= std::max(W, roomW) && p.height <= std::max(H, roomH), qPrintable(what));
                if (!p.scaled) {
                    QCOMPARE(QSize(p.width, p.height), QSize(W, H)); // never enlarged
                    continue;
                }
                QVERIFY2(p.width <= roomW && p.height <= roomH, qPrintable(what));
                QVERIFY2(p.width >= roomW - 1 || p.height >= roomH - 1, qPrintable(what));
            }
        }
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
