// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/statustext.h"

#include <QtTest>

using namespace lumetra;

// Table-driven check of statusTexts, the three status bar strings built from slide count, track
// count, seconds per slide, auto-advance and loop.
class TestStatusText : public QObject {
    Q_OBJECT
private slots:
    void panels_data()
    {
        QTest::addColumn<int>("slides");
        QTest::addColumn<int>("tracks");
        QTest::addColumn<int>("delay");
        QTest::addColumn<bool>("advance");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("slidesText");
        QTest::addColumn<QString>("tracksText");
        QTest::newRow("start-up") << 0 << 0 << 10 << true << true << "Duration: 0 seconds [Loop]" << "Slides: 0" << "Tracks: 0";
        // 12 slides at 10 seconds give 120 seconds, shown as 2 minutes with no seconds part; whole
        // minutes keep a trailing space before the loop tag, hence the double space.
        QTest::newRow("whole minutes, loop") << 12 << 2 << 10 << true << true << "Duration: 2 minutes  [Loop]" << "Slides: 12" << "Tracks: 2";
        // 7 × 15 = 105 seconds: one minute, singular, and 45 seconds.
        QTest::newRow("one minute and seconds") << 7 << 1 << 15 << true << false << "Duration: 1 minute 45 seconds" << "Slides: 7" << "Tracks: 1";
        // 43 × 7 = 301 seconds: 5 minutes and a singular 1 second.
        QTest::newRow("one second") << 43 << 0 << 7 << true << false << "Duration: 5 minutes 1 second" << "Slides: 43" << "Tracks: 0";
        QTest::newRow("seconds only") << 1 << 0 << 5 << true << false << "Duration: 5 seconds" << "Slides: 1" << "Tracks: 0";
        // 6 × 10 = 60 seconds: the whole minute keeps its trailing space even without the loop
        // tag.
        QTest::newRow("whole minute, no loop") << 6 << 0 << 10 << true << false << "Duration: 1 minute " << "Slides: 6" << "Tracks: 0";
        // Without auto-advance the duration becomes a fixed text, whatever the delay or loop.
        QTest::newRow("manual, loop") << 12 << 4 << 10 << false << true << "Duration: [manual advance]" << "Slides: 12" << "Tracks: 4";
        QTest::newRow("manual, no loop") << 0 << 0 << 45 << false << false << "Duration: [manual advance]" << "Slides: 0" << "Tracks: 0";
        // 1500 × 45 = 67500 seconds stays in minutes, 1125, with no larger unit.
        QTest::newRow("largest show") << 1500 << 100 << 45 << true << false << "Duration: 1125 minutes " << "Slides: 1500" << "Tracks: 100";
    }
    void panels()
    {
        QFETCH(int, slides);
        QFETCH(int, tracks);
        QFETCH(int, delay);
        QFETCH(bool, advance);
        QFETCH(bool, loop);
        QFETCH(QString, duration);
        // Duration is fetched and compared explicitly; the other two use QTEST, which reads the
        // expected value straight from the named column.
        const StatusTexts t = statusTexts(slides, tracks, delay, advance, loop);
        QCOMPARE(t.duration, duration);
        QTEST(t.slides, "slidesText");
        QTEST(t.tracks, "tracksText");
    }
};

QTEST_GUILESS_MAIN(TestStatusText)
#include "tst_statustext.moc"
