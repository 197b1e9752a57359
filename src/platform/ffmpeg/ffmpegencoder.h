#pragma once
#include "platform/videoencoder.h"

#include <memory>

namespace lumetra {

// The video file writer on FFmpeg's libraries: H.264 (libx264) with AAC in
// MP4, or VP9 (libvpx) with Opus in WebM. It writes through a descriptor of
// the caller's, so the file can be one that takes its target's place only
// when complete. A picture is converted to the encoder's colours once, however
// many frames show it; a frame that repeats a picture costs the encoder next
// to nothing.
class FfmpegEncoder : public VideoEncoder {
public:
    FfmpegEncoder();
    ~FfmpegEncoder() override;

    bool open(int fd, const VideoEncoderSetup &setup) override;
    bool setPicture(const uchar *pixels, qsizetype bytesPerLine) override;
    bool writeFrame(qint64 tick, qint64 ticks, bool key) override;
    bool writeAudio(const float *left, const float *right, int frames) override;
    bool finish() override;
    QString error() const override;

    // The encoders this system's FFmpeg lacks for the format; empty when it
    // has them all.
    static QString missingEncoders(VideoFormat format);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace lumetra
