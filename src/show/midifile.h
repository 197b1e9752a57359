#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVector>
#include <optional>

namespace lumetra {

// What the music needs to know of a Standard MIDI File (format 0, 1 or 2).
struct MidiFileInfo {
    int format = 0;
    int tracks = 0;        // MTrk chunks found
    int division = 0;      // the header's raw time division
    qint64 lastTick = 0;   // tick of the last event of the longest track
    double seconds = 0;    // time of that event, following the tempo changes
};

// Checks that the bytes are a Standard MIDI File whose every track chunk is
// complete and made of well-formed events; nullopt when they are not.
std::optional<MidiFileInfo> parseMidi(QByteArrayView bytes);

enum class MidiFileStatus { Ok, Missing, NotMidi };
struct MidiFileCheck {
    MidiFileStatus status = MidiFileStatus::Missing;
    MidiFileInfo info;
};

// Reads the file at path (mapped, not copied) and checks it.
MidiFileCheck readMidiFile(const QString &path);

// The player's readable error texts.
QString midiFileMissingText(const QString &path);
QString notMidiFileText(const QString &path);

// ---- Writing ------------------------------------------------------------------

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
