// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a song (MP3, AAC, Ogg Vorbis, Opus, FLAC, WAV) for the show's music
// and a video's soundtrack: what it is, its tags and its length, and then its
// sound, decoded as it plays, never whole into memory, and resampled to the
// output's rate as stereo. The program's one implementation is FFmpeg's
// (src/platform/ffmpeg/songdecoderffmpeg.h), which is loaded on first need.
#include "platform/filepart.h"

#include <QString>

#include <functional>
#include <memory>

namespace lumetra {

// The largest song taken, in bytes (1 GiB), and the longest, in seconds.
constexpr qint64 MaxSongBytes = qint64(1) << 30;
constexpr double MaxSongSeconds = 24.0 * 60 * 60;

// Why a file is not taken as a song.
enum class SongRefusal {
    None,
    Unreadable,  // the file cannot be opened or read
    NotSound,    // no kind of sound or video file that the decoder knows
    NoAudio,     // a media file with no sound in it (a silent video)
    Damaged,     // its sound cannot be decoded
    Protected,   // its sound is encrypted (DRM)
    TooLong,     // longer than MaxSongSeconds
    TooLarge,    // larger than MaxSongBytes
    OtherKind,   // sound of a kind that is no song Lumetra plays
};

// What a song is, as its contents say (not its name).
struct SongInfo {
    // The extension of the kind it really is, lower case and without the
    // dot: "mp3", "m4a", "aac", "ogg", "opus", "flac" or "wav".
    QString kind;
    QString title;  // empty when untagged
    QString artist; // empty when untagged
    double seconds = 0;
    int sampleRate = 0; // the song's own
    int channels = 0;   // the song's own
    // The loudness tags as they are written (parsed by show/loudness.h);
    // empty when absent.
    QString replayGainTrackGain;
    QString replayGainTrackPeak;
    QString replayGainReference;
    QString r128TrackGain; // Ogg Opus
};

class SongDecoder {
public:
    virtual ~SongDecoder() = default;

    // Opens the song for playing at `outputRate` samples a second. False when
    // it is refused; refusal() says why and `error` gets a sentence that
    // names the cause. Opening reads the file's headers, not its sound.
    virtual bool open(const FilePart &part, int outputRate, QString *error = nullptr) = 0;
    bool open(const QString &path, int outputRate, QString *error = nullptr)
    {
        return open(FilePart::whole(path), outputRate, error);
    }
    virtual SongRefusal refusal() const = 0;
    // What the open song is (empty when none is open).
    virtual SongInfo info() const = 0;
    // Decodes the song's first second and starts again from its beginning:
    // false (refusal() Damaged or Protected, with the reason) when none of it
    // decodes.
    virtual bool check(QString *error = nullptr) = 0;
    // The next `frames` samples at the output rate, one buffer per channel
    // (mono is played on both, more channels are mixed down). A frame that
    // does not decode is skipped; after the song's end, silence.
    virtual void render(float *left, float *right, int frames) = 0;
    // Whether render() has given the last of the song (or no song is open).
    virtual bool ended() const = 0;
    virtual void close() = 0;

    // The sentence that names a refusal, for a file named `name`.
    static QString refusalText(SongRefusal refusal, const QString &name);
};

// Makes a new song decoder (the program's loads its module on the first
// call); nullptr, or an empty function, when none can be had.
using SongDecoderMaker = std::function<std::unique_ptr<SongDecoder>()>;

} // namespace lumetra
