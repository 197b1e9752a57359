#pragma once
// The video file writer behind the export: pictures at times on a grid of
// frames, and stereo sound. The program's one implementation encodes with
// FFmpeg's libraries (src/platform/ffmpeg/); the export itself knows only
// this interface.
#include <QSize>
#include <QString>
#include <QtGlobal>

namespace lumetra {

// MP4 holds H.264 video and AAC sound; WebM holds VP9 and Opus.
enum class VideoFormat { Mp4, WebM };
// Three steps of picture and sound quality against file size.
enum class VideoQuality { Low, Medium, High };

struct VideoEncoderSetup {
    VideoFormat format = VideoFormat::Mp4;
    QSize size{1920, 1080};          // even width and height
    VideoQuality quality = VideoQuality::Medium;
    int frameRate = 30;              // frame times are counted in 1/frameRate s
    bool audio = false;              // the file gets a sound stream
    int sampleRate = 48000;          // of the sound, stereo
};

class VideoEncoder {
public:
    virtual ~VideoEncoder() = default;

    // Starts the file on an open, seekable descriptor (which the caller
    // keeps and closes). False with error() set when it cannot.
    virtual bool open(int fd, const VideoEncoderSetup &setup) = 0;
    // The picture that the following frames show: size() of the setup, 32-bit
    // pixels 0xffRRGGBB, rows `bytesPerLine` apart. It is converted once, here.
    virtual bool setPicture(const uchar *pixels, qsizetype bytesPerLine) = 0;
    // One frame of the current picture, shown from `tick` for `ticks` frame
    // times; `key` makes it a frame a player can start from. Ticks grow.
    virtual bool writeFrame(qint64 tick, qint64 ticks, bool key) = 0;
    // The next `frames` samples of sound, one buffer per channel.
    virtual bool writeAudio(const float *left, const float *right, int frames) = 0;
    // Sends what the encoders hold and completes the file.
    virtual bool finish() = 0;
    // Why the last call failed: "No space left on device", ...
    virtual QString error() const = 0;
};

} // namespace lumetra
