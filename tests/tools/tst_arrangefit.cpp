// The arrange dialog's preview uses the main preview's fit (tested in
// tests/browser/tst_previewfit.cpp); here only what it adds.
#include "tools/arrangefit.h"

#include <QtTest>

using namespace lumetra;

class TestArrangeFit : public QObject {
    Q_OBJECT
private slots:
    // The rows put the edge at 167 by 125. That size is kept, one pixel wider is scaled, and a
    // tall picture is scaled by its height.
    void scaled_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<bool>("scaled");
        QTest::newRow("100x100 keeps its size") << 100 << 100 << false;
        QTest::newRow("167x125 fits exactly") << 167 << 125 << false;
        QTest::newRow("168x125 width by one") << 168 << 125 << true;
        QTest::newRow("300x600 height decides") << 300 << 600 << true;
        // An empty picture is not reported as scaled.
        QTest::newRow("no pixels") << 0 << 0 << false;
    }
    void scaled()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        const ArrangePreview p = fitArrangePreview(w, h);
        QTEST(p.scaled, "scaled");
        // Apart from the scaled flag, the result must match previewFit for the same size.
        QCOMPARE(static_cast<const PreviewPlacement &>(p), previewFit(w, h));
    }
};

QTEST_GUILESS_MAIN(TestArrangeFit)
#include "tst_arrangefit.moc"
