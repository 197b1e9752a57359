// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The video file writer lives in a module of its own (lumetra-video.so),
// loaded at the first export: FFmpeg's libraries and the hundred-odd
// libraries they bring would otherwise be loaded and relocated at every
// start of the program, for a feature most runs never use.
#include "platform/songdecoder.h"
#include "platform/videoencoder.h"

#include <QLibrary>
#include <QStringList>

#include <memory>
#include <mutex>

namespace lumetra {

// The function the module exports: a new writer, owned by the caller.
inline constexpr char VideoModuleFactory[] = "lumetra_new_video_encoder";
using VideoModuleFactoryFn = VideoEncoder *(*)();
// The function that makes the module's song decoders, owned by the caller.
inline constexpr char SongDecoderFactory[] = "lumetra_new_song_decoder";
using SongDecoderFactoryFn = SongDecoder *(*)();

// Where the module of a program in `executableFolder` may be: beside it (a
// build tree, a portable copy), then in lumetra/modules in the library folder
// of the prefix it is installed under (`libFolder`, relative to the prefix).
QStringList videoModuleCandidates(const QString &executableFolder, const QString &libFolder);

class VideoModule {
public:
    explicit VideoModule(QStringList candidates);

    // A new writer; nullptr when no candidate loads or none exports the
    // factory (the reason is logged, once). Loads the module on the first
    // call; any thread may call it. The module stays loaded for the rest of
    // the run, so the writers it made may outlive this object.
    std::unique_ptr<VideoEncoder> newEncoder();
    // A new song decoder from the same module (the same loading, once);
    // nullptr when the module cannot be had.
    std::unique_ptr<SongDecoder> newSongDecoder();

    // Which file was loaded; empty before the first newEncoder() or when
    // none could be.
    QString loadedFrom() const;

private:
    // Loads the module on the first call.
    void load();
    mutable std::mutex m_mutex;
    const QStringList m_candidates;
    bool m_tried = false;
    VideoModuleFactoryFn m_factory = nullptr;
    SongDecoderFactoryFn m_songFactory = nullptr;
    QString m_loadedFrom;
};

} // namespace lumetra
