#include "show/showstepper.h"

#include <QtTest>

using namespace lumetra;

namespace {

// Runs a script of show events and writes down what each one asked for:
//   events: B begin, T tick, N next, K back, P pause, R resume, X P-key,
//           E escape, C close; "L" / "l" turns the loop option on / off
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
        case 'X': c = s.togglePause(n, loop); break;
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
        QTest::newRow("P key toggles") << 4 << false << true << "B X X X T" << "0 - 1 - -" << 2;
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
        ShowCommand c = s.togglePause(5, false);
        QCOMPARE(c.timer, TimerAction::Stop);
        QCOMPARE(c.advance, 0);
        QCOMPARE(c.runText(), QStringLiteral("Paused"));
        QVERIFY(!c.showsSlide());
        QCOMPARE(s.state(), ShowStepper::State::Halted);

        c = s.togglePause(5, false);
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

    void keys_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        using K = ShowStepper::Key;
        QTest::newRow("escape") << QString(QChar(27)) << int(K::Escape);
        QTest::newRow("P") << "P" << int(K::PauseResume);
        QTest::newRow("p") << "p" << int(K::PauseResume);
        QTest::newRow("space") << " " << int(K::Next);
        QTest::newRow("N") << "N" << int(K::Next);
        QTest::newRow("n") << "n" << int(K::Next);
        QTest::newRow("B") << "B" << int(K::Back);
        QTest::newRow("b") << "b" << int(K::Back);
        QTest::newRow("enter") << "\r" << int(K::None);
        QTest::newRow("q") << "q" << int(K::None);
        QTest::newRow("accented") << QString(QChar(0x00DE)) << int(K::None);
    }
    void keys()
    {
        QFETCH(QString, typed);
        QTEST(int(ShowStepper::keyFor(typed.at(0))), "key");
    }

    void keysDriveTheShow()
    {
        ShowStepper s;
        s.begin(3, false, true);
        QCOMPARE(s.keyPress(QLatin1Char('n'), 3, false).slide, 1);
        QCOMPARE(s.keyPress(QLatin1Char('b'), 3, false).slide, 0);
        QCOMPARE(s.keyPress(QLatin1Char('p'), 3, false).timer, TimerAction::Stop);
        QVERIFY(!s.keyPress(QLatin1Char('x'), 3, false).showsSlide());
        QCOMPARE(s.slideIndex(), 1);
        QCOMPARE(s.keyPress(QChar(27), 3, false).end, ShowEnd::Escaped);
        QCOMPARE(s.slideIndex(), 0);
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
