// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/pagelayout.h"

#include <QtTest>

using namespace lumetra;

namespace {

// The print rectangle with every step in plain double, to show where the
// float factor and the extended arithmetic make the difference.
PageRect doublePrintRect(int pw, int ph, int iw, int ih, int z)
{
    // Chooses the ratio by slack, not by which ratio is smaller. On a 4800 x 6600 page a 640 x 480
    // picture leaves 6120 rows against 4160 columns, so the width ratio 4800 / 640 = 7.5 is taken;
    // because the test is strict, equal slacks give the height ratio.
    const double fit = ph - ih > pw - iw ? double(pw) / iw : double(ph) / ih;
    // Multiplies the zoom fraction by half the fit, every factor in double: 100 % of 7.5 gives
    // 3.75.
    double s = z * 0.01 * fit * 0.5;
    // A 100 x 80 picture would reach 24 at 100 %; the scale never passes 20.
    if (s > 20.0)
        s = 20.0;
    PageRect r;
    // Centres by halving the spare width and truncating toward zero: (4800 − 2400) × 0.5 = 1200
    // for 640 x 480 at 100 %. A picture wider than the page gives a negative left.
    r.left = int((pw - iw * s) * 0.5);
    r.top = int((ph - ih * s) * 0.5);
    // The far edges add the truncated printed size to the truncated origin instead of truncating
    // the far edge itself, e.g. 2400 + 1200 = 3600.
    r.right = int(iw * s) + r.left;
    r.bottom = int(ih * s) + r.top;
    return r;
}

} // namespace

// Each _data slot declares columns and rows. The slot of the same name without the suffix runs
// once per row, reads the row with QFETCH and checks it against a named column with QTEST.
class TestPageLayout : public QObject {
    Q_OBJECT
private slots:
    void fitFactor_data()
    {
        QTest::addColumn<int>("pw");
        QTest::addColumn<int>("ph");
        QTest::addColumn<int>("iw");
        QTest::addColumn<int>("ih");
        QTest::addColumn<float>("fit");
        // 6600 − 480 = 6120 rows to spare beat 4800 − 640 = 4160 columns, so the fit is 4800 / 640
        // = 7.5.
        QTest::newRow("vertical slack larger: width decides") << 4800 << 6600 << 640 << 480 << 7.5f;
        // Turned sideways, 4800 − 480 = 4320 is not above 6600 − 640 = 5960, so the height ratio
        // 4800 / 480 = 10 is taken.
        QTest::newRow("horizontal slack larger: height decides") << 6600 << 4800 << 640 << 480 << 10.0f;
        // Slacks of 1000 − 300 and 1200 − 500 are both 700; the tie goes to the height, 1200 / 500
        // = 2.4.
        QTest::newRow("equal slacks: height decides") << 1000 << 1200 << 300 << 500 << 2.4f;
        // Slacks, not ratios: the height would fit better, the width decides.
        QTest::newRow("slack beats ratio") << 4800 << 6600 << 500 << 1000 << float(4800.0L / 500);
        // Same input as the row above: the quotient rounded once to float equals the float literal
        // for 9.6.
        QTest::newRow("nearest float to 9.6") << 4800 << 6600 << 500 << 1000 << 9.6f;
        // In each of these rows the slacks pick the ratio whose divisor is the zero side, and the
        // expected factor is 0.
        QTest::newRow("zero width divides nothing") << 4800 << 6600 << 0 << 480 << 0.0f;
        QTest::newRow("zero height divides nothing") << 6600 << 4800 << 640 << 0 << 0.0f;
    }
    void fitFactor()
    {
        QFETCH(int, pw);
        QFETCH(int, ph);
        QFETCH(int, iw);
        QFETCH(int, ih);
        QTEST(FitFactor(pw, ph, iw, ih), "fit");
    }

    void fitIsAboveDecimal()
    {
        // The float nearest 9.6 lies above it; the double nearest lies below.
        const float fit = FitFactor(4800, 6600, 500, 1000);
        // Widening the float to long double lets it be compared with 9.6L without rounding either
        // side down to float.
        QVERIFY(static_cast<long double>(fit) > 9.6L);
        // Holds only where long double is wider than double, the precondition checked by
        // extendedPrecision in tst_viewerzoom.
        QVERIFY(4800.0 / 500 < 9.6L);
    }

    void layout_data()
    {
        QTest::addColumn<int>("pw");
        QTest::addColumn<int>("ph");
        QTest::addColumn<int>("iw");
        QTest::addColumn<int>("ih");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<float>("scale");
        QTest::addColumn<PageRect>("printRect");
        QTest::addColumn<PageRect>("shape");   // left, top, right, bottom
        QTest::addColumn<PageRect>("preview");

        // Scale 3.75 prints 640 x 480 as 2400 x 1800, centred at (4800 − 2400) / 2 = 1200 and
        // (6600 − 1800) / 2 = 2400. Every portrait row expects the same shape.
        QTest::newRow("640x480 at 100%") << 4800 << 6600 << 640 << 480 << 100 << 3.75f
            << PageRect{1200, 2400, 3600, 4200} << PageRect{30, 18, 95, 107} << PageRect{50, 54, 74, 70};
        QTest::newRow("640x480 at 200%: full width") << 4800 << 6600 << 640 << 480 << 200 << 7.5f
            << PageRect{0, 1500, 4800, 5100} << PageRect{30, 18, 95, 107} << PageRect{34, 42, 91, 82};
        // 0.9375 gives a 600 x 450 print at 2100, 3075; the miniature's 62, 63, 62, 62 is 0 wide
        // and −1 high.
        QTest::newRow("640x480 at 25%: miniature empty") << 4800 << 6600 << 640 << 480 << 25 << 0.9375f
            << PageRect{2100, 3075, 2700, 3525} << PageRect{30, 18, 95, 107} << PageRect{62, 63, 62, 62};
        QTest::newRow("500x1000 at 100%: float fit above 9.6") << 4800 << 6600 << 500 << 1000 << 100 << 4.8f
            << PageRect{1199, 899, 3599, 5699} << PageRect{30, 18, 95, 107} << PageRect{50, 34, 74, 90};
        // 1000 × 9.6 = 9600 rows on a 6600-row page put the top at (6600 − 9600) / 2 = −1500 and
        // the bottom at 8100.
        QTest::newRow("500x1000 at 200%: runs past top and bottom") << 4800 << 6600 << 500 << 1000 << 200 << 9.6f
            << PageRect{0, -1500, 4800, 8100} << PageRect{30, 18, 95, 107} << PageRect{34, 2, 91, 123};
        // The fit is 4800 / 100 = 48, so 100 % would give 24. Capped at 20, the print is 2000 x
        // 1600, centred at 1400, 2500.
        QTest::newRow("100x80 capped at 20") << 4800 << 6600 << 100 << 80 << 100 << 20.0f
            << PageRect{1400, 2500, 3400, 4100} << PageRect{30, 18, 95, 107} << PageRect{53, 56, 72, 69};
        // The height ratio 10 halves to 5, giving 3200 x 2400 at 1700, 1200, and the shape becomes
        // 12, 26, 112, 98.
        QTest::newRow("landscape 640x480 at 100%") << 6600 << 4800 << 640 << 480 << 100 << 5.0f
            << PageRect{1700, 1200, 4900, 3600} << PageRect{12, 26, 112, 98} << PageRect{42, 48, 82, 76};
        // The slacks are equal, 4500 each, so the fit is 10. The expected shape has the landscape
        // row's left and right, not the portrait ones.
        QTest::newRow("square page counts as landscape") << 5000 << 5000 << 500 << 500 << 100 << 5.0f
            << PageRect{1250, 1250, 3750, 3750} << PageRect{12, 12, 112, 112} << PageRect{41, 41, 83, 83};
    }
    void layout()
    {
        QFETCH(int, pw);
        QFETCH(int, ph);
        QFETCH(int, iw);
        QFETCH(int, ih);
        QFETCH(int, zoom);
        const PageLayout l = LayoutPage(pw, ph, iw, ih, zoom);
        // Only valid layouts are compared here; the invalid ones are covered by noImageNoLayout.
        QVERIFY(l.valid);
        QTEST(l.printScale, "scale");
        QTEST(l.printRect, "printRect");
        QTEST(l.shape, "shape");
        QTEST(l.preview, "preview");
    }

    void miniatureOfSmallScaleIsEmpty()
    {
        // 640x480 at 25 %: the miniature comes out 0 wide and -1 high.
        const PageLayout l = LayoutPage(4800, 6600, 640, 480, 25);
        // Width and height are right minus left and bottom minus top, as 95 − 30 = 65 and 107 − 18
        // = 89 show, so the miniature's 62, 63, 62, 62 comes to 0 and −1.
        QCOMPARE(l.preview.width(), 0);
        QCOMPARE(l.preview.height(), -1);
        QCOMPARE(l.shape.width(), 65);
        QCOMPARE(l.shape.height(), 89);
    }

    void differsFromDouble_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<PageRect>("exact");
        QTest::addColumn<PageRect>("inDouble");
        // In double, 500 × 4.8 comes to exactly 2400 and the left to 1200. The expected layout
        // sits one pixel left and up, at 1199 and 899, with its far edges one less as well.
        QTest::newRow("100%") << 100 << PageRect{1199, 899, 3599, 5699} << PageRect{1200, 900, 3600, 5700};
        // At 200 % the print spans the full 4800 width from 0, and the two ways agree.
        QTest::newRow("200%") << 200 << PageRect{0, -1500, 4800, 8100} << PageRect{0, -1500, 4800, 8100};
    }
    void differsFromDouble()
    {
        QFETCH(int, zoom);
        QTEST(LayoutPage(4800, 6600, 500, 1000, zoom).printRect, "exact");
        QTEST(doublePrintRect(4800, 6600, 500, 1000, zoom), "inDouble");
    }

    void noImageNoLayout_data()
    {
        QTest::addColumn<int>("pw");
        QTest::addColumn<int>("ph");
        QTest::addColumn<int>("iw");
        QTest::addColumn<int>("ih");
        QTest::newRow("empty image") << 4800 << 6600 << 0 << 0;
        QTest::newRow("no width") << 4800 << 6600 << 0 << 480;
        QTest::newRow("no height") << 4800 << 6600 << 640 << 0;
        // A 0 x 0 page is refused as well, not only an empty picture.
        QTest::newRow("no page") << 0 << 0 << 640 << 480;
    }
    void noImageNoLayout()
    {
        QFETCH(int, pw);
        QFETCH(int, ph);
        QFETCH(int, iw);
        QFETCH(int, ih);
        const PageLayout l = LayoutPage(pw, ph, iw, ih, 100);
        QVERIFY(!l.valid);
        // An invalid layout leaves printRect equal to a default-constructed PageRect.
        QCOMPARE(l.printRect, PageRect{});
    }

    // What of the picture a print sends, and where it lands.
    void printPart_data()
    {
        // These QRects give width and height; printPart's test converts them to edge coordinates.
        QTest::addColumn<QRect>("printRect"); // left, top, width, height
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("source");
        QTest::addColumn<QRectF>("target");
        // On a printable page of 4800 x 6600.
        QTest::newRow("all on the page") << QRect(1200, 2400, 2400, 1800) << QSize(640, 480)
                                         << QRect(0, 0, 640, 480) << QRectF(1200, 2400, 2400, 1800);
        // 9.6 printer pixels a picture pixel: rows 156.25 to 843.75 show,
        // whole rows 156 to 843 are sent, placed where they belong.
        QTest::newRow("past top and bottom") << QRect(0, -1500, 4800, 9600) << QSize(500, 1000)
                                             << QRect(0, 156, 500, 688) << QRectF(0, -2.4, 4800, 6604.8);
        // One picture pixel per printer pixel: starting 100 left of and 50 above the page, columns
        // 100 to 4899 and rows 50 to 6649 fill it exactly.
        QTest::newRow("a picture at the printed size, past every edge")
            << QRect(-100, -50, 5000, 6700) << QSize(5000, 6700) << QRect(100, 50, 4800, 6600)
            << QRectF(0, 0, 4800, 6600);
        // The print starts at x = 4800, the page's right edge, so no column shows and the source
        // is an empty QRect.
        QTest::newRow("nothing on the page") << QRect(4800, 0, 1000, 100) << QSize(100, 10) << QRect()
                                             << QRectF();
    }
    void printPart()
    {
        QFETCH(QRect, printRect);
        QFETCH(QSize, picture);
        // PageRect holds edges, so right and bottom are left + width and top + height;
        // QRect::right() would be one less.
        const PageRect r{printRect.left(), printRect.top(), printRect.left() + printRect.width(),
                         printRect.top() + printRect.height()};
        const PrintPart part = lumetra::printPart(r, 4800, 6600, picture);
        QTEST(part.source, "source");
        // An empty source has no target to compare, so the last row's target is not checked.
        if (!part.source.isEmpty())
            QTEST(part.target, "target");
    }
};

// Lets PageRect serve as a QTest column and QFETCH type.
Q_DECLARE_METATYPE(PageRect)

QTEST_GUILESS_MAIN(TestPageLayout)
#include "tst_pagelayout.moc"
