// SPDX-License-Identifier: GPL-3.0-or-later
// The show music: start, next track on a successful notice, Music Off/On and
// the stop on every way a show ends, against a scripted device.
#include "fakemididevice.h"
#include "show/showmusic.h"

#include <QtTest>

using namespace lumetra;
using test::FakeMidiDevice;
using Notice = MidiDevice::Notice;

namespace {

// Each name gets a "/lib/" folder in front. The expected device calls show only the file name, as
// in "open 2.mid".
TextList tracks(const QStringList &names)
{
    TextList t;
    for (const QString &n : names)
        t.append(QStringLiteral("/lib/") + n);
    return t;
}

// Notices reach the music as the show window passes them on.
void listen(FakeMidiDevice &device, ShowMusic &music)
{
    // The device is the context object, so the connection goes away with the device. Each notice
    // is handed to the music unchanged.
    QObject::connect(&device, &MidiDevice::notify, &device, [&music](Notice n) { music.notice(n); });
}

// Runs a script against a started show music and returns the device calls:
//   S success notice of the play under way, A aborted, U superseded, F failure,
//   O Music Off, N Music On, E end (finished), X escape, C close box.
QString run(FakeMidiDevice &device, ShowMusic &music, const QString &script)
{
    // Events are separated by spaces, and empty pieces are skipped, so an empty script runs
    // nothing.
    for (const QString &ev : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        switch (ev.at(0).toLatin1()) {
        case 'S': device.finishPlay(Notice::Successful); break;
        case 'A': device.finishPlay(Notice::Aborted); break;
        case 'U': device.finishPlay(Notice::Superseded); break;
        case 'F': device.finishPlay(Notice::Failure); break;
        case 'O': music.switchOff(); break;
        case 'N': music.switchOn(); break;
        case 'E': music.stop(ShowEnd::Finished); break;
        case 'X': music.stop(ShowEnd::Escaped); break;
        case 'C': music.stop(ShowEnd::Closed); break;
        default: qFatal("bad event");
        }
        // Notices of stopped plays arrive on the event loop.
        QCoreApplication::sendPostedEvents();
    }
    // Returns the device calls recorded since the previous take, joined by "; ". The calls made by
    // start() have already been taken by the caller.
    return device.takeCalls();
}

} // namespace

class TestShowMusic : public QObject {
    Q_OBJECT
private slots:
    void script_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("calls");
        QTest::addColumn<int>("trackIndex");

        // Each S ends the current play successfully and starts the next track, wrapping after the
        // last. Four of them visit 2, 3, 1 and 2, so the index ends at 1.
        const QStringList three{"1.mid", "2.mid", "3.mid"};
        QTest::newRow("three tracks cycle 1 2 3 1 2")
            << three << "S S S S"
            << "close; open 2.mid; play; close; open 3.mid; play; close; open 1.mid; play; close; open 2.mid; play"
            << 1;
        QTest::newRow("one track repeats")
            << QStringList{"only.mid"} << "S S"
            << "close; open only.mid; play; close; open only.mid; play" << 0;
        QTest::newRow("aborted and superseded plays start nothing")
            << three << "A" << "" << 0;
        QTest::newRow("superseded") << three << "U" << "" << 0;
        // A track whose play failed counts as ended.
        QTest::newRow("failure goes on with the next track")
            << three << "F S" << "close; open 2.mid; play; close; open 3.mid; play" << 2;
        // A failed play moves on like a finished one, but only until a whole round has failed. The
        // third F, on 3.mid, opens nothing and leaves the index at 2, so Music On plays 3.mid
        // again.
        QTest::newRow("failures all round: silent until switched on")
            << three << "F F F N"
            << "close; open 2.mid; play; close; open 3.mid; play; close; open 3.mid; play" << 2;
        // Music Off closes the device but keeps the index. Music On then restarts 2.mid from its
        // beginning.
        QTest::newRow("music off closes; on restarts the same track")
            << three << "S O N" << "close; open 2.mid; play; close; close; open 2.mid; play" << 1;
        // Once the music is off, the notice of the stopped play must not start the next track.
        QTest::newRow("stop after music off: the aborted notice starts nothing")
            << three << "O S" << "close" << 0;
        QTest::newRow("end of show closes") << three << "E" << "close" << 0;
        QTest::newRow("escape closes") << three << "X" << "close" << 0;
        QTest::newRow("close box closes while open") << three << "C" << "close" << 0;
        // The close box adds no call once the device is already closed, but escape closes it
        // again, which gives the two "close" calls in the next row.
        QTest::newRow("close box with nothing open does nothing") << three << "O C" << "close" << 0;
        QTest::newRow("escape closes even with nothing open") << three << "O X" << "close; close" << 0;
        QTest::newRow("the aborted notice after a stop starts nothing") << three << "E S" << "close" << 0;
    }
    void script()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, script);
        QFETCH(QString, calls);
        QFETCH(int, trackIndex);
        FakeMidiDevice device;
        const TextList list = tracks(names);
        ShowMusic music(device, list);
        listen(device, music);
        // An empty string from start() means the first track opened. On a failure it returns the
        // device's error text instead.
        QCOMPARE(music.start(), QString());
        // start() always closes the device before it opens and plays the first track.
        QCOMPARE(device.takeCalls(), QStringLiteral("close; open %1; play").arg(names.first()));
        QCOMPARE(run(device, music, script), calls);
        QCOMPARE(music.trackIndex(), trackIndex);
    }

    // Tracks that cannot be opened count as ended: the music goes on with
    // the next; a whole round of them leaves it silent.
    void unplayableTracksAreSkipped_data()
    {
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("startCalls");
        QTest::addColumn<bool>("startReports"); // start() returns the device's text
        QTest::addColumn<QString>("calls");
        QTest::addColumn<int>("trackIndex");
        // start() walks past tracks that fail to open. The error text is returned only when the
        // first track fails; a later failure during the show is skipped without a report.
        QTest::newRow("the first: reported, and the second plays")
            << QStringList{"1.mid"} << "S"
            << "close; open 1.mid failed; close; open 2.mid; play" << true
            << "close; open 3.mid; play" << 2;
        QTest::newRow("a later one")
            << QStringList{"2.mid"} << "S"
            << "close; open 1.mid; play" << false
            << "close; open 2.mid failed; close; open 3.mid; play" << 2;
        QTest::newRow("the last: wraps to the first")
            << QStringList{"3.mid"} << "S S"
            << "close; open 1.mid; play" << false
            << "close; open 2.mid; play; close; open 3.mid failed; close; open 1.mid; play" << 0;
        // When every track fails, start() tries all three and leaves the device closed with the
        // index on the last one tried (2). Music On then tries 3, 1 and 2, so the index ends at 1.
        QTest::newRow("none: silent, closed")
            << QStringList{"1.mid", "2.mid", "3.mid"} << "N"
            << "close; open 1.mid failed; close; open 2.mid failed; close; open 3.mid failed; close" << true
            << "close; open 3.mid failed; close; open 1.mid failed; close; open 2.mid failed; close" << 1;
    }
    void unplayableTracksAreSkipped()
    {
        QFETCH(QStringList, failing);
        QFETCH(QString, script);
        QFETCH(QString, startCalls);
        QFETCH(bool, startReports);
        QFETCH(QString, calls);
        QFETCH(int, trackIndex);
        FakeMidiDevice device;
        // The fake's open fails for any file name in this set.
        device.failing = QSet<QString>(failing.begin(), failing.end());
        const TextList list = tracks({"1.mid", "2.mid", "3.mid"});
        ShowMusic music(device, list);
        listen(device, music);
        QCOMPARE(music.start(), startReports ? device.errorText : QString());
        QCOMPARE(device.takeCalls(), startCalls);
        QCOMPARE(run(device, music, script), calls);
        QCOMPARE(music.trackIndex(), trackIndex);
        // A whole round of failures must leave the device closed, not half-open.
        if (failing.size() == 3)
            QCOMPARE(device.mode(), MidiDevice::Mode::Closed);
    }

    // ShowMusic keeps using the list it was given, so shrinking that list later is seen by the
    // music.
    void listShrankUnderTheIndex()
    {
        FakeMidiDevice device;
        TextList list = tracks({"1.mid", "2.mid", "3.mid"});
        ShowMusic music(device, list);
        listen(device, music);
        music.start();
        // Two successful ends move the index from 0 to 2.
        run(device, music, "S S"); // index 2
        device.takeCalls();
        // Only one track is left, while the index is still 2.
        list = tracks({"1.mid"});
        // Music On with the index beyond the list: nothing plays, nothing is said.
        QCOMPARE(run(device, music, "N"), QStringLiteral("close; close"));
        QCOMPARE(device.mode(), MidiDevice::Mode::Closed);
    }

    void trackListReadAfresh()
    {
        FakeMidiDevice device;
        TextList list = tracks({"1.mid"});
        ShowMusic music(device, list);
        listen(device, music);
        music.start();
        device.takeCalls();
        list.append(QStringLiteral("/lib/new.mid"));
        // The next success reads the list as it is now: index 1 is the track appended after start.
        QCOMPARE(run(device, music, "S"), QStringLiteral("close; open new.mid; play"));
    }
};

QTEST_GUILESS_MAIN(TestShowMusic)
#include "tst_showmusic.moc"
