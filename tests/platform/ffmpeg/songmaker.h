// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes songs for the tests and the benchmark with FFmpeg's own encoders and
// muxers: a sine of known pitch, level and length on each channel.
#include <QList>
#include <QString>

namespace lumetra::test {

struct SongSpec {
    QString muxer = QStringLiteral("wav");         // FFmpeg's name of the container
    QString encoder = QStringLiteral("pcm_s16le"); // FFmpeg's name of the encoder
    int rate = 44100;
    int channels = 2;
    double seconds = 2.0;
    QList<double> pitches{440.0}; // per channel; the last repeats; 0: silence
    double amplitude = 0.5;       // peak, 1 = full scale
    int bitRate = 128000;
};

// True when written; otherwise `error` says why.
bool makeSong(const QString &path, const SongSpec &spec, QString *error = nullptr);

} // namespace lumetra::test
