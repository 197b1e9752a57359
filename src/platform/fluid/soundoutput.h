// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include <fluidsynth.h>

namespace lumetra {

// The program's sound output: the first of PipeWire, PulseAudio and ALSA
// that opens, driven by FluidSynth's audio drivers with a callback of the
// program's own, so that whatever the callback mixes (the synthesizer, a
// song) goes to one output.
//
// It is opened on a thread of its own, so that a sound server that never
// answers holds up only that thread: the caller starts the opening, does
// other work meanwhile (loading a SoundFont), and then waits until a
// deadline at most. Past it, the output is abandoned, and the opening thread
// closes it when it finally opens; that thread owns everything it touches.
class SoundOutput {
public:
    using Clock = std::chrono::steady_clock;
    // Fills `frames` samples of each channel; the buffers come zeroed. Called
    // on the output's own audio thread.
    using Render = std::function<void(int frames, float *left, float *right)>;

    enum class Opened { Yes, NoneOpens, TooLate };

    // Starts opening an output at the given rate and periods.
    static std::shared_ptr<SoundOutput> start(double sampleRate, int periodFrames, int periods);
    ~SoundOutput();
    SoundOutput(const SoundOutput &) = delete;
    SoundOutput &operator=(const SoundOutput &) = delete;

    // Waits until the output is open, or until the deadline. When it is open,
    // `render` is called from now on until close().
    Opened finish(Clock::time_point deadline, Render render);
    // Gives the opening up: an open still under way closes itself, an output
    // already open is closed now.
    void abandon();
    // Stops calling render and closes the output (which joins its audio
    // thread).
    void close();
    // The driver that opened: "pipewire", "pulseaudio" or "alsa".
    QByteArray name() const;

private:
    SoundOutput();
    static void open(const std::shared_ptr<SoundOutput> &self, double sampleRate, int periodFrames, int periods);
    static int pull(void *data, int len, int nfx, float *fx[], int nout, float *out[]);

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    Render m_render;     // guarded by m_mutex
    bool m_done = false; // guarded by m_mutex
    bool m_abandoned = false;
    fluid_audio_driver_t *m_driver = nullptr;
    QByteArray m_name;
    fluid_settings_t *m_settings = nullptr;
};

} // namespace lumetra
