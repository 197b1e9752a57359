// SPDX-License-Identifier: GPL-3.0-or-later
// The caption bar on screens of every size: the scale a desktop usually gives
// the screen, and the bar's sizes at that scale (what a video's frame draws).
#include "show/showcaption.h"

#include <QtTest>

using namespace lumetra;

class TestCaptionScale : public QObject {
    Q_OBJECT
private slots:
    void scaleOfAScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("padding");
        // The video's frame sizes, and the screens around them.
        QTest::newRow("1280x720") << QSize(1280, 720) << 1.0 << 23 << 13 << 1 << 4;
        QTest::newRow("1920x1080") << QSize(1920, 1080) << 1.0 << 23 << 13 << 1 << 4;
        QTest::newRow("1080x1920, upright") << QSize(1080, 1920) << 1.0 << 23 << 13 << 1 << 4;
        QTest::newRow("3840x2160") << QSize(3840, 2160) << 2.0 << 46 << 26 << 2 << 8;
        QTest::newRow("2160x3840, upright") << QSize(2160, 3840) << 2.0 << 46 << 26 << 2 << 8;
        QTest::newRow("2560x1440") << QSize(2560, 1440) << 1.25 << 29 << 16 << 1 << 5;
        QTest::newRow("2880x1620") << QSize(2880, 1620) << 1.5 << 35 << 20 << 2 << 6;
        QTest::newRow("7680x4320") << QSize(7680, 4320) << 4.0 << 92 << 52 << 4 << 16;
        QTest::newRow("1920x1200") << QSize(1920, 1200) << 1.0 << 23 << 13 << 1 << 4;
        // Small frames never shrink the bar below the show's own.
        QTest::newRow("640x360") << QSize(640, 360) << 1.0 << 23 << 13 << 1 << 4;
        QTest::newRow("empty") << QSize(0, 0) << 1.0 << 23 << 13 << 1 << 4;
    }
    void scaleOfAScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(double, scale);
        QFETCH(int, height);
        QFETCH(int, text);
        QFETCH(int, line);
        QFETCH(int, padding);
        QCOMPARE(usualDesktopScale(screen), scale);
        const CaptionBarMetrics m = captionBarMetrics(usualDesktopScale(screen));
        QCOMPARE(m.height, height);
        QCOMPARE(m.textPixels, text);
        QCOMPARE(m.line, line);
        QCOMPARE(m.padding, padding);
        // The text and its bevels keep fitting in the bar.
        QVERIFY(m.textPixels + 4 * m.line <= m.height);
    }

    // Scales that no screen gives never make a bar smaller than the show's
    // or absurdly large.
    void oddScales_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("height");
        QTest::newRow("below 1") << 0.5 << 23;
        QTest::newRow("negative") << -2.0 << 23;
        QTest::newRow("not a number") << qQNaN() << 23;
        QTest::newRow("infinite") << qInf() << 23;
        QTest::newRow("huge") << 1e9 << 23 * 16;
    }
    void oddScales()
    {
        QFETCH(double, scale);
        QTEST(captionBarMetrics(scale).height, "height");
    }
};

QTEST_GUILESS_MAIN(TestCaptionScale)
#include "tst_captionscale.moc"
