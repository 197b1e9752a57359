// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/soundfont.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace lumetra {

class FluidMidiDevice;
class SongDecoder;
class TrackGains;

// The program's one FluidSynth synthesizer and sound output, shared by its
// music devices (the show's music and the track preview), each of which
// plays MIDI tracks on sixteen MIDI channels of its own, and songs through a
// decoder of its own: the synthesizer's sound and the songs' samples are
// mixed into the one output, block by block, as it asks for them. A song is
// decoded as it plays (a block at a time, on the output's thread), never
// whole into memory, and resampled by its decoder to the output's rate. Nothing is loaded while no music is wanted: the first
// play (or a preload) starts the engine's thread, which loads the SoundFont
// (only the samples that the tracks' instruments use, where the installed
// FluidSynth can do that) and opens the audio output; after a while without
// music both are released again. The user-interface thread only posts
// requests and never waits for the audio system.
//
// Sound goes to the first of PipeWire, PulseAudio and ALSA that opens within
// a time bound; where none does, the synthesizer renders in real time into a
// silent sink, so notices still come when a track really ends.
struct FluidEngineOptions {
    enum class Output { Auto, Silent };
    // Sees every block of rendered stereo audio, on the rendering thread.
    using AudioTap = std::function<void(const float *left, const float *right, int frames)>;
    // Makes a song decoder; nullptr when none can be had. Called on the
    // thread that owns a device.
    using SongDecoders = std::function<std::unique_ptr<SongDecoder>()>;

    // Tried in order; the first SoundFont file found is used.
    QStringList soundFonts = standardSoundFonts();
    Output output = Output::Auto;
    // How long the last notes may ring after the last event.
    int ringOutMs = 300;
    AudioTap tap;
    // Where songs' decoders come from; songs do not open without one.
    SongDecoders songDecoders;
    // The gain each track plays at (even loudness); none: as it is.
    std::shared_ptr<TrackGains> gains;
    // Without music for this long, the synthesizer and the output go.
    int releaseAfterMs = 60000;
    // How long opening the audio output may take before the music plays
    // silently instead.
    int outputTimeoutMs = 3000;
};

class FluidEngine {
public:
    using Options = FluidEngineOptions;
    using Output = Options::Output;
    using AudioTap = Options::AudioTap;

    static constexpr int SampleRate = 44100;
    // A slide show needs no live-instrument latency: large periods cost
    // little CPU, and two of them still sound a note within 50 ms.
    static constexpr int PeriodFrames = 1024;
    static constexpr int Periods = 2;
    // Devices that can play at the same time, sixteen channels each.
    static constexpr int Slots = 2;

    // The engine loads nothing and starts no thread here.
    static std::shared_ptr<FluidEngine> create(Options options = Options());
    // Tells the engine's thread to end and joins it: it releases the
    // synthesizer and the output first. A thread held up in the audio system
    // for longer than a bound (half a second) is left to end on its own; it
    // owns what it uses and no longer calls the tap.
    ~FluidEngine();
    FluidEngine(const FluidEngine &) = delete;
    FluidEngine &operator=(const FluidEngine &) = delete;

    // The SoundFont in use; empty when none was found.
    QString soundFont() const { return m_soundFont; }
    // A new song decoder from the factory given (nullptr when none was).
    std::unique_ptr<SongDecoder> newSongDecoder() const;
    // The tracks' gains; null when none were given.
    TrackGains *gains() const { return m_gains.get(); }
    // Loads the synthesizer and opens the output in the background, so that
    // a play that follows soon starts at once.
    void preload();

    // What the engine has done, for the tests and the benchmark.
    bool loaded() const;           // a synthesizer exists now
    int synthesizersMade() const;  // since the engine was created
    int outputsOpened() const;     // real audio outputs opened since then
    // Where the last play's sound went: "pulseaudio", "alsa", ... or
    // "silent"; empty before the first play has started.
    QString outputName() const;

    // ---- For FluidMidiDevice --------------------------------------------------
    struct Request {
        quint64 play = 0; // 0: nothing should play
        // The checked file, which the player reads from memory. Shared through
        // a standard pointer, not QByteArray's own sharing: its count is kept
        // inside QtCore, where ThreadSanitizer cannot see the hand-over.
        std::shared_ptr<const QByteArray> bytes;
        qint64 lastTick = 0;
        double seconds = 0;
        // A song: its decoder, not yet opened (the engine opens it), and its
        // file's name as the system spells it. Unset for a MIDI track.
        std::shared_ptr<SongDecoder> song;
        std::string songPath;
        // The factor the track plays at (its loudness gain).
        double gain = 1.0;
    };
    // A free slot for the device (-1 when all are taken).
    int attach(FluidMidiDevice *device);
    void detach(int slot);
    void request(int slot, const Request &r);
    // The SoundFont was found but could not be loaded.
    bool fontFailed() const;

    struct State;

    // The engines' threads alive in this process, for the tests.
    static int threadsRunning();

private:
    explicit FluidEngine(const Options &options);
    void startThread();
    QString m_soundFont;
    Options::SongDecoders m_songDecoders;
    std::shared_ptr<TrackGains> m_gains;
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

} // namespace lumetra
