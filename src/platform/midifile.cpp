// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/midifile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QVector>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>

namespace lumetra {

namespace {

// A cursor over a byte range that only moves forward; every read checks the bytes left first and
// fails instead of running past end.
struct Reader {
    const uchar *p;
    const uchar *end;

    // A negative n is refused, so a length taken from the file can never move p backwards.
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
        v = 0;
        // Each byte gives seven bits, high bits first, and a set top bit means another byte
        // follows: 0x81 0x00 gives (1 << 7) | 0 = 128. Four bytes give at most 28 bits.
        for (int i = 0; i < 4; ++i) {
            int b;
            if (!u8(b))
                return false;
            v = (v << 7) | (b & 0x7f);
            if (!(b & 0x80))
                return true;
        }
        // The fourth byte still asked for more, so the quantity is refused.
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

// From tick on, a quarter note lasts usPerQuarter microseconds.
struct Tempo {
    qint64 tick;
    int usPerQuarter;
};

using NoteOn = std::function<void(qint64 tick)>;

// A meta event whose length the player refuses.
struct MetaFault {
    // Stays -1 unless a meta event of the wrong length ended the walk; checkMidi tells the two
    // kinds of failure apart by it.
    int type = -1;
    qint64 length = 0;
};

// Walks the events of one track chunk; false when they are not well formed
// (with fault filled when that is a meta event of the wrong length).
// Running status continues channel messages only: a meta or system exclusive
// event ends it, as the standard says and the synthesizer's reader expects.
bool readTrack(Reader r, qint64 &lastTick, QVector<Tempo> *tempos, const NoteOn &noteOn,
               MetaFault *fault = nullptr)
{
    // tick is absolute from the chunk's start, the sum of the deltas so far; running is the last
    // channel status byte, 0 when there is none to continue.
    qint64 tick = 0;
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
            // has(len) checks that the whole data lies within the chunk before any of it is read
            // or skipped.
            if (!r.u8(type) || !r.vlq(len) || !r.has(len))
                return false;
            // The player ends its whole read at such an event: the file
            // would stay silent.
            if (const int wanted = midiMetaLength(type); wanted >= 0 && len != wanted) {
                if (fault)
                    *fault = {type, len};
                return false;
            }
            // Three big-endian bytes: 07 A1 20 gives 500000 microseconds a quarter, 120 beats a
            // minute.
            if (tempos && type == 0x51 && len == 3)
                tempos->append({tick, (r.p[0] << 16) | (r.p[1] << 8) | r.p[2]});
            // len was checked by has() above, so p stays within the chunk.
            r.p += len;
            running = 0;
            lastTick = std::max(lastTick, tick);
            if (type == 0x2f)
                return true; // end of track: what follows in the chunk is not read
            continue;
        }
        // 0xf0 and 0xf7 carry a length as well; their data is skipped unread.
        if (status == 0xf0 || status == 0xf7) {
            qint64 len;
            if (!r.vlq(len) || !r.skip(len))
                return false;
            running = 0;
            lastTick = std::max(lastTick, tick);
            continue;
        }
        if (status >= 0xf1)
            return false; // real-time and common messages have no place in a file
        int first = -1;
        // A data byte where a status is due is the first data byte of a message that repeats the
        // running status.
        if (status < 0x80) {
            if (!running)
                return false; // a data byte with no status to continue
            first = status;
            status = running;
        }
        running = status;
        const int kind = status & 0xf0;
        // Program change (0xc0) and channel pressure (0xd0) carry one data byte; every other
        // channel message carries two, e.g. 0x93 reads a key and a velocity.
        const int count = (kind == 0xc0 || kind == 0xd0) ? 1 : 2;
        int data[2] = {first, 0};
        // With running status, data[0] is already filled, so reading starts at the second byte.
        for (int i = first >= 0 ? 1 : 0; i < count; ++i) {
            // A byte with the top bit set where data is due is a status byte: the message is cut
            // short.
            if (!r.u8(data[i]) || data[i] >= 0x80)
                return false;
        }
        // A note-on of velocity 0 ends a note, so it is not counted.
        if (kind == 0x90 && data[1] > 0 && noteOn)
            noteOn(tick);
        // lastTick is shared by the caller across all tracks, so it ends as the latest tick of any
        // of them.
        lastTick = std::max(lastTick, tick);
    }
    // A chunk that runs out without an end of track event still passes, provided its last event
    // ends exactly at its end.
    return true;
}

// The header and chunk lengths are big-endian.
quint32 be32(const uchar *p) { return qFromBigEndian<quint32>(p); }
quint16 be16(const uchar *p) { return qFromBigEndian<quint16>(p); }

// Ticks to seconds along the tempo map; ticks asked for in rising order
// within one walk (rewind() between tracks).
class TempoMap {
public:
    TempoMap(int division, QVector<Tempo> tempos) : m_division(division), m_tempos(std::move(tempos))
    {
        // A stable sort keeps the file order of tempos at one tick, so when they are applied in
        // turn the last of them sets the tempo.
        std::stable_sort(m_tempos.begin(), m_tempos.end(),
                         [](const Tempo &a, const Tempo &b) { return a.tick < b.tick; });
        rewind();
    }
    // Must be called before ticks lower than the last one asked are converted.
    void rewind()
    {
        m_next = 0;
        m_at = 0;
        m_us = 0;
        m_usPerQuarter = 500000; // 120 beats a minute until a tempo says otherwise
    }
    double seconds(qint64 tick)
    {
        // Tempos before tick are folded into m_us; one at exactly tick is left, since it adds no
        // time to that tick.
        while (m_next < m_tempos.size() && m_tempos[m_next].tick < tick) {
            // With division 480 at the default 500000, 960 ticks add 960 * 500000 / 480 = 1000000
            // microseconds, one second.
            m_us += double(m_tempos[m_next].tick - m_at) * m_usPerQuarter / m_division;
            m_at = m_tempos[m_next].tick;
            m_usPerQuarter = m_tempos[m_next].usPerQuarter;
            ++m_next;
        }
        return (m_us + double(tick - m_at) * m_usPerQuarter / m_division) / 1e6;
    }

private:
    int m_division;
    QVector<Tempo> m_tempos;
    qsizetype m_next = 0;
    qint64 m_at = 0;
    double m_us = 0;
    int m_usPerQuarter = 500000;
};

// info stays default for refusals found before the header is read.
MidiFileCheck refused(MidiFileStatus status, const MidiFileInfo &info = {})
{
    MidiFileCheck c;
    c.status = status;
    c.info = info;
    return c;
}

} // namespace

int midiMetaLength(int type)
{
    switch (type) {
    case 0x2f: return 0; // end of track
    case 0x51: return 3; // tempo
    case 0x54: return 5; // SMPTE offset
    case 0x58: return 4; // time signature
    case 0x59: return 2; // key signature
    default: return -1;
    }
}

MidiFileCheck checkMidi(QByteArrayView bytes)
{
    // The size is checked before any byte is looked at.
    if (bytes.size() > MidiLimits::MaxBytes)
        return refused(MidiFileStatus::TooLarge);
    Reader r{reinterpret_cast<const uchar *>(bytes.data()),
             reinterpret_cast<const uchar *>(bytes.data()) + bytes.size()};
    // Fourteen bytes are the 8-byte chunk head plus the 6 bytes of the smallest header.
    if (!r.has(14) || std::memcmp(r.p, "MThd", 4) != 0)
        return refused(MidiFileStatus::NotMidi);
    const quint32 headerLength = be32(r.p + 4);
    // Fewer than six bytes cannot hold the format, the track count and the division; the qint64
    // keeps 8 + headerLength from wrapping.
    if (headerLength < 6 || !r.has(8 + qint64(headerLength)))
        return refused(MidiFileStatus::NotMidi);
    MidiFileInfo info;
    info.format = be16(r.p + 8);
    info.declaredTracks = be16(r.p + 10);
    info.division = be16(r.p + 12);
    // The whole header chunk is passed, extra bytes too, so the fields above can be checked before
    // its length is.
    r.p += 8 + headerLength;
    if (info.format > 2 || info.declaredTracks == 0 || info.division == 0)
        return refused(MidiFileStatus::NotMidi);
    // The player reads a header of six bytes and nothing else.
    info.headerLength = int(qMin<quint32>(headerLength, INT_MAX));
    if (headerLength != 6)
        return refused(MidiFileStatus::BadHeader, info);

    // First walk: the events are well formed; the tempo map and the end.
    QVector<Tempo> tempos;
    // Each Reader points into bytes and is kept for the second walk within this call.
    QVector<Reader> tracks;
    while (r.p < r.end) {
        if (!r.has(8))
            return refused(MidiFileStatus::NotMidi);
        const bool isTrack = std::memcmp(r.p, "MTrk", 4) == 0;
        // The 32-bit length may claim up to 4 GiB; has() below refuses whatever lies past the
        // data.
        const qint64 length = be32(r.p + 4);
        r.p += 8;
        if (!r.has(length))
            return refused(MidiFileStatus::NotMidi); // a chunk that ends early: the file was cut
        // The synthesizer's player reads the announced tracks one after
        // another; chunks of other kinds may only follow them.
        if (!isTrack && tracks.size() < info.declaredTracks)
            return refused(MidiFileStatus::OtherChunk, info);
        if (isTrack) {
            const Reader track{r.p, r.p + length};
            MetaFault fault;
            // The tempos of all tracks go into one list, and lastTick becomes the latest tick of
            // any track.
            if (!readTrack(track, info.lastTick, &tempos, nullptr, &fault)) {
                // No meta event at fault means the events themselves were malformed.
                if (fault.type < 0)
                    return refused(MidiFileStatus::NotMidi);
                info.badMetaType = fault.type;
                info.badMetaLength = fault.length;
                return refused(MidiFileStatus::BadMetaEvent, info);
            }
            tracks.append(track);
        }
        // readTrack worked on a copy, so r is moved past the chunk here, whatever its kind.
        r.p += length;
    }
    info.tracks = int(tracks.size());
    if (info.tracks == 0)
        return refused(MidiFileStatus::NotMidi);
    // Declaring 3 tracks and holding 2 is refused here, as is holding more than declared.
    if (info.tracks != info.declaredTracks)
        return refused(MidiFileStatus::WrongTrackCount, info);
    if (info.tracks > MidiLimits::MaxTracks)
        return refused(MidiFileStatus::TooManyTracks, info);
    // The high byte is the negative frame rate: 0xE728 gives -(-25) = 25 frames of 0x28 = 40
    // ticks, 1000 ticks a second, so lastTick 5000 is 5 seconds.
    if (info.division & 0x8000) {
        // The player cannot follow it, but its length is known: frames of a
        // fixed rate (24, 25, 29.97 or 30 a second) of so many ticks each.
        const int frames = -int(static_cast<qint8>(info.division >> 8));
        const int ticksPerFrame = info.division & 0xff;
        // 29 stands for the 30000/1001 rate; for any rate not listed, seconds stays 0.
        const double rate = frames == 29 ? 30000.0 / 1001 : frames;
        if ((frames == 24 || frames == 25 || frames == 29 || frames == 30) && ticksPerFrame > 0)
            info.seconds = double(info.lastTick) / (rate * ticksPerFrame);
        return refused(MidiFileStatus::Smpte, info);
    }

    TempoMap map(info.division, tempos);
    info.seconds = map.seconds(info.lastTick);
    // The player counts ticks in an int.
    if (!(info.seconds <= MidiLimits::MaxSeconds) || info.lastTick > INT_MAX)
        return refused(MidiFileStatus::TooLong, info);

    // Second walk: how many notes start within each second of music.
    QVector<int> perSecond(int(info.seconds) + 1, 0);
    for (const Reader &track : tracks) {
        // Ticks rise only within one track, so the map starts over for each.
        map.rewind();
        qint64 ignored = 0;
        // The result is not looked at: every track already passed the first walk.
        readTrack(track, ignored, nullptr, [&](qint64 tick) {
            // The clamp keeps a note at the very end in the last counter.
            const int second = std::clamp(int(map.seconds(tick)), 0, int(perSecond.size()) - 1);
            ++info.notes;
            // busiestSecond is the highest count of any second, summed over all tracks.
            info.busiestSecond = std::max(info.busiestSecond, ++perSecond[second]);
        });
    }
    if (info.busiestSecond > MidiLimits::MaxNotesPerSecond)
        return refused(MidiFileStatus::TooDense, info);

    MidiFileCheck ok;
    ok.status = MidiFileStatus::Ok;
    ok.info = info;
    return ok;
}

std::optional<MidiFileInfo> parseMidi(QByteArrayView bytes)
{
    // Any status but Ok gives nullopt, so the reason is lost; checkMidi keeps it.
    const MidiFileCheck check = checkMidi(bytes);
    if (!check.ok())
        return std::nullopt;
    return check.info;
}

MidiFileCheck readMidiFile(const QString &path)
{
    return readMidiFile(FilePart::whole(path));
}

MidiFileCheck readMidiFile(const FilePart &part)
{
    const QFileInfo fi(part.path);
    // An empty path and one that names nothing are both Missing.
    if (part.path.isEmpty() || !fi.exists())
        return refused(MidiFileStatus::Missing);
    // Regular files only: a pipe or device would never end.
    if (!fi.isFile())
        return refused(MidiFileStatus::NotMidi);
    const std::unique_ptr<QIODevice> f = openFilePart(part);
    if (!f->isOpen())
        return refused(MidiFileStatus::NotMidi);
    QByteArray bytes;
    // Reading in 64 KiB blocks and stopping once past MaxBytes keeps a huge file from being read
    // whole.
    QByteArray block(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = f->read(block.data(), block.size());
        if (n < 0)
            return refused(MidiFileStatus::NotMidi);
        // A read of 0 bytes is the end of the data.
        if (n == 0)
            break;
        bytes.append(block.constData(), n);
        if (bytes.size() > MidiLimits::MaxBytes)
            return refused(MidiFileStatus::TooLarge);
    }
    MidiFileCheck check = checkMidi(bytes);
    if (check.ok())
        check.bytes = bytes;
    return check;
}

QString midiRefusalReason(const MidiFileCheck &check)
{
    switch (check.status) {
    case MidiFileStatus::Ok:
        return QString();
    case MidiFileStatus::Missing:
        return QCoreApplication::translate("MidiFile", "the file was not found");
    case MidiFileStatus::NotMidi:
        return QCoreApplication::translate("MidiFile", "it is not a standard MIDI file");
    case MidiFileStatus::WrongTrackCount:
        // The singular form follows the declared count, the number that comes first in the text.
        return (check.info.declaredTracks == 1
                    ? QCoreApplication::translate("MidiFile", "it is damaged: its header announces %1 track, but it holds %2")
                    : QCoreApplication::translate("MidiFile", "it is damaged: its header announces %1 tracks, but it holds %2"))
            .arg(check.info.declaredTracks)
            .arg(check.info.tracks);
    case MidiFileStatus::OtherChunk:
        return QCoreApplication::translate("MidiFile", "it holds data of another kind among its tracks, which Lumetra "
                              "cannot play");
    case MidiFileStatus::Smpte:
        return QCoreApplication::translate("MidiFile", "it uses SMPTE timing, which Lumetra cannot play");
    case MidiFileStatus::TooLarge:
        // MaxBytes of 4 MiB shows as 4.
        return QCoreApplication::translate("MidiFile", "it is larger than %1 MB, more than a music track can be")
            .arg(MidiLimits::MaxBytes / (1024 * 1024));
    case MidiFileStatus::TooLong:
        // MaxSeconds of 86400 shows as 24.
        return QCoreApplication::translate("MidiFile", "it lasts longer than %1 hours, more than a show can use")
            .arg(int(MidiLimits::MaxSeconds / 3600));
    case MidiFileStatus::TooDense:
        return QCoreApplication::translate("MidiFile", "it starts %1 notes within one second, more than Lumetra can "
                              "play in time (at most %2)")
            .arg(check.info.busiestSecond)
            .arg(MidiLimits::MaxNotesPerSecond);
    case MidiFileStatus::BadHeader:
        return QCoreApplication::translate("MidiFile", "its header is %1 bytes long instead of 6, which Lumetra cannot play")
            .arg(check.info.headerLength);
    case MidiFileStatus::BadMetaEvent: {
        // The demanded length comes from the same table readTrack checks against.
        const int wanted = midiMetaLength(check.info.badMetaType);
        QString what;
        switch (check.info.badMetaType) {
        case 0x2f: what = QCoreApplication::translate("MidiFile", "its end of track"); break;
        case 0x51: what = QCoreApplication::translate("MidiFile", "a tempo change"); break;
        case 0x54: what = QCoreApplication::translate("MidiFile", "its SMPTE offset"); break;
        case 0x58: what = QCoreApplication::translate("MidiFile", "a time signature"); break;
        // BadMetaEvent only arises for the five types midiMetaLength fixes, so the remaining one
        // is 0x59.
        default: what = QCoreApplication::translate("MidiFile", "a key signature"); break;
        }
        // The singular form for a length of exactly 1.
        const QString length = check.info.badMetaLength == 1
                                   ? QCoreApplication::translate("MidiFile", "1 byte")
                                   : QCoreApplication::translate("MidiFile", "%1 bytes").arg(check.info.badMetaLength);
        return QCoreApplication::translate("MidiFile", "%1 is %2 long instead of %3 bytes, which Lumetra cannot play")
            .arg(what, length)
            .arg(wanted);
    }
    case MidiFileStatus::TooManyTracks:
        return QCoreApplication::translate("MidiFile", "it has %1 tracks, more than the %2 Lumetra can play")
            .arg(check.info.tracks)
            .arg(MidiLimits::MaxTracks);
    }
    // Reached only for a value outside the enum.
    return QString();
}

QString midiFileMissingText(const QString &path)
{
    return QCoreApplication::translate("MidiFile", "The specified file was not found: %1").arg(path);
}

QString notMidiFileText(const QString &path)
{
    return QCoreApplication::translate("MidiFile", "The file is not a standard MIDI file: %1").arg(path);
}

QString midiCannotPlayText(const QString &path, const MidiFileCheck &check)
{
    switch (check.status) {
    case MidiFileStatus::Ok:
        return QString();
    case MidiFileStatus::Missing:
        return midiFileMissingText(path);
    case MidiFileStatus::NotMidi:
        return notMidiFileText(path);
    default:
        // Every other refusal is one sentence: the path, then the clause from midiRefusalReason.
        return QCoreApplication::translate("MidiFile", "The file %1 cannot be played: %2.").arg(path, midiRefusalReason(check));
    }
}

} // namespace lumetra
