// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes Standard MIDI Files: the shipped tunes of lumetra-tunes, and the tiny
// tracks that tests and benchmarks make for themselves. The program itself
// only reads MIDI files (platform/midifile.h).
#include <QByteArray>
#include <QString>
#include <QVector>

namespace lumetra {

struct MidiNote {
    qint64 tick = 0;
    qint64 length = 0; // in ticks
    int key = 60;      // middle C
    int velocity = 90;
};

// One instrument on one channel.
struct MidiPart {
    int channel = 0;
    int program = 0; // General MIDI program, 0 to 127
    int volume = 100;
    QVector<MidiNote> notes;
};

struct MidiSong {
    QString title;
    int division = 480; // ticks per quarter note
    double bpm = 120;
    QVector<MidiPart> parts;
};

// A format 1 file: a tempo track, then one track per part (program change,
// volume, the notes). Each track ends at the last note-off of the song.
QByteArray writeMidi(const MidiSong &song);

// The ticks that last the given time at the song's tempo.
qint64 ticksFor(const MidiSong &song, double seconds);

} // namespace lumetra
