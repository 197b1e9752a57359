// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a video file back with FFmpeg's decoders, for the tests and the
// benchmark: its streams, its length, its pictures and its sound.
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <vector>

namespace lumetra::test {

struct ProbedFrame {
    double time = 0;  // when it shows, in seconds
    QImage image;     // 32-bit RGB
};

// A packet of the video stream as the container gives it.
struct ProbedPacket {
    double time = 0;     // presentation time, in seconds
    double duration = 0; // how long it shows, as the container says
};

struct ProbedVideo {
    bool ok = false;
    QString error;
    QString container;      // "mov,mp4,m4a,3gp,3g2,mj2", "matroska,webm"
    QString videoCodec;     // "h264", "vp9"
    QString audioCodec;     // "aac", "opus"; empty without sound
    QSize size;
    double duration = 0;    // the file's, in seconds
    QList<ProbedFrame> frames;
    QList<ProbedPacket> videoPackets; // in the file's order
    // When the last picture stops showing, by the container's own timing
    // (the largest time + duration of a video packet): what a player that
    // shows each frame for its duration plays to.
    double videoEnd() const;
    int sampleRate = 0;
    std::vector<float> left, right; // the decoded sound from time 0

    // The frame on screen at a time (the last one that starts at or before it).
    const ProbedFrame *frameAt(double seconds) const;
    // The root mean square of the sound between two times, both channels.
    double loudness(double from, double to) const;
    // The largest sample between two times.
    double peak(double from, double to) const;
    // The pitch of the left channel between two times, in hertz, from its
    // rising crossings (with a little hysteresis against the codec's
    // noise); 0 when it does not rise twice.
    double pitch(double from, double to) const;
};

ProbedVideo probeVideo(const QString &path, bool pictures = true, bool sound = true);

// The top-level boxes of an MP4 (ISO base media) file, in order: "ftyp",
// "moov", "mdat", ... Empty when the file cannot be read.
QStringList mp4TopLevelBoxes(const QString &path);

// The timing an H.264 stream declares in its sequence parameter set's VUI.
struct H264Timing {
    bool ok = false;         // a sequence parameter set was found and read
    bool present = false;    // timing_info_present_flag
    quint32 unitsInTick = 0; // num_units_in_tick
    quint32 timeScale = 0;   // time_scale
    bool fixedRate = false;  // fixed_frame_rate_flag
    // The frame duration a fixed rate declares, in seconds: two ticks a frame.
    double fixedFrameSeconds() const { return timeScale ? 2.0 * unitsInTick / timeScale : 0; }
};
// Reads the sequence parameter set of the file's H.264 stream (from the MP4's
// avcC record).
H264Timing h264Timing(const QString &path);

// Peak signal-to-noise ratio of two pictures of one size, in dB (infinite for
// equal ones).
double psnr(const QImage &a, const QImage &b);

} // namespace lumetra::test
