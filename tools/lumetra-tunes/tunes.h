// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QVector>

namespace lumetra::tunes {

// One line of music in a small text notation: tokens such as "F#4:1.5"
// (note, octave, beats; one beat when ":" is left out), "r:2" (a rest),
// "C3+E3+G3:3" (a chord) and "|" (a bar line, checked against the metre).
struct Line {
    int program = 0;        // General MIDI program
    int transpose = 0;      // semitones
    double startBeat = 0;   // where the line begins
    int times = 1;          // played this many times in a row
    double articulation = 0.9; // share of each note's time that it sounds
    int velocity = 88;
    int volume = 100;
    QString notes;
};

struct Tune {
    QString fileName;
    QString title;
    double bpm = 120;
    int beatsPerBar = 4;
    double pickup = 0; // beats before the first full bar
    QVector<Line> lines;
};

// The shipped track library: public-domain melodies, written out here.
const QVector<Tune> &library();

} // namespace lumetra::tunes
