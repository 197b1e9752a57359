// SPDX-License-Identifier: GPL-3.0-or-later
#include "midiwriter.h"

#include <algorithm>
#include <cmath>

namespace lumetra {

namespace {

// Writes a MIDI variable-length number: seven bits per byte, most significant group first, with
// the high bit set on every byte but the last. For example, 200 splits into the groups 1 and 72
// and is written as 0x81 0x48.
void putVlq(QByteArray &out, qint64 v)
{
    uchar buf[5];
    int n = 0;
    buf[n++] = v & 0x7f;
    while (v >>= 7)
        buf[n++] = 0x80 | (v & 0x7f);
    while (n)
        out.append(char(buf[--n]));
}

// Writes the low `bytes` bytes of v, most significant byte first, as the chunk and header fields
// require.
void putBe(QByteArray &out, quint32 v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((v >> (8 * i)) & 0xff));
}

// A chunk is its four-character id, then the body length as 32 bits, then the body.
void putChunk(QByteArray &out, const char *id, const QByteArray &body)
{
    out.append(id, 4);
    putBe(out, quint32(body.size()), 4);
    out.append(body);
}

struct Event {
    qint64 tick;
    int order; // at one tick: note-offs before note-ons
    QByteArray bytes;
};

// Sorts by tick, then by order. The sort is stable, so events with equal keys keep the order they
// were appended in (program change before volume). Each event is then written with its distance
// from the previous one.
QByteArray trackBody(QVector<Event> events, qint64 endTick)
{
    std::stable_sort(events.begin(), events.end(), [](const Event &a, const Event &b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    QByteArray body;
    qint64 at = 0;
    for (const Event &e : events) {
        putVlq(body, e.tick - at);
        body.append(e.bytes);
        at = e.tick;
    }
    // The end-of-track event sits at the song's end tick, so every track ends together. A negative
    // gap is written as zero.
    putVlq(body, std::max<qint64>(0, endTick - at));
    body.append("\xff\x2f\x00", 3);
    return body;
}

QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

} // namespace

qint64 ticksFor(const MidiSong &song, double seconds)
{
    // Seconds times beats per second times ticks per beat. For example, 1 s at 120 bpm with
    // division 480 gives 2 × 480 = 960 ticks.
    return std::llround(seconds * song.bpm / 60.0 * song.division);
}

QByteArray writeMidi(const MidiSong &song)
{
    // The latest note-off in any part; every track ends here.
    qint64 endTick = 0;
    for (const MidiPart &part : song.parts)
        for (const MidiNote &n : part.notes)
            endTick = std::max(endTick, n.tick + n.length);

    QByteArray file;
    QByteArray header;
    // Format 1, one track per part plus the tempo track, then the division.
    putBe(header, 1, 2);
    putBe(header, quint32(song.parts.size() + 1), 2);
    putBe(header, quint32(song.division), 2);
    putChunk(file, "MThd", header);

    QVector<Event> tempoTrack;
    const QByteArray title = song.title.toUtf8();
    // Track-name meta event: the title's UTF-8 byte count as a variable-length number, then the
    // bytes.
    QByteArray name = bytesOf({0xff, 0x03});
    putVlq(name, title.size());
    tempoTrack.append({0, 0, name + title});
    // Tempo is microseconds per quarter note, in three bytes: 120 bpm gives 500000.
    const quint32 us = quint32(std::lround(60e6 / song.bpm));
    tempoTrack.append({0, 0, bytesOf({0xff, 0x51, 0x03, int(us >> 16) & 0xff,
                                      int(us >> 8) & 0xff, int(us) & 0xff})});
    putChunk(file, "MTrk", trackBody(tempoTrack, endTick));

    for (const MidiPart &part : song.parts) {
        // The channel is masked to 0–15 and data bytes to 0–127, so each status and data byte
        // stays in range.
        const int ch = part.channel & 0x0f;
        QVector<Event> events;
        events.append({0, 0, bytesOf({0xc0 | ch, part.program & 0x7f})});
        events.append({0, 0, bytesOf({0xb0 | ch, 7, part.volume & 0x7f})});
        for (const MidiNote &n : part.notes) {
            // A note-off (order 1) sorts before a note-on (order 2) at the same tick, so a
            // repeated key is released before it sounds again.
            events.append({n.tick, 2, bytesOf({0x90 | ch, n.key & 0x7f, n.velocity & 0x7f})});
            events.append({n.tick + n.length, 1, bytesOf({0x80 | ch, n.key & 0x7f, 0})});
        }
        putChunk(file, "MTrk", trackBody(events, endTick));
    }
    return file;
}

} // namespace lumetra
