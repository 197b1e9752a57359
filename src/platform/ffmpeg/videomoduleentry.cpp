// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of the video module (lumetra-video.so): the program loads the
// module at its first export and makes its writers through this function.
#include "platform/ffmpeg/ffmpegencoder.h"
#include "platform/ffmpeg/ffmpegsongdecoder.h"
#include "platform/videomodule.h"

#include <string_view>

extern "C" Q_DECL_EXPORT lumetra::VideoEncoder *lumetra_new_video_encoder()
{
    return new lumetra::FfmpegEncoder;
}

// The song decoder, from the same module: a new decoder, owned by the caller.
extern "C" Q_DECL_EXPORT lumetra::SongDecoder *lumetra_new_song_decoder()
{
    return new lumetra::FfmpegSongDecoder;
}

// The name the program looks up is the name defined here.
static_assert(std::string_view(lumetra::VideoModuleFactory) == "lumetra_new_video_encoder");
static_assert(std::string_view(lumetra::SongDecoderFactory) == "lumetra_new_song_decoder");
