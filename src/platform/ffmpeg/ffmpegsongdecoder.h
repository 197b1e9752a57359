// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/songdecoder.h"

#include <memory>

namespace lumetra {

// The song decoder on FFmpeg's libraries. The file is read through the
// program's own file access, so a song stored in a show's file is read where
// it lies; FFmpeg's probe of the contents, never the name, decides what it
// is. The sound is decoded a packet at a time and resampled with
// libswresample to stereo at the output's rate.
class FfmpegSongDecoder : public SongDecoder {
public:
    FfmpegSongDecoder();
    ~FfmpegSongDecoder() override;

    using SongDecoder::open;
    bool open(const FilePart &part, int outputRate, QString *error = nullptr) override;
    SongRefusal refusal() const override;
    SongInfo info() const override;
    bool check(QString *error = nullptr) override;
    void render(float *left, float *right, int frames) override;
    bool ended() const override;
    void close() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace lumetra
