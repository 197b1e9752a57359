// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Renders MIDI tracks to sound faster than real time, block by block, with
// no audio device: the soundtrack of an exported video. The program's one
// implementation is FluidSynth's (src/platform/fluid/).
#include <QByteArray>
#include <QString>

namespace lumetra {

// How long the last notes of a track may ring after its last event before
// the track counts as ended and the next one starts: in the show's music and
// in a video's alike.
constexpr int TrackRingOutMs = 300;

class MusicRenderer {
public:
    virtual ~MusicRenderer() = default;

    // False (with the reason) when the synthesizer or its SoundFont cannot
    // be had; no track can be rendered then.
    virtual bool ready(QString *error = nullptr) = 0;
    // Starts the track from its beginning, with no sound left of the last one.
    // False (with the reason) when the player refuses the file.
    virtual bool start(const QString &path, QString *error = nullptr) = 0;
    // The same for a track given by its bytes (a track read where it lies
    // in a show's file).
    virtual bool startMidi(const QByteArray &midi, QString *error = nullptr) = 0;
    // The next `frames` samples of the track, one buffer per channel (silence
    // once it has ended, or when no track was started).
    virtual void render(float *left, float *right, int frames) = 0;
    // Ends the track; render() gives silence until the next start().
    virtual void stop() = 0;
};

} // namespace lumetra
