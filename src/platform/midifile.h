// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/filepart.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace lumetra {

// What the music needs to know of a Standard MIDI File (format 0, 1 or 2).
struct MidiFileInfo {
    int format = 0;
    int declaredTracks = 0; // the header's track count
    int tracks = 0;         // MTrk chunks found
    int division = 0;       // the header's raw time division
    qint64 lastTick = 0;    // tick of the last event of the longest track
    double seconds = 0;     // time of that event, following the tempo changes
    qint64 notes = 0;       // note-ons (velocity above 0) in all tracks
    int busiestSecond = 0;  // most note-ons that start within one second
    int headerLength = 6;   // the header chunk's length (the player reads only 6)
    // A meta event of fixed length stored with another length (BadMetaEvent).
    int badMetaType = -1;
    qint64 badMetaLength = 0;
};

// What the synthesizer can play, and so what the player and the import accept.
struct MidiLimits {
    // Real tracks are a few hundred kilobytes; the whole file is read into memory.
    static constexpr qint64 MaxBytes = 4 * 1024 * 1024;
    // Longer than any show can last (1602 slides of 45 seconds are 20 hours).
    static constexpr double MaxSeconds = 24 * 3600;
    // Note-ons starting within one second of music: beyond this the
    // synthesizer cannot keep up in real time and holds up all music.
    static constexpr int MaxNotesPerSecond = 20000;
    // The synthesizer's player keeps at most this many tracks of a file.
    static constexpr int MaxTracks = 127;
};

enum class MidiFileStatus {
    Ok,
    Missing,         // no file at the path
    NotMidi,         // not a standard MIDI file, or damaged
    WrongTrackCount, // the header announces another number of tracks than it holds
    OtherChunk,      // a chunk of another kind before or among the tracks
    Smpte,           // times in SMPTE frames, which the synthesizer's player cannot follow
    TooLarge,        // more than MidiLimits::MaxBytes
    TooLong,         // lasts more than MidiLimits::MaxSeconds
    TooDense,        // more than MidiLimits::MaxNotesPerSecond at some point
    BadHeader,       // a header chunk of another length than 6, which the player refuses
    BadMetaEvent,    // a tempo, time or key signature, SMPTE offset or end of track of the wrong length
    TooManyTracks,   // more than MidiLimits::MaxTracks tracks
};

// The length the synthesizer's player demands of a meta event of the type,
// or -1 when it takes any length.
int midiMetaLength(int type);

struct MidiFileCheck {
    MidiFileStatus status = MidiFileStatus::Missing;
    MidiFileInfo info;
    QByteArray bytes; // the file as it was read and checked (empty unless Ok)

    bool ok() const { return status == MidiFileStatus::Ok; }
};

// Checks that the bytes are a Standard MIDI File that the synthesizer can
// play: every track chunk complete, as many as the header announces and right
// after it (chunks of other kinds may follow them, not come first), made of
// well-formed events (running status is not carried across meta and system
// exclusive events), times in ticks per quarter note, and within the limits.
MidiFileCheck checkMidi(QByteArrayView bytes);
// checkMidi's info, or nullopt when the bytes are refused for any reason.
std::optional<MidiFileInfo> parseMidi(QByteArrayView bytes);

// Reads the file at path with ordinary reads (a file that changes while it is
// read can only give a refusal), at most MaxBytes of it, and checks it.
MidiFileCheck readMidiFile(const QString &path);
// The same for a track whose bytes are a part of a larger file (a track read
// where it lies in a show).
MidiFileCheck readMidiFile(const FilePart &part);

// Why a file is refused, as a clause for a person: "it is not a standard MIDI
// file", "it uses SMPTE timing, which Lumetra cannot play", ...; empty for Ok.
QString midiRefusalReason(const MidiFileCheck &check);

// The player's readable error texts.
QString midiFileMissingText(const QString &path);
QString notMidiFileText(const QString &path);
// The text for any refusal of the file at path (Missing and NotMidi as above).
QString midiCannotPlayText(const QString &path, const MidiFileCheck &check);

} // namespace lumetra
