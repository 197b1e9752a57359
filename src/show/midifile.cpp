/*
 * Reads and writes Standard MIDI Files. parseMidi walks the header and each chunk through a
 * bounds-checked Reader and hands every MTrk body to readTrack, which checks its events and
 * collects tempo changes and the latest tick; secondsAt then turns that tick into seconds.
 * readMidiFile wraps this with file access and a status. writeMidi goes the other way: it builds a
 * header, a tempo track and one track per part from Event lists, which trackBody sorts and
 * delta-encodes, and it ends every track at the song's last note-off.
 */
#include "show/midifile.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <cmath>

namespace lumetra {

namespace {

// A cursor over a byte range; every read checks the bytes left first, so a truncated chunk yields
// false instead of reading past end.
struct Reader {
    const uchar *p;
    const uchar *end;

    // A negative count is refused, so a length taken from the file can never move p backwards.
    bool has(qint64 n) const { return n >= 0 && end - p >= n; }
    bool u8(int &v)
    {
        if (!has(1))
            return false;
        v = *p++;
        return true;
    }
    // A variable-length quantity: at most four bytes of seven bits.
    bool vlq(qint64 &v)
    {
        // Bits accumulate high group first, e.g. bytes 0x81 0x48 give (1 << 7) | 0x48 = 200.
        v = 0;
        for (int i = 0; i < 4; ++i) {
            int b;
            if (!u8(b))
                return false;
            v = (v << 7) | (b & 0x7f);
            if (!(b & 0x80))
                return true;
        }
        // A fourth byte that still has its continuation bit set makes the quantity ill-formed.
        return false;
    }
    bool skip(qint64 n)
    {
        if (!has(n))
            return false;
        p += n;
        return true;
    }
};

struct Tempo {
    qint64 tick;
    int usPerQuarter;
};

// Walks the events of one track chunk; false when they are not well formed.
bool readTrack(Reader r, qint64 &lastTick, QVector<Tempo> &tempos)
{
    qint64 tick = 0;
    // The last channel status seen; 0 means none yet, so a leading data byte is rejected.
    int running = 0;
    while (r.p < r.end) {
        qint64 delta;
        if (!r.vlq(delta))
            return false;
        tick += delta;
        int status;
        if (!r.u8(status))
            return false;
        if (status == 0xff) {
            int type;
            qint64 len;
            if (!r.u8(type) || !r.vlq(len) || !r.has(len))
                return false;
            if (type == 0x51 && len == 3)
                tempos.append({tick, (r.p[0] << 16) | (r.p[1] << 8) | r.p[2]});
            r.p += len;
            lastTick = std::max(lastTick, tick);
            if (type == 0x2f)
                return true; // end of track: what follows in the chunk is not read
            continue;
        }
        if (status == 0xf0 || status == 0xf7) {
            qint64 len;
            if (!r.vlq(len) || !r.skip(len))
                return false;
            lastTick = std::max(lastTick, tick);
            continue;
        }
        if (status >= 0xf1)
            return false; // real-time and common messages have no place in a file
        int first = -1;
        // Running status: the byte just read is already the first data byte, so the loop below
        // reads one fewer.
        if (status < 0x80) {
            if (!running)
                return false; // a data byte with no status to continue
            first = status;
            status = running;
        }
        running = status;
        const int kind = status & 0xf0;
        // Program change and channel pressure carry one data byte; every other channel message
        // carries two, each below 0x80.
        const int count = (kind == 0xc0 || kind == 0xd0) ? 1 : 2;
        for (int i = first >= 0 ? 1 : 0; i < count; ++i) {
            int data;
            if (!r.u8(data) || data >= 0x80)
                return false;
        }
        lastTick = std::max(lastTick, tick);
    }
    return true;
}

quint32 be32(const uchar *p) { return qFromBigEndian<quint32>(p); }
quint16 be16(const uchar *p) { return qFromBigEndian<quint16>(p); }

double secondsAt(qint64 lastTick, int division, QVector<Tempo> tempos)
{
    if (division & 0x8000) {
        // The high byte, taken as signed, is minus the frames per second; e.g. -25 gives 25
        // frames, and a low byte of 40 ticks per frame gives 1000 ticks a second.
        const int fps = -static_cast<qint8>(division >> 8);
        const int perFrame = division & 0xff;
        return double(lastTick) / (fps == 29 ? 29.97 : fps) / perFrame;
    }
    // Tracks append their tempos in file order, so they are sorted by tick; the stable sort keeps
    // the file order of changes at the same tick, and the last of them wins.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const Tempo &a, const Tempo &b) { return a.tick < b.tick; });
    double us = 0;
    qint64 at = 0;
    int usPerQuarter = 500000; // 120 beats a minute until a tempo says otherwise
    for (const Tempo &t : tempos) {
        // A change at or after the last event cannot affect its time.
        if (t.tick >= lastTick)
            break;
        us += double(t.tick - at) * usPerQuarter / division;
        at = t.tick;
        usPerQuarter = t.usPerQuarter;
    }
    // E.g. with no tempo, division 480 and lastTick 960: 960 * 500000 / 480 = 1,000,000 µs, one
    // second.
    us += double(lastTick - at) * usPerQuarter / division;
    return us / 1e6;
}

} // namespace

std::optional<MidiFileInfo> parseMidi(QByteArrayView bytes)
{
    Reader r{reinterpret_cast<const uchar *>(bytes.data()),
             reinterpret_cast<const uchar *>(bytes.data()) + bytes.size()};
    if (!r.has(14) || std::memcmp(r.p, "MThd", 4) != 0)
        return std::nullopt;
    const quint32 headerLength = be32(r.p + 4);
    // Header bytes beyond the six that are read are skipped with the header.
    if (headerLength < 6 || !r.has(8 + qint64(headerLength)))
        return std::nullopt;
    MidiFileInfo info;
    info.format = be16(r.p + 8);
    const int declared = be16(r.p + 10);
    info.division = be16(r.p + 12);
    r.p += 8 + headerLength;
    // The declared track count only has to be non-zero; info.tracks counts the MTrk chunks
    // actually found.
    if (info.format > 2 || declared == 0 || info.division == 0)
        return std::nullopt;
    if (info.division & 0x8000) {
        const int fps = -static_cast<qint8>(info.division >> 8);
        // Only the four standard frame rates are accepted, and zero ticks per frame is refused
        // since secondsAt divides by it.
        if ((fps != 24 && fps != 25 && fps != 29 && fps != 30) || (info.division & 0xff) == 0)
            return std::nullopt;
    }

    QVector<Tempo> tempos;
    while (r.p < r.end) {
        if (!r.has(8))
            return std::nullopt;
        const bool isTrack = std::memcmp(r.p, "MTrk", 4) == 0;
        const qint64 length = be32(r.p + 4);
        r.p += 8;
        if (!r.has(length))
            return std::nullopt; // a chunk that ends early: the file was cut
        if (isTrack) {
            if (!readTrack(Reader{r.p, r.p + length}, info.lastTick, tempos))
                return std::nullopt;
            ++info.tracks;
        }
        r.p += length; // chunks of other kinds are skipped, as the format asks
    }
    // A file made only of foreign chunks has nothing to play.
    if (info.tracks == 0)
        return std::nullopt;
    info.seconds = secondsAt(info.lastTick, info.division, tempos);
    return info;
}

MidiFileCheck readMidiFile(const QString &path)
{
    MidiFileCheck check;
    QFile f(path);
    if (path.isEmpty() || !f.exists()) {
        check.status = MidiFileStatus::Missing;
        return check;
    }
    check.status = MidiFileStatus::NotMidi;
    if (!f.open(QIODevice::ReadOnly) || f.size() < 14)
        return check;
    // Mapping avoids a copy; when it fails, the whole file is read into memory instead.
    uchar *data = f.map(0, f.size());
    std::optional<MidiFileInfo> info;
    if (data) {
        info = parseMidi(QByteArrayView(reinterpret_cast<const char *>(data), f.size()));
        f.unmap(data);
    } else {
        info = parseMidi(f.readAll());
    }
    if (info) {
        check.status = MidiFileStatus::Ok;
        check.info = *info;
    }
    return check;
}

QString midiFileMissingText(const QString &path)
{
    return QStringLiteral("The specified file was not found: %1").arg(path);
}

QString notMidiFileText(const QString &path)
{
    return QStringLiteral("The file is not a standard MIDI file: %1").arg(path);
}

// ---- Writing ------------------------------------------------------------------

namespace {

void putVlq(QByteArray &out, qint64 v)
{
    uchar buf[5];
    int n = 0;
    // Groups are stored low first, then emitted in reverse so the high group leads; every byte but
    // the last gets the continuation bit, e.g. 200 becomes 0x81 0x48.
    buf[n++] = v & 0x7f;
    while (v >>= 7)
        buf[n++] = 0x80 | (v & 0x7f);
    while (n)
        out.append(char(buf[--n]));
}

void putBe(QByteArray &out, quint32 v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((v >> (8 * i)) & 0xff));
}

void putChunk(QByteArray &out, const char *id, const QByteArray &body)
{
    out.append(id, 4);
    putBe(out, quint32(body.size()), 4);
    out.append(body);
}

struct Event {
    qint64 tick;
    // Note-offs use order 1 and note-ons 2, so a note that ends where the same key starts again is
    // released before it is struck; program and volume use 0 and come first.
    int order; // at one tick: note-offs before note-ons
    QByteArray bytes;
};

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
    // The end-of-track event falls at endTick, or right after the last event when endTick is
    // earlier.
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
    // E.g. 2 seconds at 120 bpm with division 480: 2 * 2 * 480 = 1920 ticks.
    return std::llround(seconds * song.bpm / 60.0 * song.division);
}

QByteArray writeMidi(const MidiSong &song)
{
    qint64 endTick = 0;
    for (const MidiPart &part : song.parts)
        for (const MidiNote &n : part.notes)
            endTick = std::max(endTick, n.tick + n.length);

    QByteArray file;
    QByteArray header;
    putBe(header, 1, 2);
    // One track per part, plus the tempo track.
    putBe(header, quint32(song.parts.size() + 1), 2);
    putBe(header, quint32(song.division), 2);
    putChunk(file, "MThd", header);

    QVector<Event> tempoTrack;
    const QByteArray title = song.title.toUtf8();
    QByteArray name = bytesOf({0xff, 0x03});
    putVlq(name, title.size());
    tempoTrack.append({0, 0, name + title});
    // Microseconds per quarter note, e.g. 120 bpm gives 500000.
    const quint32 us = quint32(std::lround(60e6 / song.bpm));
    tempoTrack.append({0, 0, bytesOf({0xff, 0x51, 0x03, int(us >> 16) & 0xff,
                                      int(us >> 8) & 0xff, int(us) & 0xff})});
    putChunk(file, "MTrk", trackBody(tempoTrack, endTick));

    for (const MidiPart &part : song.parts) {
        const int ch = part.channel & 0x0f;
        QVector<Event> events;
        events.append({0, 0, bytesOf({0xc0 | ch, part.program & 0x7f})});
        events.append({0, 0, bytesOf({0xb0 | ch, 7, part.volume & 0x7f})});
        for (const MidiNote &n : part.notes) {
            events.append({n.tick, 2, bytesOf({0x90 | ch, n.key & 0x7f, n.velocity & 0x7f})});
            events.append({n.tick + n.length, 1, bytesOf({0x80 | ch, n.key & 0x7f, 0})});
        }
        putChunk(file, "MTrk", trackBody(events, endTick));
    }
    return file;
}

} // namespace lumetra
