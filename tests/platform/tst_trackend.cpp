// SPDX-License-Identifier: GPL-3.0-or-later
// When the music engine takes a playing track as ended: a MIDI track a
// ring-out after its last tick (whatever its player says), a song when its
// decoder has given its last sound, either at the bound.
#include "platform/trackend.h"

#include <QtTest>

using namespace lumetra;
using State = TrackVerdict::State;
using Kind = TrackLook::Kind;

Q_DECLARE_METATYPE(TrackLook)
Q_DECLARE_METATYPE(TrackVerdict)

namespace {

// A MIDI track of 960 ticks, 2 s long, bound at 3.4 s, ring-out 300 ms,
// seen at `now` with the player at `tick`.
TrackLook midi(double now, qint64 tick, std::optional<double> lastTickAt = {})
{
    TrackLook l;
    l.kind = Kind::Midi;
    l.nowMs = now;
    l.boundMs = 3400;
    l.ringOutMs = 300;
    l.playerTotalTicks = 960;
    l.playerTick = tick;
    l.fileLastTick = 960;
    l.soundRendered = true;
    l.lastTickAtMs = lastTickAt;
    return l;
}

TrackLook song(double now, bool finished)
{
    TrackLook l;
    l.kind = Kind::Song;
    l.nowMs = now;
    l.boundMs = 3400;
    l.ringOutMs = 300;
    l.songFinished = finished;
    return l;
}

TrackVerdict verdict(State s, std::optional<double> lastTickAt = {})
{
    return TrackVerdict{s, lastTickAt};
}

} // namespace

class TestTrackEnd : public QObject {
    Q_OBJECT
private slots:
    void judge_data()
    {
        QTest::addColumn<TrackLook>("look");
        QTest::addColumn<TrackVerdict>("expected");

        QTest::newRow("midway") << midi(1000, 480) << verdict(State::Playing);
        QTest::newRow("last tick reached: the ring-out starts")
            << midi(2000, 960) << verdict(State::Playing, 2000.0);
        QTest::newRow("past the last tick counts as reached")
            << midi(2000, 1200) << verdict(State::Playing, 2000.0);
        QTest::newRow("ringing out") << midi(2299, 960, 2000.0) << verdict(State::Playing, 2000.0);
        QTest::newRow("rung out") << midi(2300, 960, 2000.0) << verdict(State::Complete, 2000.0);
        QTest::newRow("the first sighting stands, whatever the tick says later")
            << midi(2350, 0, 2000.0) << verdict(State::Complete, 2000.0);
        {
            // Before any sound, a tick at the end means nothing yet (the
            // player's clock has not started).
            TrackLook l = midi(10, 960);
            l.soundRendered = false;
            QTest::newRow("no sound yet") << l << verdict(State::Playing);
        }
        {
            // A held note without its note-off: the player says "playing"
            // for ever, the last tick decides.
            TrackLook l = midi(2400, 960, 2000.0);
            l.playerDone = false;
            QTest::newRow("player still busy after the last tick") << l << verdict(State::Complete, 2000.0);
        }
        {
            TrackLook l = midi(50, 0);
            l.playerDone = true;
            l.playerTotalTicks = 0;
            QTest::newRow("the player read nothing of a file with ticks") << l << verdict(State::Failed);
        }
        {
            // The player knows no total yet: the file's own last tick counts.
            TrackLook l = midi(1900, 960);
            l.playerTotalTicks = 0;
            QTest::newRow("file's last tick when the player has none")
                << l << verdict(State::Playing, 1900.0);
        }
        QTest::newRow("a stalled player ends at the bound") << midi(3400, 100) << verdict(State::Complete);
        QTest::newRow("just before the bound") << midi(3399, 100) << verdict(State::Playing);

        QTest::newRow("song playing") << song(1000, false) << verdict(State::Playing);
        QTest::newRow("song's last sound given") << song(1500, true) << verdict(State::Complete);
        QTest::newRow("song at once finished (cut to nothing)") << song(0, true) << verdict(State::Complete);
        QTest::newRow("a stalled song ends at the bound") << song(3400, false) << verdict(State::Complete);
        {
            // A song has no ring-out and no ticks: a tick-like look is ignored.
            TrackLook l = song(2000, false);
            l.playerDone = true;
            l.fileLastTick = 960;
            QTest::newRow("song ignores the player's fields") << l << verdict(State::Playing);
        }
    }
    void judge()
    {
        QFETCH(TrackLook, look);
        QFETCH(TrackVerdict, expected);
        const TrackVerdict got = judgeTrack(look);
        QCOMPARE(int(got.state), int(expected.state));
        QCOMPARE(got.lastTickAtMs.has_value(), expected.lastTickAtMs.has_value());
        if (expected.lastTickAtMs)
            QCOMPARE(*got.lastTickAtMs, *expected.lastTickAtMs);
    }
};

QTEST_GUILESS_MAIN(TestTrackEnd)
#include "tst_trackend.moc"
