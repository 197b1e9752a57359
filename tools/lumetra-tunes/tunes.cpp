// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunes.h"

namespace lumetra::tunes {

namespace {

// Beethoven, Symphony No. 9: the finale's theme, in D.
Tune odeToJoy()
{
    // Fields in order: file name, title, bpm, beats per bar, pickup beats, lines. Here the tune is
    // 112 bpm in four beats to the bar, with no pickup.
    Tune t{QStringLiteral("Ode to Joy.mid"), QStringLiteral("Ode to Joy"), 112, 4, 0, {}};
    Line melody;
    melody.program = 48; // string ensemble
    melody.articulation = 0.95;
    melody.notes = QStringLiteral(
        "F#4 F#4 G4 A4 | A4 G4 F#4 E4 | D4 D4 E4 F#4 | F#4:1.5 E4:0.5 E4:2 |"
        "F#4 F#4 G4 A4 | A4 G4 F#4 E4 | D4 D4 E4 F#4 | E4:1.5 D4:0.5 D4:2 |"
        "E4 E4 F#4 D4 | E4 F#4:0.5 G4:0.5 F#4 D4 | E4 F#4:0.5 G4:0.5 F#4 E4 | D4 E4 A3:2 |"
        "F#4 F#4 G4 A4 | A4 G4 F#4 E4 | D4 D4 E4 F#4 | E4:1.5 D4:0.5 D4:2 |");
    // Sixteen bars of four beats, the same length as the melody, so both lines end together.
    Line bass;
    bass.program = 42; // cello
    bass.velocity = 72;
    bass.notes = QStringLiteral(
        "D3:4 | A2:4 | D3:4 | A2:2 A2:2 | D3:4 | A2:4 | D3:2 A2:2 | D3:4 |"
        "A2:4 | D3:2 A2:2 | D3:2 A2:2 | D3:2 A2:2 | D3:4 | A2:4 | D3:2 A2:2 | D3:4 |");
    t.lines = {melody, bass};
    return t;
}

// English folk song, sixteenth century; verse and refrain in A minor.
Tune greensleeves()
{
    // Three beats to the bar with a one-beat pickup: the opening "A4 |" is that beat.
    Tune t{QStringLiteral("Greensleeves.mid"), QStringLiteral("Greensleeves"), 126, 3, 1, {}};
    Line melody;
    melody.program = 73; // flute
    melody.notes = QStringLiteral(
        "A4 |"
        "C5:2 D5 | E5:1.5 F5:0.5 E5 | D5:2 B4 | G4:1.5 A4:0.5 B4 | C5:2 A4 | A4:1.5 G#4:0.5 A4 |"
        "B4:2 G#4 | E4:2 A4 | C5:2 D5 | E5:1.5 F5:0.5 E5 | D5:2 B4 | G4:1.5 A4:0.5 B4 |"
        "C5:1.5 B4:0.5 A4 | G#4:1.5 F#4:0.5 G#4 | A4:3 | A4:3 |"
        "G5:3 | G5:1.5 F#5:0.5 E5 | D5:2 B4 | G4:1.5 A4:0.5 B4 | C5:2 A4 | A4:1.5 G#4:0.5 A4 |"
        "B4:2 G#4 | E4:3 | G5:3 | G5:1.5 F#5:0.5 E5 | D5:2 B4 | G4:1.5 A4:0.5 B4 |"
        "C5:1.5 B4:0.5 A4 | G#4:1.5 F#4:0.5 G#4 | A4:3 | A4:3 |");
    Line guitar;
    guitar.program = 24; // nylon-string guitar
    guitar.velocity = 64;
    const QString am = QStringLiteral("A2+E3+C4:3 |"), c = QStringLiteral("C3+G3+E4:3 |"),
                  g = QStringLiteral("G2+D3+B3:3 |"), em = QStringLiteral("E2+B2+G3:3 |"),
                  e = QStringLiteral("E2+B2+G#3:3 |");
    // A one-beat rest fills the pickup, so each chord lands on a full bar. The 32 three-beat
    // chords match the melody's 32 bars.
    guitar.notes = QStringLiteral("r |") + am + c + g + em + am + am + e + e + am + c + g + em
        + am + e + am + am + c + c + g + em + am + am + e + e + c + c + g + em + am + e + am + am;
    t.lines = {melody, guitar};
    return t;
}

// French round: four voices, each entering two bars after the last and
// singing the tune twice.
Tune frereJacques()
{
    // At 138 bpm in four beats to the bar, the eight-bar tune lasts 32 beats.
    Tune t{QStringLiteral("Frere Jacques.mid"), QStringLiteral("Frere Jacques"), 138, 4, 0, {}};
    const QString tune = QStringLiteral(
        "C4 D4 E4 C4 | C4 D4 E4 C4 | E4 F4 G4:2 | E4 F4 G4:2 |"
        "G4:0.5 A4:0.5 G4:0.5 F4:0.5 E4 C4 | G4:0.5 A4:0.5 G4:0.5 F4:0.5 E4 C4 |"
        "C4 G3 C4:2 | C4 G3 C4:2 |");
    const int programs[] = {71, 68, 60, 70}; // clarinet, oboe, French horn, bassoon
    // Semitone shifts: the first two voices sound an octave up, the third as written, and the last
    // an octave down.
    const int octaves[] = {12, 12, 0, -12};
    for (int voice = 0; voice < 4; ++voice) {
        Line l;
        l.program = programs[voice];
        l.transpose = octaves[voice];
        // Each voice enters 8 beats (two bars) after the previous one. The last voice starts at
        // beat 24 and, playing 32 beats twice, ends at beat 88.
        l.startBeat = 8.0 * voice;
        l.times = 2;
        // The first voice is slightly louder than the other three.
        l.velocity = voice == 0 ? 92 : 80;
        l.notes = tune;
        t.lines.append(l);
    }
    return t;
}

// English nursery tune ("Ah! vous dirai-je, maman").
Tune twinkle()
{
    Tune t{QStringLiteral("Twinkle Twinkle Little Star.mid"),
           QStringLiteral("Twinkle Twinkle Little Star"), 100, 4, 0, {}};
    Line melody;
    melody.program = 10; // music box
    // The melody is raised an octave above its written notes, while the bass plays as written.
    melody.transpose = 12;
    melody.notes = QStringLiteral(
        "C4 C4 G4 G4 | A4 A4 G4:2 | F4 F4 E4 E4 | D4 D4 C4:2 |"
        "G4 G4 F4 F4 | E4 E4 D4:2 | G4 G4 F4 F4 | E4 E4 D4:2 |"
        "C4 C4 G4 G4 | A4 A4 G4:2 | F4 F4 E4 E4 | D4 D4 C4:4 |");
    Line bass;
    bass.program = 45; // pizzicato strings
    bass.velocity = 76;
    bass.notes = QStringLiteral(
        "C3:2 C3:2 | F3:2 C3:2 | F3:2 C3:2 | G2:2 C3:2 | C3:2 G2:2 | C3:2 G2:2 |"
        "C3:2 G2:2 | C3:2 G2:2 | C3:2 C3:2 | F3:2 C3:2 | F3:2 C3:2 | G2:2 C3:2 |");
    t.lines = {melody, bass};
    return t;
}

// Scottish song to the old tune, in F, on the pipes over a drone.
Tune auldLangSyne()
{
    // 80 bpm, four beats to the bar, with a one-beat pickup (the opening "C4 |").
    Tune t{QStringLiteral("Auld Lang Syne.mid"), QStringLiteral("Auld Lang Syne"), 80, 4, 1, {}};
    Line melody;
    melody.program = 109; // bagpipe
    melody.articulation = 0.96;
    melody.notes = QStringLiteral(
        "C4 |"
        "F4:1.5 F4:0.5 F4 A4 | G4:1.5 F4:0.5 G4 A4 | F4:1.5 F4:0.5 A4 C5 | D5:3 D5 |"
        "C5:1.5 A4:0.5 A4 F4 | G4:1.5 F4:0.5 G4 A4 | F4:1.5 D4:0.5 D4 C4 | F4:3 D5 |"
        "C5:1.5 A4:0.5 A4 F4 | G4:1.5 F4:0.5 G4 D5 | C5:1.5 A4:0.5 A4 C5 | D5:3 D5 |"
        "C5:1.5 A4:0.5 A4 F4 | G4:1.5 F4:0.5 G4 A4 | F4:1.5 D4:0.5 D4 C4 | F4:4 |");
    Line drone;
    drone.program = 109;
    // The drone starts after the one-beat pickup. One four-beat chord repeated 16 times covers the
    // melody's 16 full bars.
    drone.startBeat = 1;
    drone.times = 16;
    // Full articulation joins each chord to the next, so the drone sounds without a break.
    drone.articulation = 1.0;
    drone.velocity = 52;
    drone.volume = 70;
    // An open fifth on F, held for a whole bar.
    drone.notes = QStringLiteral("F2+C3:4 |");
    t.lines = {melody, drone};
    return t;
}

// Petzold, Minuet in G (from the Anna Magdalena notebook), first part twice.
Tune minuetInG()
{
    Tune t{QStringLiteral("Minuet in G.mid"), QStringLiteral("Minuet in G"), 132, 3, 0, {}};
    Line right;
    right.program = 6; // harpsichord
    // Both hands repeat twice, so the 16 three-beat bars of each line stay aligned on every pass.
    right.times = 2;
    right.notes = QStringLiteral(
        "D5 G4:0.5 A4:0.5 B4:0.5 C5:0.5 | D5 G4 G4 | E5 C5:0.5 D5:0.5 E5:0.5 F#5:0.5 | G5 G4 G4 |"
        "C5 D5:0.5 C5:0.5 B4:0.5 A4:0.5 | B4 C5:0.5 B4:0.5 A4:0.5 G4:0.5 |"
        "F#4 G4:0.5 A4:0.5 B4:0.5 G4:0.5 | A4:3 |"
        "D5 G4:0.5 A4:0.5 B4:0.5 C5:0.5 | D5 G4 G4 | E5 C5:0.5 D5:0.5 E5:0.5 F#5:0.5 | G5 G4 G4 |"
        "C5 D5:0.5 C5:0.5 B4:0.5 A4:0.5 | B4 C5:0.5 B4:0.5 A4:0.5 G4:0.5 |"
        "A4 B4:0.5 A4:0.5 G4:0.5 F#4:0.5 | G4:3 |");
    Line left;
    left.program = 6;
    left.times = 2;
    left.velocity = 70;
    left.notes = QStringLiteral(
        "G3+B3+D4:2 A3 | B3:3 | C4:3 | B3:3 | A3:3 | G3:3 | D4 B3 G3 | D3:3 |"
        "G3+B3+D4:2 A3 | B3:3 | C4:3 | B3:3 | A3:3 | G3:3 | C4 D4 D3 | G3:2 G2 |");
    t.lines = {right, left};
    return t;
}

} // namespace

const QVector<Tune> &library()
{
    // The function-local static is built once, on the first call, and lives for the rest of the
    // program, so the returned reference stays valid. The order of the tunes is fixed.
    static const QVector<Tune> tunes = {odeToJoy(), greensleeves(), frereJacques(), twinkle(),
                                        auldLangSyne(), minuetInG()};
    return tunes;
}

} // namespace lumetra::tunes
