// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Songs made by the tests themselves with FFmpeg's own encoders and muxers:
// a sine of known pitch and length in each kind, and a video with no sound.
#include <QList>
#include <QMap>
#include <QString>

namespace lumetra::test {

// A song to write: a sine on each channel (0 Hz: silence), `seconds` long.
struct SongSpec {
    QString muxer = QStringLiteral("wav");         // FFmpeg's name of the container
    QString encoder = QStringLiteral("pcm_s16le"); // FFmpeg's name of the encoder
    int rate = 44100;
    int channels = 2;
    double seconds = 2.0;
    QList<double> pitches{440.0}; // per channel; the last repeats
    double amplitude = 0.5;       // peak, 1 = full scale
    int bitRate = 128000;         // for the encoders that take one
    QMap<QString, QString> tags;
};

struct MadeSong {
    bool ok = false;
    bool encoderMissing = false;
    QString error;
    int frameSize = 0; // samples per coded frame
};

// Writes the song with FFmpeg's own encoders and muxers.
MadeSong makeSong(const QString &path, const SongSpec &spec);
// A short video with no sound.
bool makeSilentVideo(const QString &path);
// The kinds of song by their extension ("mp3", "m4a", "ogg", "opus", "flac",
// "wav"): the muxer and encoder that make them.
SongSpec kindSpec(const QString &kind);

} // namespace lumetra::test
