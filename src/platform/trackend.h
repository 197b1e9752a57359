// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When a playing track has ended, as the music engine decides it at each of
// its looks at the track (every few milliseconds): a pure rule, so that it
// can be tested without a synthesizer or a clock.
#include <QtGlobal>

#include <optional>

namespace lumetra {

// What the engine sees of a playing track at one look. Times are in
// milliseconds since the track started.
struct TrackLook {
    enum class Kind { Midi, Song };
    Kind kind = Kind::Midi;
    double nowMs = 0;
    // The latest time the track may end: a player or decoder that never
    // reaches its end (a stalled output) still ends there.
    double boundMs = 0;
    // How long the last notes of a MIDI track ring after its last tick.
    double ringOutMs = 0;

    // A MIDI track: the synthesizer's player and the file's own check.
    bool playerDone = false;  // the player says it is done
    qint64 playerTotalTicks = 0;
    qint64 playerTick = 0;
    qint64 fileLastTick = 0;  // the last tick as the file check read it
    bool soundRendered = false; // samples were rendered since the start
    // When the last tick was first seen reached (an earlier look's verdict).
    std::optional<double> lastTickAtMs;

    // A song: the decoder has given the last of its sound.
    bool songFinished = false;
};

struct TrackVerdict {
    enum class State { Playing, Complete, Failed };
    State state = State::Playing;
    // What the next look is to be given as lastTickAtMs.
    std::optional<double> lastTickAtMs;
    bool operator==(const TrackVerdict &) const = default;
};

// A MIDI track ends a ring-out after the player reached its last tick (the
// player's own "done" is not waited for: a note without its note-off keeps
// it playing for ever), or at the bound; it failed when the player gave up
// on a file that has ticks without reading any. A song ends when its decoder
// has given its last sound (a song cut short, or damaged, ends where its
// sound does: it counts as played), or at the bound.
TrackVerdict judgeTrack(const TrackLook &look);

} // namespace lumetra
