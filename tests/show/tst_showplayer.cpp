// SPDX-License-Identifier: GPL-3.0-or-later
// Begin Show, the commands of a running show and its music, in the order the
// show window carries them out, without a window.
#include "document/showdocument.h"
#include "fakemididevice.h"
#include "show/showplayer.h"
#include "testsupport.h"

#include <QTimer>
#include <QtTest>

using namespace lumetra;
using test::FakeMidiDevice;
using test::ScriptedPrompter;

namespace {

// Records what the player asks of its window, and the state around it.
class FakeView : public ShowView {
public:
    // Calls the player makes on the view, one entry each, in the form the expected strings use.
    QStringList log;
    // When set, showSlide records how many device calls had been made at that moment; -1 means no
    // device was given.
    FakeMidiDevice *device = nullptr;

    void openShow() override { log << QStringLiteral("open"); }
    void showSlide(int index, bool playing) override
    {
        log << QStringLiteral("slide %1 %2").arg(index).arg(playing ? "playing" : "paused");
        deviceCallsAtSlide = device ? int(device->calls.size()) : -1;
    }
    int deviceCallsAtSlide = -1;
    void runStateChanged(bool playing) override
    {
        log << (playing ? QStringLiteral("run playing") : QStringLiteral("run paused"));
    }
    void endShow(ShowEnd how) override
    {
        // The name is picked with int(how), so this array depends on the ShowEnd values being in
        // this order.
        const char *names[] = {"none", "finished", "escaped", "closed"};
        log << QStringLiteral("end %1").arg(QLatin1String(names[int(how)]));
    }
    void setBlanked(bool on) override { log << (on ? QStringLiteral("blank on") : QStringLiteral("blank off")); }
    // Returns the logged calls joined by "; " and clears the log, so each check sees only what
    // happened since the previous take.
    QString take()
    {
        const QString s = log.join(QStringLiteral("; "));
        log.clear();
        return s;
    }
};

// Members are built in declaration order, so the player, which keeps references to the other five,
// is built last and destroyed first.
struct Rig {
    ScriptedPrompter prompter;
    ShowDocument doc;
    QTimer timer;
    FakeMidiDevice device;
    FakeView view;
    ShowPlayer player{doc, prompter, timer, device, view};

    // Each slide gets a one-space caption. Tracks are named t1.mid upward, matching the expected
    // "open t1.mid".
    Rig(int slides, int tracks)
    {
        view.device = &device;
        for (int i = 0; i < slides; ++i) {
            doc.slideFiles.append(QStringLiteral("/p/s%1.jpg").arg(i));
            doc.slideCaptions.append(QStringLiteral(" "));
        }
        for (int i = 0; i < tracks; ++i)
            doc.trackFiles.append(QStringLiteral("/lib/t%1.mid").arg(i + 1));
        timer.setInterval(60 * 60 * 1000); // ticks come from the test only
    }
};

} // namespace

class TestShowPlayer : public QObject {
    Q_OBJECT
private slots:
    // A show with no slides stops at one plain message box. It asks nothing about music, opens no
    // window, starts no timer and never touches the device.
    void noImagesSelected()
    {
        Rig r(0, 1);
        bool asked = false;
        r.player.queryMusicSelect = [&] { asked = true; };
        QVERIFY(!r.player.begin());
        QCOMPARE(r.prompter.texts(), QStringList{"No Images Selected!"});
        QCOMPARE(r.prompter.boxes.first().kind, Prompter::Kind::Plain);
        QVERIFY(!asked);
        QCOMPARE(r.view.take(), QString());
        QVERIFY(!r.timer.isActive());
        QCOMPARE(r.device.takeCalls(), QString());
    }

    // The advisory is asked only when music is enabled and no track is chosen. The device is
    // touched only when music is enabled and there are tracks.
    void beginShow_data()
    {
        QTest::addColumn<bool>("advance");
        QTest::addColumn<bool>("music");
        QTest::addColumn<int>("tracks");
        QTest::addColumn<bool>("advisory");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("device");

        QTest::newRow("advance, music, tracks") << true << true << 2 << false
            << "open; slide 0 playing" << "close; open t1.mid; play";
        QTest::newRow("manual start is paused") << false << true << 1 << false
            << "open; slide 0 paused" << "close; open t1.mid; play";
        QTest::newRow("music enabled, no tracks: the advisory") << true << true << 0 << true
            << "open; slide 0 playing" << "";
        QTest::newRow("music disabled: no advisory, no music") << true << false << 2 << false
            << "open; slide 0 playing" << "";
        QTest::newRow("music disabled, no tracks") << true << false << 0 << false
            << "open; slide 0 playing" << "";
    }
    void beginShow()
    {
        QFETCH(bool, advance);
        QFETCH(bool, music);
        QFETCH(int, tracks);
        QFETCH(bool, advisory);
        QFETCH(QString, view);
        QFETCH(QString, device);

        Rig r(3, tracks);
        r.doc.setAdvance(advance);
        r.doc.setMusicEnabled(music);
        // Clears the modified flag set by the setters above, so the final check sees only what
        // begin() changed.
        r.doc.discardChanges();
        bool asked = false;
        r.player.queryMusicSelect = [&] { asked = true; };
        QVERIFY(r.player.begin());
        QCOMPARE(asked, advisory);
        QCOMPARE(r.view.take(), view);
        QCOMPARE(r.timer.isActive(), advance);
        // slideIndex is the slide to show next: once slide 0 is up it is 1.
        QCOMPARE(r.player.slideIndex(), 1);
        QCOMPARE(r.device.takeCalls(), device);
        QCOMPARE(r.prompter.boxes.size(), 0);
        // Beginning a show changes no option.
        QVERIFY(!r.doc.modified());
    }

    // The advisory runs before the music starts, so a track chosen during it is the one played.
    void tracksChosenInTheAdvisoryPlay()
    {
        Rig r(2, 0);
        r.player.queryMusicSelect = [&] { r.doc.trackFiles.append(QStringLiteral("/lib/new.mid")); };
        QVERIFY(r.player.begin());
        QCOMPARE(r.device.takeCalls(), QStringLiteral("close; open new.mid; play"));
    }

    void musicStartsAfterTheFirstSlide()
    {
        Rig r(2, 1);
        r.player.begin();
        // The window came up and showed slide 0 before the device was touched.
        QCOMPARE(r.view.deviceCallsAtSlide, 0);
        QCOMPARE(r.device.takeCalls(), QStringLiteral("close; open t1.mid; play"));
    }

    // Failing on the first track opens an error box with the device's own text. The show still
    // comes up with its timer running and goes on stepping slides.
    void firstTrackFailureIsReportedAndTheShowRuns()
    {
        Rig r(2, 2);
        r.device.failing.insert(QStringLiteral("t1.mid"));
        QVERIFY(r.player.begin());
        QCOMPARE(r.prompter.boxes.size(), 1);
        QCOMPARE(r.prompter.boxes.first().kind, Prompter::Kind::Error);
        QCOMPARE(r.prompter.boxes.first().text, r.device.errorText);
        QVERIFY(r.player.isShown());
        QVERIFY(r.timer.isActive());
        r.view.take();
        r.player.tick();
        QCOMPARE(r.view.take(), QStringLiteral("slide 1 playing"));
    }

    void pKeyTogglesAutomaticAdvance()
    {
        Rig r(4, 0);
        r.doc.setMusicEnabled(false);
        r.player.begin();
        r.doc.discardChanges();
        r.view.take();
        // P turns automatic advance off in the document itself, which marks it modified, stops the
        // timer and tells the view the run is paused.
        r.player.keyPress(Qt::Key_P, QLatin1Char('p'));
        QVERIFY(!r.timer.isActive());
        QVERIFY(!r.doc.advance());
        QVERIFY(r.doc.modified());
        QCOMPARE(r.view.take(), QStringLiteral("run paused"));
        r.doc.discardChanges();
        r.player.keyPress(Qt::Key_P, QLatin1Char('P'));
        // Resume steps at once, then runs.
        QCOMPARE(r.view.take(), QStringLiteral("slide 1 playing; run playing"));
        QVERIFY(r.timer.isActive());
        QVERIFY(r.doc.advance());
        QVERIFY(r.doc.modified());
    }

    // The keys the show window hands to the player, on a show of five slides
    // showing its third (index 2), running or halted.
    void keys_data()
    {
        // Each row runs on a five-slide show stepped twice to slide 2, paused first when halted is
        // set. Here "used" is keyPress's return value and "effect" is what the view was asked to
        // do.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("halted");
        QTest::addColumn<bool>("used");
        QTest::addColumn<QString>("effect");
        const QString next = QStringLiteral("slide 3 playing");
        const QString back = QStringLiteral("slide 1 playing");
        const QString paused = QStringLiteral("run paused");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << "\x1b" << false << true << "end escaped";
        QTest::newRow("P") << int(Qt::Key_P) << "P" << false << true << paused;
        // Resuming shows the next slide at once before reporting the run as playing.
        QTest::newRow("p, halted") << int(Qt::Key_P) << "p" << true << true << "slide 3 playing; run playing";
        QTest::newRow("Space") << int(Qt::Key_Space) << " " << false << true << next;
        QTest::newRow("N") << int(Qt::Key_N) << "N" << false << true << next;
        QTest::newRow("n") << int(Qt::Key_N) << "n" << false << true << next;
        QTest::newRow("B") << int(Qt::Key_B) << "B" << false << true << back;
        QTest::newRow("b") << int(Qt::Key_B) << "b" << false << true << back;
        QTest::newRow("Right") << int(Qt::Key_Right) << "" << false << true << next;
        QTest::newRow("Down") << int(Qt::Key_Down) << "" << false << true << next;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << "" << false << true << next;
        QTest::newRow("Left") << int(Qt::Key_Left) << "" << false << true << back;
        QTest::newRow("Up") << int(Qt::Key_Up) << "" << false << true << back;
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << "" << false << true << back;
        QTest::newRow("Home") << int(Qt::Key_Home) << "" << false << true << "slide 0 playing";
        QTest::newRow("End") << int(Qt::Key_End) << "" << false << true << "slide 4 playing";
        // End while halted jumps to the last slide but stays paused.
        QTest::newRow("End, halted") << int(Qt::Key_End) << "" << true << true << "slide 4 paused";
        QTest::newRow(".") << int(Qt::Key_Period) << "." << false << true << "blank on";
        // The Play/Pause key toggles, whichever of the two codes it sends
        // (XF86AudioPlay comes as Play), as P does and MPRIS PlayPause.
        QTest::newRow("media Play/Pause") << int(Qt::Key_MediaTogglePlayPause) << "" << false << true << paused;
        QTest::newRow("media Play/Pause, halted") << int(Qt::Key_MediaTogglePlayPause) << "" << true << true << "slide 3 playing; run playing";
        QTest::newRow("media Play, running") << int(Qt::Key_MediaPlay) << "" << false << true << paused;
        QTest::newRow("media Play, halted") << int(Qt::Key_MediaPlay) << "" << true << true << "slide 3 playing; run playing";
        QTest::newRow("media Pause") << int(Qt::Key_MediaPause) << "" << false << true << paused;
        // Pause on a halted show counts as handled but changes nothing.
        QTest::newRow("media Pause, halted") << int(Qt::Key_MediaPause) << "" << true << true << "";
        QTest::newRow("media Next") << int(Qt::Key_MediaNext) << "" << false << true << next;
        QTest::newRow("media Previous") << int(Qt::Key_MediaPrevious) << "" << false << true << back;
        // The Stop media key ends the show as the close box does, not as Escape does.
        QTest::newRow("media Stop") << int(Qt::Key_MediaStop) << "" << false << true << "end closed";
        // Keys with no command return false, so the window can deal with them itself.
        QTest::newRow("q") << int(Qt::Key_Q) << "q" << false << false << "";
        QTest::newRow("Enter") << int(Qt::Key_Return) << "\r" << false << false << "";
        QTest::newRow("accented") << int(Qt::Key_THORN) << QString(QChar(0x00DE)) << false << false << "";
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, halted);
        Rig r(5, 0);
        r.doc.setMusicEnabled(false);
        r.player.begin();
        r.player.tick();
        r.player.tick();
        if (halted)
            r.player.pause();
        r.view.take();
        // QTEST checks the value against the row's "used" column. An empty text is passed as a
        // null QChar, as for keys with no character.
        QTEST(r.player.keyPress(key, text.isEmpty() ? QChar() : text.at(0)), "used");
        QTEST(r.view.take(), "effect");
    }

    // "." blanks and brings the show back. A blanked screen holds the show:
    // the timer stops with the time it had left and goes on with that rest
    // when the show comes back; a command given in the dark sets what then
    // happens. The music goes on, and the end of the show never leaves the
    // screen black.
    void blankHoldsTheTimer_data()
    {
        QTest::addColumn<bool>("halted");
        QTest::addColumn<QString>("command"); // given while blanked
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("after"); // "rest", "full" or "off": the timer once the show is back

        QTest::newRow("running: the rest of the delay") << false << "" << "blank on; blank off" << "rest";
        QTest::newRow("halted stays halted") << true << "" << "blank on; blank off" << "off";
        QTest::newRow("next in the dark: a full delay")
            << false << "next" << "blank on; slide 1 playing; blank off" << "full";
        QTest::newRow("pause in the dark") << false << "pause" << "blank on; run paused; blank off" << "off";
        QTest::newRow("resume in the dark: a full delay")
            << true << "resume" << "blank on; slide 1 playing; run playing; blank off" << "full";
        QTest::newRow("back in the dark: a full delay")
            << false << "back" << "blank on; slide 2 playing; blank off" << "full";
        QTest::newRow("back while halted") << true << "back" << "blank on; slide 2 paused; blank off" << "off";
        QTest::newRow("escape ends it, not blank")
            << false << "escape" << "blank on; blank off; end escaped" << "off";
    }
    void blankHoldsTheTimer()
    {
        QFETCH(bool, halted);
        QFETCH(QString, command);
        QFETCH(QString, after);
        Rig r(3, 1);
        // Ten minutes is far longer than the waits below, so the timer never fires by itself here.
        r.timer.setInterval(10 * 60 * 1000);
        r.player.begin();
        if (halted)
            r.player.pause();
        QCOMPARE(r.player.timerOn(), !halted);
        r.device.takeCalls();
        r.view.take();
        // The time left is read before waiting, so the 50 ms wait must show up as at least 40 ms
        // less once the screen is blanked.
        const int left = r.player.msToNextStep();
        QTest::qWait(50);
        r.player.keyPress(Qt::Key_Period, QLatin1Char('.'));
        QVERIFY(r.player.isBlanked());
        // Nothing ticks in the dark, and the time left stands still.
        QVERIFY(!r.timer.isActive());
        const int held = r.player.msToNextStep();
        QCOMPARE(r.player.timerOn(), !halted);
        if (!halted) {
            // The time left has dropped by at least 40 ms but by no more than 5 s of slack. The
            // second wait must leave it unchanged.
            QVERIFY2(held <= left - 40 && held > left - 5000, qPrintable(QStringLiteral("%1 of %2").arg(held).arg(left)));
            QTest::qWait(50);
            QCOMPARE(r.player.msToNextStep(), held);
        } else {
            // -1 means no step is pending: a halted show has no timer to hold.
            QCOMPARE(held, -1);
        }
        if (command == QLatin1String("next"))
            r.player.next();
        else if (command == QLatin1String("pause"))
            r.player.pause();
        else if (command == QLatin1String("resume"))
            r.player.resume();
        else if (command == QLatin1String("back"))
            r.player.back();
        else if (command == QLatin1String("escape"))
            r.player.escape();
        // No command given in the dark may start the timer while the screen stays black.
        QVERIFY(!r.timer.isActive());
        // Escape has already brought the screen back ("blank off; end escaped"), so '.' is pressed
        // only if the screen is still blank.
        if (r.player.isBlanked())
            r.player.keyPress(Qt::Key_Period, QLatin1Char('.'));
        QVERIFY(!r.player.isBlanked());
        QTEST(r.view.take(), "view");
        // Only escape closes the device; every other command leaves the music alone.
        QCOMPARE(r.device.takeCalls(), command == QLatin1String("escape") ? QStringLiteral("close") : QString());
        const int next = r.player.msToNextStep();
        if (after == QLatin1String("off")) {
            QCOMPARE(next, -1);
            QVERIFY(!r.player.timerOn());
            return;
        }
        QVERIFY(r.player.timerOn());
        // "rest" goes on from the time held in the dark, and "full" starts a whole new interval.
        const int expected = after == QLatin1String("rest") ? held : r.timer.interval();
        QVERIFY2(next <= expected && next > expected - 5000, qPrintable(QStringLiteral("%1, expected %2").arg(next).arg(expected)));
    }

    // The rest of the delay runs out: the next slide comes, and the timer goes
    // on at its own interval from there.
    void stepAfterTheRestOfTheDelay()
    {
        Rig r(3, 0);
        r.doc.setMusicEnabled(false);
        // A short 300 ms interval lets the real timer fire within the test.
        r.timer.setInterval(300);
        r.player.begin();
        r.player.keyPress(Qt::Key_Period, QLatin1Char('.'));
        r.view.take();
        QTest::qWait(900); // three delays in the dark
        QCOMPARE(r.view.take(), QString());
        QCOMPARE(r.player.currentSlide(), 0);
        r.player.keyPress(Qt::Key_Period, QLatin1Char('.'));
        // Once the screen is back, the held rest of the delay runs out and slide 1 comes. After
        // that the timer runs at its full 300 ms and brings slide 2.
        QTRY_COMPARE_WITH_TIMEOUT(r.player.currentSlide(), 1, 10000);
        QVERIFY(r.timer.isActive());
        QCOMPARE(r.timer.interval(), 300);
        QTRY_COMPARE_WITH_TIMEOUT(r.player.currentSlide(), 2, 10000);
    }

    void pausingLeavesTheMusicPlaying()
    {
        Rig r(3, 2);
        r.player.begin();
        r.device.takeCalls();
        // Pausing stops only the slides: no device call is made and the track keeps playing.
        r.player.pause();
        QCOMPARE(r.device.takeCalls(), QString());
        QCOMPARE(r.device.mode(), MidiDevice::Mode::Playing);
    }

    void endings_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("musicPlaying");
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("slideIndex");
        QTest::addColumn<QString>("device");

        // Escape and the end of a non-looping show reset slideIndex to 0, while Stop Show keeps
        // it. Escape closes the device even when nothing is open, but Stop Show then leaves it
        // alone.
        QTest::newRow("escape") << "escape" << true << "end escaped" << 0 << "close";
        QTest::newRow("escape closes the device whatever its mode") << "escape" << false << "end escaped" << 0 << "close";
        QTest::newRow("stop show keeps slideIndex") << "close" << true << "end closed" << 2 << "close";
        QTest::newRow("stop show with no music open") << "close" << false << "end closed" << 2 << "";
        // The first extra tick shows slide 2, the last slide. The second has nothing to show
        // without looping and ends the show as finished.
        QTest::newRow("end of a non-looping show") << "ticks" << true << "slide 2 playing; end finished" << 0 << "close";
        QTest::newRow("next past the end") << "next" << true << "slide 2 playing; end finished" << 0 << "close";
    }
    void endings()
    {
        QFETCH(QString, how);
        QFETCH(bool, musicPlaying);
        QFETCH(QString, view);
        QFETCH(int, slideIndex);
        QFETCH(QString, device);

        Rig r(3, 2);
        r.doc.setLoop(false);
        r.player.begin();
        r.player.tick(); // slide 1 shows; slideIndex 2
        if (!musicPlaying)
            r.device.close();
        // Delivers the notice of that close now, so it is not counted among the calls checked
        // below.
        QCoreApplication::sendPostedEvents();
        r.device.takeCalls();
        r.view.take();
        if (how == QLatin1String("escape"))
            r.player.keyPress(Qt::Key_Escape, QChar(27));
        else if (how == QLatin1String("close"))
            r.player.close();
        else if (how == QLatin1String("ticks")) {
            r.player.tick();
            r.player.tick();
        } else {
            r.player.keyPress(Qt::Key_Space, QLatin1Char(' '));
            r.player.keyPress(Qt::Key_N, QLatin1Char('n'));
        }
        QCOMPARE(r.view.take(), view);
        QCOMPARE(r.player.slideIndex(), slideIndex);
        QVERIFY(!r.timer.isActive());
        QVERIFY(!r.player.isShown());
        // The notice of the stopped play arrives afterwards and starts nothing.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(r.device.takeCalls(), device);
        QCOMPARE(r.device.mode(), MidiDevice::Mode::Closed);
        // A tick of a timer left running by anyone reads no slide.
        r.player.tick();
        QCOMPARE(r.view.take(), QString());
    }

    // Two looping slides with three tracks: after each tick the current play ends, and the tracks
    // go 2, 3, 1, 2, leaving trackIndex at 1.
    void tracksCycleWhileTheShowLoops()
    {
        Rig r(2, 3);
        r.player.begin();
        r.device.takeCalls();
        for (int i = 0; i < 4; ++i) {
            r.player.tick();
            // The check expects finishPlay() to report a play under way each time.
            QVERIFY(r.device.finishPlay());
        }
        QCOMPARE(r.device.takeCalls(),
                 QStringLiteral("close; open t2.mid; play; close; open t3.mid; play; "
                                "close; open t1.mid; play; close; open t2.mid; play"));
        QCOMPARE(r.player.trackIndex(), 1);
    }

    void musicItem()
    {
        Rig r(2, 2);
        r.player.begin();
        r.device.finishPlay(); // track 2 plays
        r.device.takeCalls();
        r.doc.discardChanges();

        // The argument says the item read "&Music Off" when clicked. That turns the music option
        // off in the document and marks it modified. The close reaches the device only after
        // posted events are sent.
        r.player.musicItemClick(true); // "&Music Off"
        QVERIFY(!r.doc.musicEnabled());
        QVERIFY(!r.player.musicOn);
        QVERIFY(r.doc.modified());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(r.device.takeCalls(), QStringLiteral("close"));

        r.player.musicItemClick(false); // "&Music On": the same track from its start
        QVERIFY(r.doc.musicEnabled());
        QVERIFY(r.player.musicOn);
        QCOMPARE(r.device.takeCalls(), QStringLiteral("close; open t2.mid; play"));
    }

    // Music Off is kept in the document, so the next show neither asks about tracks nor plays.
    // trackIndex was left at 0, so Music On later starts t1.
    void musicOffMeansNoMusicNextShow()
    {
        Rig r(2, 2);
        r.player.begin();
        r.player.musicItemClick(true);
        r.player.keyPress(Qt::Key_Escape, QChar(27));
        QCoreApplication::sendPostedEvents();
        r.device.takeCalls();
        bool asked = false;
        r.player.queryMusicSelect = [&] { asked = true; };
        r.player.begin();
        QVERIFY(!asked);
        QCOMPARE(r.device.takeCalls(), QString());
        // Music On from the menu then starts the track at trackIndex.
        r.player.musicItemClick(false);
        QCOMPARE(r.device.takeCalls(), QStringLiteral("close; open t1.mid; play"));
    }

    // musicOn follows the document option as soon as it changes, with no show running.
    void musicOnFollowsTheOption()
    {
        Rig r(1, 1);
        r.doc.setMusicEnabled(false);
        QVERIFY(!r.player.musicOn);
        r.doc.setMusicEnabled(true);
        QVERIFY(r.player.musicOn);
    }

    // The music item is enabled only when there are tracks, and its caption follows the music
    // option. Pause and resume follow the advance option. The caption item's text depends only on
    // the captions argument.
    void popupStates_data()
    {
        QTest::addColumn<int>("tracks");
        QTest::addColumn<bool>("music");
        QTest::addColumn<bool>("advance");
        QTest::addColumn<bool>("captions");
        QTest::addColumn<QString>("state");

        QTest::newRow("defaults") << 1 << true << true << true
            << "music on:&Music Off pause:1 resume:0 &Hide Caption";
        QTest::newRow("no tracks disables the music item") << 0 << true << true << true
            << "music off:&Music Off pause:1 resume:0 &Hide Caption";
        QTest::newRow("music disabled") << 2 << false << true << true
            << "music on:&Music On pause:1 resume:0 &Hide Caption";
        QTest::newRow("paused") << 1 << true << false << true
            << "music on:&Music Off pause:0 resume:1 &Hide Caption";
        QTest::newRow("captions hidden") << 1 << true << true << false
            << "music on:&Music Off pause:1 resume:0 Show &Caption";
    }
    void popupStates()
    {
        QFETCH(int, tracks);
        QFETCH(bool, music);
        QFETCH(bool, advance);
        QFETCH(bool, captions);
        QFETCH(QString, state);
        Rig r(1, tracks);
        r.doc.setMusicEnabled(music);
        r.doc.setAdvance(advance);
        const PopupState s = popupState(r.doc, captions);
        QCOMPARE(QStringLiteral("music %1:%2 pause:%3 resume:%4 %5")
                     .arg(s.musicEnabled ? "on" : "off", s.musicCaption)
                     .arg(int(s.pauseEnabled))
                     .arg(int(s.resumeEnabled))
                     .arg(s.captionCaption),
                 state);
    }

    void upcomingSlide_data()
    {
        QTest::addColumn<bool>("loop");
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("upcoming");
        // upcomingSlide is the slide the next step would show, or -1 when that step ends the show
        // or the show has already ended.
        QTest::newRow("after the first") << false << "" << 1;
        QTest::newRow("last slide, no loop: the step ends the show") << false << "T T" << -1;
        QTest::newRow("last slide, loop: the first") << true << "T T" << 0;
        // Back from the first slide of a looping show goes to the last one, so the slide after it
        // is the first.
        QTest::newRow("after back to the last") << true << "K" << 0;
        QTest::newRow("ended") << false << "T T T" << -1;
    }
    void upcomingSlide()
    {
        QFETCH(bool, loop);
        QFETCH(QString, script);
        QFETCH(int, upcoming);
        Rig r(3, 0);
        r.doc.setLoop(loop);
        r.player.begin();
        for (const QString &ev : script.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            ev == QLatin1String("T") ? r.player.tick() : r.player.back();
        QCOMPARE(r.player.upcomingSlide(), upcoming);
    }
};

QTEST_GUILESS_MAIN(TestShowPlayer)
#include "tst_showplayer.moc"
