// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "export/videoexportjob.h"
#include "platform/musicrenderer.h"
#include "platform/songdecoder.h"
#include "platform/videoencoder.h"

#include <QPalette>

#include <atomic>
#include <functional>
#include <memory>

namespace lumetra {

// Exports a show as a video file: plans it, reads and draws each slide once,
// renders the music offline, and writes the file beside its target under a
// temporary name, which takes the target's place only when the file is
// complete. A cancelled or failed export, or a killed program, never leaves
// a partial video under the target's name (an existing target stays as it
// was). Runs on the calling thread, which need not be the user interface's.
class VideoExporter {
public:
    // The adapters the export writes and renders with (FFmpeg, FluidSynth in
    // the program); a fresh one of each per export. `songs` decodes the
    // show's songs (the program's import takes its decoders from here too).
    struct Services {
        std::function<std::unique_ptr<VideoEncoder>()> encoder;
        std::function<std::unique_ptr<MusicRenderer>()> music;
        SongDecoderMaker songs;
    };
    using Progress = std::function<void(const VideoExportProgress &)>;

    explicit VideoExporter(Services services, QPalette palette = QPalette());

    // `cancel` is read between frames and blocks of sound; `progress` is
    // called on this thread as the export goes.
    VideoExportResult run(const VideoExportJob &job, const std::atomic_bool &cancel,
                          const Progress &progress = {}) const;

private:
    Services m_services;
    QPalette m_palette;
};

} // namespace lumetra
