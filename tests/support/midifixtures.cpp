// SPDX-License-Identifier: GPL-3.0-or-later
#include "midifixtures.h"

#include "midiwriter.h"
#include "testsupport.h"

namespace lumetra::test {

QByteArray tinyMidi(double seconds, int program, int key)
{
    MidiSong song;
    song.title = QStringLiteral("tiny");
    MidiPart part;
    part.program = program;
    // One part holding a single note of the given key. Its length in ticks comes from ticksFor for
    // this song.
    part.notes.append({0, ticksFor(song, seconds), key, 100});
    song.parts.append(part);
    return writeMidi(song);
}

bool writeTinyMidi(const QString &path, double seconds, int program)
{
    // Uses tinyMidi's default key. Returns false when the file cannot be written.
    return writeFile(path, tinyMidi(seconds, program));
}

QByteArray midiBytes(std::initializer_list<int> values)
{
    QByteArray b;
    // Each value keeps only its low 8 bits, so callers pass bytes in 0..255.
    for (int v : values)
        b.append(char(v));
    return b;
}

QByteArray midiChunk(const char *id, const QByteArray &body)
{
    // A chunk is the first four bytes of id, then the body length as a 32-bit big-endian number,
    // then the body. A 6-byte body gets the length bytes 00 00 00 06.
    const quint32 n = quint32(body.size());
    return QByteArray(id, 4)
        + midiBytes({int(n >> 24), int(n >> 16) & 0xff, int(n >> 8) & 0xff, int(n) & 0xff}) + body;
}

QByteArray midiHeader(int format, int tracks, int division)
{
    // Format, track count and division each take two big-endian bytes, so division 480 becomes
    // 0x01 0xE0. In the standard file format, a division with its top bit set, as in the SMPTE
    // case below, marks SMPTE timing.
    return midiChunk("MThd", midiBytes({format >> 8, format & 0xff, tracks >> 8, tracks & 0xff,
                                        (division >> 8) & 0xff, division & 0xff}));
}

QList<UnplayableMidi> unplayableMidiFiles()
{
    // Delta 0 followed by the end-of-track meta event. In the note track, 0x83 0x60 is a
    // variable-length delta of 3*128+96 = 480 ticks, a quarter note at division 480. The 60, 0
    // after it is a running-status note-on of velocity 0.
    const QByteArray end = midiBytes({0x00, 0xff, 0x2f, 0x00});
    // Middle C for a quarter note.
    const QByteArray note = midiChunk("MTrk", midiBytes({0x00, 0x90, 60, 100, 0x83, 0x60, 60, 0}) + end);
    // One tick a quarter at the slowest tempo, the longest delta three times.
    const QByteArray slowest = midiBytes({0x00, 0xff, 0x51, 0x03, 0xff, 0xff, 0xff});
    // 0xff 0xff 0xff 0x7f is the largest four-byte delta, 268435455 ticks. At division 1 and
    // 16777215 microseconds a quarter, each such wait lasts about 142 years, so three of them last
    // centuries.
    const QByteArray far = midiBytes({0xff, 0xff, 0xff, 0x7f, 0x90, 60, 0});
    // 30000 note-ons at the same moment.
    QByteArray crowd = midiBytes({0x00, 0x90, 60, 100});
    // After the one full 0x90 event come 30000 running-status note-ons at delta 0, with keys
    // cycling through 30..89. These keys stay below 0x80, so each is read as a data byte, which
    // gives 30001 note-ons in all.
    for (int i = 0; i < 30000; ++i)
        crowd += midiBytes({0x00, 30 + i % 60, 100});
    // A track whose first event is the given meta event (type, declared
    // length and that many bytes).
    const auto withMeta = [&](int type, int length) {
        // Only the declared length differs from the standard size, and the body holds that many
        // 0x04 bytes.
        QByteArray meta = midiBytes({0x00, 0xff, type, length}) + QByteArray(length, '\x04');
        return midiHeader(0, 1, 480) + midiChunk("MTrk", meta + midiBytes({0x00, 0x90, 60, 100, 0x83, 0x60, 60, 0}) + end);
    };
    const auto tracks = [&](int n) {
        // A format 1 header announcing n tracks, followed by exactly n note tracks, so only the
        // track count is at fault.
        QByteArray f = midiHeader(1, n, 480);
        for (int i = 0; i < n; ++i)
            f += note;
        return f;
    };
    // A header chunk of 8 bytes: the six the player reads and two more.
    QByteArray longHeader = midiChunk("MThd", midiBytes({0, 0, 0, 1, 0x01, 0xe0, 0, 0})) + note;
    // Each entry holds a label, the file's bytes and the reason text expected for it. The long
    // header's first six bytes are valid: format 0, one track, division 480.
    return {
        {"header chunk of 8 bytes", longHeader,
         QStringLiteral("its header is 8 bytes long instead of 6, which Lumetra cannot play")},
        {"tempo of 2 bytes", withMeta(0x51, 2),
         QStringLiteral("a tempo change is 2 bytes long instead of 3 bytes, which Lumetra cannot play")},
        {"time signature of 3 bytes", withMeta(0x58, 3),
         QStringLiteral("a time signature is 3 bytes long instead of 4 bytes, which Lumetra cannot play")},
        {"key signature of 1 byte", withMeta(0x59, 1),
         QStringLiteral("a key signature is 1 byte long instead of 2 bytes, which Lumetra cannot play")},
        {"SMPTE offset of 4 bytes", withMeta(0x54, 4),
         QStringLiteral("its SMPTE offset is 4 bytes long instead of 5 bytes, which Lumetra cannot play")},
        {"end of track of 1 byte",
         midiHeader(0, 1, 480) + midiChunk("MTrk", midiBytes({0x00, 0x90, 60, 100, 0x83, 0x60, 60, 0, 0x00, 0xff, 0x2f, 0x01, 0x00})),
         QStringLiteral("its end of track is 1 byte long instead of 0 bytes, which Lumetra cannot play")},
        {"128 tracks", tracks(128), QStringLiteral("it has 128 tracks, more than the 127 Lumetra can play")},
        {"129 tracks", tracks(129), QStringLiteral("it has 129 tracks, more than the 127 Lumetra can play")},
        {"300 tracks", tracks(300), QStringLiteral("it has 300 tracks, more than the 127 Lumetra can play")},
        {"SMPTE timing", midiHeader(0, 1, (0xe7 << 8) | 40) + note,
         QStringLiteral("it uses SMPTE timing, which Lumetra cannot play")},
        {"running status after a meta event",
         midiHeader(0, 1, 480)
             + midiChunk("MTrk", midiBytes({0x00, 0x90, 60, 100, 0x00, 0xff, 0x01, 0x01, 'a', 0x60, 60, 0}) + end),
         QStringLiteral("it is not a standard MIDI file")},
        {"another chunk before the track", midiHeader(0, 1, 480) + midiChunk("XFIH", QByteArray(6, 'x')) + note,
         QStringLiteral("it holds data of another kind among its tracks, which Lumetra cannot play")},
        {"fewer tracks than announced", midiHeader(1, 3, 480) + note + note,
         QStringLiteral("it is damaged: its header announces 3 tracks, but it holds 2")},
        {"centuries long", midiHeader(0, 1, 1) + midiChunk("MTrk", slowest + far + far + far + end),
         QStringLiteral("it lasts longer than 24 hours, more than a show can use")},
        {"too many notes at once", midiHeader(0, 1, 480) + midiChunk("MTrk", crowd + end),
         QStringLiteral("it starts 30001 notes within one second, more than Lumetra can play in "
                        "time (at most 20000)")},
    };
}

} // namespace lumetra::test
