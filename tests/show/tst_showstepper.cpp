// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/showstepper.h"

#include <QSet>
#include <QtTest>
#include <numeric>

using namespace lumetra;

namespace {

// Runs a script of show events and writes down what each one asked for:
//   events: B begin, T tick, N next, K back, P pause, R resume, F first,
//           Z last, E escape, C close; "L" / "l" turns the loop option on / off
//           between events (it is read afresh at every step).
//   outcome per event: the slide index shown, "end" (finished), "esc",
//           "closed", or "-" (nothing shown).
QString run(ShowStepper &s, int n, bool loop, bool advance, const QString &script)
{
    QStringList out;
    for (const QString &ev : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        ShowCommand c;
        switch (ev.at(0).toLatin1()) {
        case 'L': loop = true; continue;
        case 'l': loop = false; continue;
        case 'B': c = s.begin(n, loop, advance); break;
        case 'T': c = s.tick(n, loop); break;
        case 'N': c = s.next(n, loop); break;
        case 'K': c = s.back(n); break;
        case 'P': c = s.pause(n); break;
        case 'R': c = s.resume(n, loop); break;
        case 'F': c = s.first(n); break;
        case 'Z': c = s.last(n); break;
        case 'E': c = s.escape(n); break;
        case 'C': c = s.close(n); break;
        default: qFatal("bad event");
        }
        switch (c.end) {
        case ShowEnd::Finished: out << QStringLiteral("end"); break;
        case ShowEnd::Escaped: out << QStringLiteral("esc"); break;
        case ShowEnd::Closed: out << QStringLiteral("closed"); break;
        case ShowEnd::None:
            out << (c.showsSlide() ? QString::number(c.slide) : QStringLiteral("-"));
        }
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestShowStepper : public QObject {
    Q_OBJECT
private slots:
    void script_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<bool>("advance");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("slideIndex");

        QTest::newRow("timer runs through, no loop") << 3 << false << true << "B T T T T" << "0 1 2 end -" << 0;
        QTest::newRow("timer wraps with loop") << 3 << true << true << "B T T T T" << "0 1 2 0 1" << 2;
        QTest::newRow("one slide, no loop: ends one delay later") << 1 << false << true << "B T" << "0 end" << 0;
        QTest::newRow("one slide, loop: reloads every delay") << 1 << true << true << "B T T" << "0 0 0" << 1;
        QTest::newRow("loop read afresh at each step") << 2 << true << true << "B T T l T T" << "0 1 0 1 end" << 0;
        QTest::newRow("manual show: ticks do nothing") << 3 << false << false << "B T N N" << "0 - 1 2" << 3;
        QTest::newRow("next on last slide ends, no loop") << 3 << false << false << "B N N N" << "0 1 2 end" << 0;
        QTest::newRow("next on last slide wraps, loop") << 3 << true << false << "B N N N" << "0 1 2 0" << 1;
        QTest::newRow("back on first shows last") << 4 << false << true << "B K" << "0 3" << 4;
        QTest::newRow("back on first, then step ends (no loop)") << 4 << false << true << "B K T" << "0 3 end" << 0;
        QTest::newRow("back on first, then step wraps (loop)") << 4 << true << true << "B K T" << "0 3 0" << 1;
        QTest::newRow("back goes to the slide before") << 5 << false << true << "B T T K K" << "0 1 2 1 0" << 1;
        QTest::newRow("back with one slide") << 1 << false << true << "B K K" << "0 0 0" << 1;
        QTest::newRow("back never ends, whatever the loop") << 2 << false << false << "B K K K" << "0 1 0 1" << 2;
        QTest::newRow("pause stops the timer, resume steps at once") << 4 << false << true << "B P T R T" << "0 - - 1 2" << 3;
        QTest::newRow("pause, resume, pause") << 4 << false << true << "B P R P T" << "0 - 1 - -" << 2;
        QTest::newRow("last, then the step ends (no loop)") << 4 << false << true << "B Z T" << "0 3 end" << 0;
        QTest::newRow("last, then the step wraps (loop)") << 4 << true << true << "B Z T" << "0 3 0" << 1;
        QTest::newRow("first, then on from there") << 4 << false << true << "B T T F T" << "0 1 2 0 1" << 2;
        QTest::newRow("first and last never end a show") << 3 << false << false << "B Z Z F F" << "0 2 2 0 0" << 1;
        QTest::newRow("first and last when closed") << 3 << false << true << "B E F Z" << "0 esc - -" << 0;
        QTest::newRow("resume past the end ends the show") << 2 << false << false << "B N R" << "0 1 end" << 0;
        QTest::newRow("escape resets the index") << 5 << false << true << "B T E" << "0 1 esc" << 0;
        QTest::newRow("close keeps the index") << 5 << false << true << "B T C" << "0 1 closed" << 2;
        QTest::newRow("begin starts again at the first slide") << 5 << false << true << "B T C B" << "0 1 closed 0" << 1;
        QTest::newRow("no slides: nothing begins") << 0 << true << true << "B T N K" << "- - - -" << 0;
    }
    void script()
    {
        QFETCH(int, n);
        QFETCH(bool, loop);
        QFETCH(bool, advance);
        QFETCH(QString, script);
        ShowStepper s;
        QTEST(run(s, n, loop, advance, script), "shown");
        QTEST(s.slideIndex(), "slideIndex");
    }

    void beginManual()
    {
        ShowStepper s;
        const ShowCommand c = s.begin(12, true, false);
        QCOMPARE(c.slide, 0);
        QCOMPARE(c.timer, TimerAction::Stop);
        QCOMPARE(c.runText(), QStringLiteral("Paused"));
        QCOMPARE(c.positionText(), QStringLiteral("Slide: 1 of 12"));
        QCOMPARE(s.state(), ShowStepper::State::Halted);
        QCOMPARE(s.slideIndex(), 1);
    }

    void beginRunning()
    {
        ShowStepper s;
        const ShowCommand c = s.begin(3, false, true);
        QCOMPARE(c.timer, TimerAction::Start);
        QCOMPARE(c.runText(), QStringLiteral("Playing"));
        QCOMPARE(s.state(), ShowStepper::State::Running);
    }

    // Next and Back set the timer back to its former state, which starts its
    // delay afresh for a running show and leaves a halted one alone.
    void nextAndBackRestartTimer()
    {
        ShowStepper s;
        s.begin(5, false, true);
        ShowCommand c = s.next(5, false);
        QCOMPARE(c.timer, TimerAction::Restart);
        QVERIFY(c.timerOn);
        QCOMPARE(c.positionText(), QStringLiteral("Slide: 2 of 5"));
        c = s.back(5);
        QCOMPARE(c.slide, 0);
        QCOMPARE(c.timer, TimerAction::Restart);

        s.pause(5);
        c = s.next(5, false);
        QCOMPARE(c.timer, TimerAction::Keep);
        QCOMPARE(c.runText(), QStringLiteral("Paused"));
        c = s.back(5);
        QCOMPARE(c.timer, TimerAction::Keep);
    }

    void pauseAndResumeSetAdvance()
    {
        ShowStepper s;
        s.begin(5, false, true);
        ShowCommand c = s.pause(5);
        QCOMPARE(c.timer, TimerAction::Stop);
        QCOMPARE(c.advance, 0);
        QCOMPARE(c.runText(), QStringLiteral("Paused"));
        QVERIFY(!c.showsSlide());
        QCOMPARE(s.state(), ShowStepper::State::Halted);

        c = s.resume(5, false);
        QCOMPARE(c.slide, 1);
        QCOMPARE(c.timer, TimerAction::Start);
        QCOMPARE(c.advance, 1);
        QCOMPARE(c.runText(), QStringLiteral("Playing"));
        QCOMPARE(s.state(), ShowStepper::State::Running);
    }

    // A show that Next or Resume carried past its end is over: its timer is
    // switched off rather than left stepping a hidden window.
    void endedShowStaysEnded_data()
    {
        QTest::addColumn<bool>("viaResume");
        QTest::newRow("next") << false;
        QTest::newRow("resume") << true;
    }
    void endedShowStaysEnded()
    {
        QFETCH(bool, viaResume);
        ShowStepper s;
        s.begin(2, false, !viaResume);
        s.next(2, false);
        const ShowCommand c = viaResume ? s.resume(2, false) : s.next(2, false);
        QCOMPARE(c.end, ShowEnd::Finished);
        QCOMPARE(c.timer, TimerAction::Stop);
        QVERIFY(!c.timerOn);
        QCOMPARE(s.state(), ShowStepper::State::Closed);
        // A stray tick afterwards reads no slide and stops the timer again.
        const ShowCommand t = s.tick(0, true);
        QVERIFY(!t.showsSlide());
        QCOMPARE(t.timer, TimerAction::Stop);
    }

    // The slides can be emptied while a show is up (the main window is hidden,
    // but a caption edit or an Open could run behind a box): the step ends the
    // show instead of reading a slide that is not there.
    void slidesEmptiedDuringShow()
    {
        ShowStepper s;
        s.begin(3, true, true);
        const ShowCommand c = s.tick(0, true);
        QCOMPARE(c.end, ShowEnd::Finished);
        QVERIFY(!c.showsSlide());
        QCOMPARE(s.slideIndex(), 0);
    }

    // Fewer slides than before: Back never reaches past the end of the list.
    void backAfterSlidesShrank()
    {
        ShowStepper s;
        s.begin(10, false, true);
        for (int i = 0; i < 8; ++i)
            s.tick(10, false);
        QCOMPARE(s.slideIndex(), 9);
        const ShowCommand c = s.back(4);
        QCOMPARE(c.slide, 2);
        QCOMPARE(s.slideIndex(), 3);
    }

    // Shuffle: each pass holds every slide once, a pass never begins with
    // the slide the one before ended with, and Back goes back along the order
    // that was shown, across pass boundaries too.
    void shufflePasses_data()
    {
        QTest::addColumn<int>("n");
        QTest::newRow("two slides") << 2;
        QTest::newRow("three slides") << 3;
        QTest::newRow("twelve slides") << 12;
    }
    void shufflePasses()
    {
        QFETCH(int, n);
        QSet<QList<int>> orders;
        for (quint32 seed = 1; seed <= 40; ++seed) {
            ShowStepper s(seed);
            s.setShuffle(true);
            QList<int> shown{s.begin(n, true, true).slide};
            for (int i = 1; i < 5 * n; ++i)
                shown << s.tick(n, true).slide;
            for (int pass = 0; pass < 5; ++pass) {
                QList<int> one = shown.mid(pass * n, n);
                orders.insert(one);
                std::sort(one.begin(), one.end());
                QList<int> all(n);
                std::iota(all.begin(), all.end(), 0);
                QCOMPARE(one, all);
            }
            for (int i = 1; i < shown.size(); ++i)
                QVERIFY2(shown.at(i) != shown.at(i - 1), qPrintable(QStringLiteral("seed %1").arg(seed)));
            // Back, one slide at a time, retraces what was shown.
            for (int i = shown.size() - 2; i >= shown.size() - 1 - 2 * n && i >= 0; --i)
                QCOMPARE(s.back(n).slide, shown.at(i));
            // And forward again repeats it.
            const int from = std::max(0, int(shown.size()) - 1 - 2 * n);
            for (int i = from + 1; i < shown.size(); ++i)
                QCOMPARE(s.tick(n, true).slide, shown.at(i));
        }
        // The passes are random orders, not one order over and over.
        if (n > 2)
            QVERIFY(orders.size() > 2);
    }

    // The peeks name the slide that a step or Back then shows.
    void upcomingAndPreviousMatchTheStep()
    {
        ShowStepper s(7);
        s.setShuffle(true);
        s.begin(5, true, true);
        for (int i = 0; i < 12; ++i) {
            const int up = s.upcoming(5, true);
            const int before = s.previous(5);
            ShowStepper copy = s;
            QCOMPARE(copy.back(5).slide, before);
            QCOMPARE(s.tick(5, true).slide, up);
        }
        QCOMPARE(s.upcoming(5, false) >= 0, s.slideIndex() < 5);
    }

    void shuffleOffIsTheShowsOrder()
    {
        ShowStepper s(3);
        s.setShuffle(false);
        QList<int> shown{s.begin(4, true, true).slide};
        for (int i = 0; i < 7; ++i)
            shown << s.tick(4, true).slide;
        QCOMPARE(shown, (QList<int>{0, 1, 2, 3, 0, 1, 2, 3}));
    }

    void escapeAndCloseEnds()
    {
        ShowStepper s;
        s.begin(4, false, true);
        ShowCommand c = s.escape(4);
        QCOMPARE(c.timer, TimerAction::Stop);
        QCOMPARE(c.end, ShowEnd::Escaped);
        QVERIFY(!s.isShown());

        s.begin(4, false, false);
        s.next(4, false);
        c = s.close(4);
        QCOMPARE(c.end, ShowEnd::Closed);
        QCOMPARE(c.timer, TimerAction::Stop);
        QCOMPARE(s.slideIndex(), 2);
        QVERIFY(!s.isShown());
    }
};

QTEST_GUILESS_MAIN(TestShowStepper)
#include "tst_showstepper.moc"
