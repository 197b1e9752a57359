// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Even loudness: the gain that brings each track, MIDI tune or song, to one
// common loudness, from a ReplayGain tag or from a measurement of its
// integrated loudness (EBU R128, in LUFS), and the key under which such a
// measurement is remembered in the user's cache.
#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace lumetra {

// Every track is brought to an integrated loudness of -18 LUFS. It is the
// reference of ReplayGain 2.0, so a song's ReplayGain track gain applies as
// it stands and a tagged library sounds as loud as in the user's player. It
// also leaves 18 dB above the average level for peaks, enough for acoustic
// and classical recordings to play unchanged with no limiter in the way,
// where the -14 or -16 LUFS of streaming services would have to squash them.
constexpr double LoudnessTargetLufs = -18.0;
// The most a track is raised: a quiet MIDI tune is brought up, but not
// without end, so a near-silent track or a wrong tag cannot turn a hiss
// into a roar.
constexpr double MaxLoudnessBoostDb = 12.0;
// The most a track is lowered: the loudest masters need about 14 dB; a
// wrong tag must not make a song inaudible.
constexpr double MaxLoudnessCutDb = 20.0;
// A boost stops where the track's peak would pass 1 dB below full scale,
// which leaves room for the peaks that resampling and lossy coding add
// between samples.
constexpr double LoudnessPeakCeilingDbfs = -1.0;
// The references the gain tags are written against.
constexpr double ReplayGainReferenceLufs = -18.0; // ReplayGain 2.0 ("89 dB" of 1.0)
constexpr double OpusR128ReferenceLufs = -23.0;   // R128_TRACK_GAIN of Ogg Opus

// What is known of a track's loudness.
struct TrackLoudness {
    // Integrated loudness in LUFS, as measured or as a tag implies it.
    double lufs = 0;
    // The track's highest sample, 1 = full scale; unknown when empty.
    std::optional<double> peak;

    // A measured integrated loudness (EBU R128).
    static TrackLoudness measured(double lufs, std::optional<double> peak = {});
    // A ReplayGain track gain in dB, written against a reference loudness
    // (REPLAYGAIN_REFERENCE_LOUDNESS when the tags name one).
    static TrackLoudness replayGain(double gainDb, std::optional<double> peak = {},
                                    double referenceLufs = ReplayGainReferenceLufs);
    // An Ogg Opus R128_TRACK_GAIN in dB (see parseOpusTrackGain).
    static TrackLoudness opusTrackGain(double gainDb);
};

// The gain that brings a track to LoudnessTargetLufs, in dB: the target less
// its loudness, lowered at most by MaxLoudnessCutDb and raised at most by
// MaxLoudnessBoostDb, and raised no further than its peak allows (a known
// peak never turns a boost into a cut). 0 dB when the loudness is not a
// number or lies below -70 LUFS, the R128 gate: such a track is silence as
// far as the measure can tell, and is left as it is.
double loudnessGainDb(const TrackLoudness &track);
// The same as a factor for the samples: 10^(dB/20).
double loudnessGainFactor(const TrackLoudness &track);

// Tag texts. A ReplayGain gain ("-7.43 dB", "+2.1 dB", "3"): the number of
// dB. A ReplayGain peak ("0.988312"): the linear peak, not negative. A
// reference loudness ("-18.00 LUFS", or "89.0 dB" as ReplayGain 1.0 writers
// put it, which means -18 LUFS): in LUFS. An Opus R128_TRACK_GAIN (a whole
// number of 1/256 dB, "-1536"): in dB. nullopt for anything else.
std::optional<double> parseReplayGainDb(const QString &tag);
std::optional<double> parseReplayGainPeak(const QString &tag);
std::optional<double> parseReplayGainReferenceLufs(const QString &tag);
std::optional<double> parseOpusTrackGain(const QString &tag);

// ---- The cache's key ----------------------------------------------------------

// A measurement is remembered under a key made from the file's size and its
// first, middle and last 64 KiB, not from its name or time: a show's songs
// are unpacked anew at every opening and the library's copy of a song is a
// new file, yet both are measured once. Editing a song changes its size or
// its ends (the tags live at the ends), so it is measured anew.
constexpr qint64 LoudnessKeySampleBytes = 64 * 1024;

struct ByteRange {
    qint64 offset = 0;
    qint64 length = 0;
    bool operator==(const ByteRange &) const = default;
};

// The parts of a file of `size` bytes the key is made from, in file order
// and without overlap: the whole file up to three samples' size.
QList<ByteRange> loudnessKeyRanges(qint64 size);

// The key: 64 hexadecimal digits of a SHA-256 of the file's size, the bytes
// of its loudnessKeyRanges one after another, and `renderer`. A MIDI file's
// loudness is that of its rendering, so its renderer names the SoundFont
// (and whatever else changes the sound); a song's is empty.
QString loudnessCacheKey(qint64 size, const QByteArray &sampledBytes, const QString &renderer = {});

// The key of a file on disk; empty when it cannot be read whole.
QString loudnessCacheKeyOfFile(const QString &path, const QString &renderer = {});

} // namespace lumetra
