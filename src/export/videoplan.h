// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an exported video holds and when: which slide each frame shows, the
// music's tracks in the show's cycling order, the fade at the end, and what
// the file will weigh. Pure arithmetic, so every rule of the export is
// tested without an encoder.
#include "platform/filepart.h"
#include "platform/songdecoder.h"
#include "platform/videoencoder.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cmath>
#include <optional>

class QSettings;

namespace lumetra {

// Frame times are counted on a grid of 30 per second; sound is 48 kHz stereo.
constexpr int VideoFrameRate = 30;
constexpr int VideoSampleRate = 48000;
// The music fades out over the video's last two seconds.
constexpr int VideoFadeOutSeconds = 2;
// A slide that stays still is shown again once a second: players and seeking
// get a frame at least that often, and a repeated picture costs the encoder
// next to nothing. Only what changes (a slide change, a crossfade, a slide
// that moves) gets frames more often.
constexpr int StillRefreshTicks = VideoFrameRate;

// ---- The user's choices ---------------------------------------------------------

struct VideoSettings {
    VideoFormat format = VideoFormat::Mp4;
    QSize size{1920, 1080};
    VideoQuality quality = VideoQuality::Medium;
    // "End with the music": the slides share the music's length, so the
    // video ends when the last track does.
    bool endWithMusic = false;

    // The choices as the export dialog last left them; the defaults for
    // anything missing or not understood.
    static VideoSettings load(const QSettings &settings);
    void save(QSettings &settings) const;
    bool operator==(const VideoSettings &) const = default;
};

// The frame sizes offered, in the order offered: 1280x720, 1920x1080 (the
// default), 3840x2160 and the upright 1080x1920 of phones.
const QList<QSize> &videoFrameSizes();
// "1920x1080" (the command line's form; an "x" or "×" between the numbers):
// any even width and height from 64 to 7680. nullopt otherwise.
std::optional<QSize> parseVideoSize(const QString &text);
QString videoSizeName(const QSize &size); // "1920x1080"

std::optional<VideoQuality> parseVideoQuality(const QString &text); // low, medium, high
// The command line's crossfade in seconds: 0 for none, or the show's own
// range, 0.3 to 2 (a decimal point, never a comma). In milliseconds;
// nullopt for anything else.
std::optional<int> parseCrossfadeSeconds(const QString &text);
QString videoQualityName(VideoQuality quality);

// The format a target's extension asks for (.mp4 or .webm, any letter case).
std::optional<VideoFormat> videoFormatOf(const QString &path);
QString videoExtension(VideoFormat format); // ".mp4", ".webm"
// The path with its extension made the format's (added when it has none of
// the two).
QString withVideoExtension(const QString &path, VideoFormat format);
// The video's name as first proposed: the show's name with the format's
// extension ("Untitled" for a show that has no file yet), in the first of
// these folders that exists: the show's own folder, `videosFolder`,
// `homeFolder`. A folder that is gone, or a videos folder the desktop never
// made, is not proposed (the export would refuse it). When none of them
// exists, the first is proposed all the same.
QString defaultVideoTarget(const QString &showFile, const QString &videosFolder,
                           const QString &homeFolder, VideoFormat format);

// ---- The plan ---------------------------------------------------------------------

// What the plan knows of one music track.
struct ExportTrack {
    QString path;
    bool playable = false; // a MIDI file the player can open, or a song the decoder can
    double seconds = 0;    // the time of its last event; a song's length
    bool song = false;     // a song (MP3, FLAC, ...), not a MIDI file
};
// Reads the track's header and events (not its sound).
ExportTrack exportTrack(const QString &path);
// The same for a track given by where its bytes are.
ExportTrack exportTrack(const FilePart &bytes);
// A song, as the decoder reads its headers and its first second.
ExportTrack exportSong(SongDecoder &decoder, const FilePart &bytes);
// A track of the show, named `name` in it: a MIDI file the player can open,
// or else a song that a decoder from `songs` can read (a name that ends like
// a song's is tried as a song first). Without `songs`, a song cannot be
// played and keeps no time.
ExportTrack readExportTrack(const FilePart &bytes, const QString &name, const SongDecoderMaker &songs);
// How long the track's turn in the soundtrack lasts, in samples: its length
// and, for a MIDI file, the ring-out of its last notes (a song's own end is
// its last sound, so the next track follows it without a gap); 0 for a track
// whose length cannot be read and that cannot be played.
qint64 trackTurnSamples(const ExportTrack &track);
// How long the music lasts once through its tracks, in seconds: every turn
// that is played or kept as silence.
double musicCycleSeconds(const QList<ExportTrack> &tracks);

// One frame to encode: slide `slide` (blended over `fromSlide` by `mix`
// during a crossfade), shown from `tick` for `ticks`.
struct PlannedFrame {
    qint64 tick = 0;
    qint64 ticks = 0;
    int slide = 0;
    int fromSlide = -1; // -1: no blend
    float mix = 1;      // the share of `slide`, 0 to 1
    bool key = false;   // the first frame of a slide
    bool moving = false; // `slide` or `fromSlide` moves: the picture is drawn anew for this frame
    bool operator==(const PlannedFrame &) const = default;
};

// One track's turn in the soundtrack, in samples from the start.
struct MusicPiece {
    int track = 0;       // index into the show's tracks
    qint64 start = 0;
    qint64 length = 0;   // cut at the video's end
    bool audible = true; // false: silence for the track's time
    bool operator==(const MusicPiece &) const = default;
};

struct VideoPlan {
    int slides = 0;
    int delaySeconds = 0;
    // How long each slide shows: the delay, or the music's share when the
    // video ends with the music (fractions of a second allowed); slide i
    // starts at round(i x slideSeconds x 30) frames.
    double slideSeconds = 0;
    qint64 ticks = 0;    // the video's length in frame times
    qint64 samples = 0;  // and in samples
    qint64 blendTicks = 0; // frames of each crossfade that mix two slides (0: cuts)
    QList<PlannedFrame> frames;
    bool audio = false;  // the file has a sound stream
    QList<MusicPiece> music;
    QList<int> unplayableTracks; // indices of tracks that play as silence

    double seconds() const { return double(ticks) / VideoFrameRate; }
    qint64 slideStart(int slide) const { return std::llround(double(slide) * slideSeconds * VideoFrameRate); }
    // A moving slide's time, in seconds, as its motion runs: from its start
    // for as long as it is seen, its delay and the crossfade into the next
    // slide, so both pictures of a crossfade move. The last slide's is its
    // delay.
    double motionSeconds(int slide) const;
    // Where a frame time lies in a slide's motion, in seconds from its start.
    double motionElapsed(int slide, qint64 tick) const
    {
        return double(tick - slideStart(slide)) / VideoFrameRate;
    }
    // The slide on screen at a frame time (the last one at and after the end).
    int slideAt(qint64 tick) const;
    // The music's gain at a sample: 1, falling evenly to 0 over the last
    // two seconds.
    float gainAt(qint64 sample) const;
};

// The slides play once, in order, each for the show's delay, whether the
// show advances by itself or not. With music on and tracks chosen, the
// tracks follow one another as the show plays them: in list order, from
// the first again after the last, each for its length and the ring-out of
// its last notes. A track that cannot be played keeps silence for its
// length (none when its length cannot be read). crossfadeMs > 0 blends each
// slide in over the one before, starting at its time. A slide marked in
// `moving` (by index; those past its end are still) gets a frame at every
// frame time while it is seen; a still slide is shown again once a second.
// With `endWithMusic` and music to hear, the slides share the length of the
// music once through its tracks (slideSecondsToEndWithMusic: never under a
// second each), instead of the delay.
VideoPlan planVideo(int slides, int delaySeconds, bool musicOn, const QList<ExportTrack> &tracks,
                    int crossfadeMs = 0, const QList<bool> &moving = {}, bool endWithMusic = false);

// About what the file will weigh, in bytes.
qint64 estimateVideoBytes(const VideoPlan &plan, const VideoSettings &settings);

// ---- Texts -------------------------------------------------------------------------

QString videoLengthText(double seconds);      // "0:35", "12:05", "1:02:09"
QString videoSizeEstimateText(qint64 bytes);  // "About 12 MB"
QString exportSlideText(int slide, int slides); // "Slide 7 of 40" (slide from 0)
// The time still to go, from the time so far and the share done; empty
// while too little is done to tell.
QString exportTimeLeftText(double elapsedSeconds, double done);

} // namespace lumetra
