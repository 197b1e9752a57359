// SPDX-License-Identifier: GPL-3.0-or-later
// Fitting the slides to the music: Fit Slides to Music and the video's
// "End with the music".
#include "show/musicfit.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace lumetra;

namespace {

// Neither NaN nor Inf is a usable music length: the rows below expect both to give "0:00", "no
// music" or no value, like zero or a negative length.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

} // namespace

class TestMusicFit : public QObject {
    Q_OBJECT
private slots:

    // The length is rounded to the nearest whole second, with a half going up, before the form is
    // chosen. So 4.5 gives 0:05 and 59.5 gives 1:00, and the hour form begins only once the
    // rounded value reaches 3600.
    void lengthText_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0.0 << "0:00";
        QTest::newRow("4.4") << 4.4 << "0:04";
        QTest::newRow("4.5") << 4.5 << "0:05";
        QTest::newRow("59.5") << 59.5 << "1:00";
        QTest::newRow("130") << 130.0 << "2:10";
        QTest::newRow("3599.4") << 3599.4 << "59:59";
        // 3599.5 rounds up to 3600, so the hour form is used even though the unrounded value is
        // under an hour.
        QTest::newRow("3599.5") << 3599.5 << "1:00:00";
        QTest::newRow("3729") << 3729.0 << "1:02:09";
        QTest::newRow("36000") << 36000.0 << "10:00:00";
        // A negative length or NaN reads as no time at all rather than as a negative clock.
        QTest::newRow("negative") << -3.0 << "0:00";
        QTest::newRow("NaN") << NaN << "0:00";
    }
    void lengthText()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(musicLengthText(seconds), text);
    }

    // The delay is music divided by slides, rounded to the nearest second with a half going up,
    // and it fits only if it lands in 5..45. Otherwise delaySeconds is the nearer end of that
    // range and the text gives both lengths. For example, 179.9 / 40 = 4.4975 rounds to 4, so the
    // delay is 5 and the slides need 40 * 5 = 200 s, that is 3:20.
    void fitDelay_data()
    {
        QTest::addColumn<double>("music");
        QTest::addColumn<int>("slides");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<int>("delay");
        QTest::addColumn<QString>("text");
        QTest::newRow("2:10 for 40 slides") << 130.0 << 40 << false << 5
                                            << "The music lasts 2:10; 40 slides need at least 3:20 at 5 seconds each.";
        QTest::newRow("100 s, 10 slides") << 100.0 << 10 << true << 10 << "";
        QTest::newRow("104.9 s, 10 slides: nearest") << 104.9 << 10 << true << 10 << "";
        // 105 / 10 = 10.5, and a half rounds up to 11. At 109.9 (10.99 a slide) the result is
        // still 11: rounding, not cutting, gives the nearest.
        QTest::newRow("105 s, 10 slides: a half rounds up") << 105.0 << 10 << true << 11 << "";
        QTest::newRow("109.9 s, 10 slides: nearest, not cut") << 109.9 << 10 << true << 11 << "";
        QTest::newRow("4.5 s a slide: 5") << 180.0 << 40 << true << 5 << "";
        QTest::newRow("just under 4.5 s a slide")
            << 179.9 << 40 << false << 5 << "The music lasts 3:00; 40 slides need at least 3:20 at 5 seconds each.";
        QTest::newRow("45 s a slide") << 135.0 << 3 << true << 45 << "";
        // 136.47 / 3 = 45.49 rounds to 45 and fits. 137 / 3 = 45.67 rounds to 46, which is past
        // the range.
        QTest::newRow("45.49 s a slide") << 136.47 << 3 << true << 45 << "";
        QTest::newRow("45.67 s a slide")
            << 137.0 << 3 << false << 45 << "The music lasts 2:17; 3 slides last at most 2:15 at 45 seconds each.";
        QTest::newRow("4:10 for 3 slides")
            << 250.0 << 3 << false << 45 << "The music lasts 4:10; 3 slides last at most 2:15 at 45 seconds each.";
        // With one slide the text uses the singular verb: "slide needs" or "slide lasts".
        QTest::newRow("one slide, too little music")
            << 3.0 << 1 << false << 5 << "The music lasts 0:03; 1 slide needs at least 0:05 at 5 seconds each.";
        QTest::newRow("one slide, too much music")
            << 60.0 << 1 << false << 45 << "The music lasts 1:00; 1 slide lasts at most 0:45 at 45 seconds each.";
        QTest::newRow("one slide, 20 s") << 20.0 << 1 << true << 20 << "";
        QTest::newRow("hours")
            << 7200.0 << 100 << false << 45
            << "The music lasts 2:00:00; 100 slides last at most 1:15:00 at 45 seconds each.";
        QTest::newRow("1600 slides, an hour")
            << 3600.0 << 1600 << false << 5
            << "The music lasts 1:00:00; 1600 slides need at least 2:13:20 at 5 seconds each.";
        QTest::newRow("1600 slides, 20 hours") << 72000.0 << 1600 << true << 45 << "";
        // Hours keep growing with no days field: 1e12 s is 277777777 hours, 46 minutes and 40
        // seconds.
        QTest::newRow("days of music, one slide")
            << 1e12 << 1 << false << 45
            << "The music lasts 277777777:46:40; 1 slide lasts at most 0:45 at 45 seconds each.";
        // With no usable slide count or no usable music, fits is false, the delay is 0 and a fixed
        // sentence explains why. Music counts as unusable when it is zero, negative, NaN or
        // infinite.
        QTest::newRow("no slides") << 100.0 << 0 << false << 0 << "The show has no slides to fit to the music.";
        QTest::newRow("negative slides") << 100.0 << -2 << false << 0 << "The show has no slides to fit to the music.";
        QTest::newRow("no music") << 0.0 << 10 << false << 0 << "The show has no music to fit the slides to.";
        QTest::newRow("negative music") << -5.0 << 10 << false << 0 << "The show has no music to fit the slides to.";
        QTest::newRow("NaN music") << NaN << 10 << false << 0 << "The show has no music to fit the slides to.";
        QTest::newRow("endless music") << Inf << 10 << false << 0 << "The show has no music to fit the slides to.";
    }
    void fitDelay()
    {
        QFETCH(double, music);
        QFETCH(int, slides);
        QFETCH(bool, fits);
        QFETCH(int, delay);
        QFETCH(QString, text);
        const MusicFit fit = fitDelayToMusic(music, slides);
        QCOMPARE(fit.fits, fits);
        QCOMPARE(fit.delaySeconds, delay);
        QCOMPARE(fit.text, text);
    }

    // Over many shows: a delay that fits is the one of 5 to 45 whose show is
    // nearest the music, within half a second a slide; one that does not fit
    // has no delay of the range within that.
    void fitDelayIsNearest()
    {
        for (int slides : {1, 2, 3, 7, 40, 333, 1600}) {
            // Per-slide times step by 0.37 from 0.25 up to just under 60. This runs below, through
            // and above the 5..45 range without landing only on whole or half seconds.
            for (double perSlide = 0.25; perSlide < 60; perSlide += 0.37) {
                const double music = perSlide * slides;
                const MusicFit fit = fitDelayToMusic(music, slides);
                // The brute-force reference scans 5..45 for the smallest distance between show and
                // music. The strict < keeps the smaller delay on a tie.
                int best = 5;
                for (int d = 5; d <= 45; ++d)
                    if (std::abs(d * double(slides) - music) < std::abs(best * double(slides) - music))
                        best = d;
                const auto off = [&](int d) { return std::abs(d * double(slides) - music); };
                // Being within half a second per slide means a total distance of at most slides /
                // 2. For example, 40 slides allow 20 s either way.
                const bool close = off(best) <= slides / 2.0;
                const QByteArray what = QStringLiteral("%1 slides, %2 s: %3").arg(slides).arg(music).arg(fit.delaySeconds).toUtf8();
                QVERIFY2(fit.fits == close, what);
                // Equally near (a half) may go either way.
                QVERIFY2(off(fit.delaySeconds) - off(best) < 1e-6, what);
                // The text is empty exactly when the delay fits.
                QCOMPARE(fit.text.isEmpty(), fit.fits);
            }
        }
    }

    // ---- End with the music --------------------------------------------------

    void endWithMusic_data()
    {
        // The result is music / slides with a floor of one second and no upper bound. For example,
        // 39 s for 40 slides gives 1.0, and a day for one slide gives 86400. Unusable music or
        // slide counts give no value.
        QTest::addColumn<double>("music");
        QTest::addColumn<int>("slides");
        QTest::addColumn<double>("seconds"); // -1: none
        QTest::newRow("2:10 for 40 slides") << 130.0 << 40 << 3.25;
        QTest::newRow("200 s for 3 slides") << 200.0 << 3 << 200.0 / 3;
        QTest::newRow("a second each") << 40.0 << 40 << 1.0;
        QTest::newRow("under a second: 1") << 39.0 << 40 << 1.0;
        QTest::newRow("10 s for 40 slides: 1") << 10.0 << 40 << 1.0;
        QTest::newRow("a day, one slide") << 86400.0 << 1 << 86400.0;
        QTest::newRow("no slides") << 100.0 << 0 << -1.0;
        QTest::newRow("negative slides") << 100.0 << -1 << -1.0;
        QTest::newRow("no music") << 0.0 << 10 << -1.0;
        QTest::newRow("NaN music") << NaN << 10 << -1.0;
        QTest::newRow("endless music") << Inf << 10 << -1.0;
    }
    void endWithMusic()
    {
        QFETCH(double, music);
        QFETCH(int, slides);
        QFETCH(double, seconds);
        const std::optional<double> s = slideSecondsToEndWithMusic(music, slides);
        // A negative expected value marks the rows where the function must return an empty
        // optional.
        QCOMPARE(s.has_value(), seconds >= 0);
        if (s)
            QCOMPARE(*s, seconds);
    }
};

// QTEST_GUILESS_MAIN runs these slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestMusicFit)
#include "tst_musicfit.moc"
