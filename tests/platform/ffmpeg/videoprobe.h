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

struct ProbedVideo {
    bool ok = false;
    QString error;
    QString container;      // "mov,mp4,m4a,3gp,3g2,mj2", "matroska,webm"
    QString videoCodec;     // "h264", "vp9"
    QString audioCodec;     // "aac", "opus"; empty without sound
    QSize size;
    double duration = 0;    // the file's, in seconds
    QList<ProbedFrame> frames;
    int sampleRate = 0;
    std::vector<float> left, right; // the decoded sound from time 0

    // The frame on screen at a time (the last one that starts at or before it).
    const ProbedFrame *frameAt(double seconds) const;
    // The root mean square of the sound between two times, both channels.
    double loudness(double from, double to) const;
    // The largest sample between two times.
    double peak(double from, double to) const;
};

ProbedVideo probeVideo(const QString &path, bool pictures = true, bool sound = true);

// Peak signal-to-noise ratio of two pictures of one size, in dB (infinite for
// equal ones).
double psnr(const QImage &a, const QImage &b);

} // namespace lumetra::test
