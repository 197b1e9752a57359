// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fluid/fluidengine.h"

#include "platform/fluid/fluidmididevice.h"
#include "platform/fluid/soundoutput.h"
#include "platform/fluid/synthsetup.h"
#include "platform/midifile.h"
#include "platform/songdecoder.h"
#include "platform/trackend.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace lumetra {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The engine's pace while a track plays: about one period.
constexpr auto kTick = 20ms;
// How long the end of the engine waits for its thread to release the
// synthesizer and the output and end. The thread is joined then; only one
// held up in the audio system longer is left to end on its own.
constexpr auto kEndWait = 500ms;
// The engines' threads alive in this process (for the tests).
std::atomic<int> g_threadsRunning{0};

// One line, once per run, when music is first wanted and no sound comes.
void sayOnce(const QString &text)
{
    static std::atomic<bool> said{false};
    if (!said.exchange(true))
        qCWarning(lcMidi, "%s", qPrintable(text));
}

double msSince(Clock::time_point start, Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(t - start).count();
}

} // namespace

// ---- The engine's state, shared by the engine and its thread ---------------

struct FluidEngine::State {
    // Read-only after creation.
    QByteArray soundFont;
    bool silentOnly = false;
    Clock::duration ringOut{};
    Clock::duration releaseAfter{};
    Clock::duration outputTimeout{};
    AudioTap tap;

    std::mutex m; // guards what the threads share below
    std::condition_variable cv;
    bool running = false;  // the thread has been started and has not ended
    bool quit = false;
    bool wantLoaded = false;
    FluidMidiDevice *devices[Slots] = {};
    Request want[Slots];
    bool fontFailed = false;
    bool isLoaded = false;
    QString output;
    std::atomic<int> synthsMade{0};
    std::atomic<int> outputsOpened{0};

    // The thread's own.
    struct Route {
        fluid_synth_t *synth = nullptr;
        int offset = 0;
    };
    struct Session {
        quint64 play = 0;
        bool song = false;
        qint64 lastTick = 0;
        fluid_player_t *player = nullptr;
        Clock::time_point start;
        Clock::time_point bound;
        std::optional<double> lastTickAtMs; // since the start
        qint64 renderedAtStart = 0;
        Route route;
    };
    // A song that plays in a slot, read by the audio callback: each block
    // decodes the next stretch of it.
    struct SongVoice {
        std::shared_ptr<SongDecoder> decoder;
        float gain = 1;
        bool finished = false; // the decoder has given its last sound
    };
    // The synthesizer and the songs: the audio callback against the thread.
    std::mutex render;
    std::optional<SongVoice> voices[Slots]; // guarded by render
    std::vector<float> songLeft, songRight;  // guarded by render
    fluid_settings_t *settings = nullptr;
    fluid_synth_t *synth = nullptr;
    std::shared_ptr<SoundOutput> sink;
    std::unique_ptr<Session> sessions[Slots];
    quint64 handled[Slots] = {};
    Clock::time_point idleSince;
    bool silentClock = false;
    Clock::time_point silentStart;
    qint64 silentFrames = 0;
    std::atomic<qint64> rendered{0};
    std::vector<float> left, right;
    // Guards the tap, which the engine takes away when it leaves its thread
    // to end on its own: the caller's data it sees may go with the engine.
    std::mutex tapLock;

    void run();
    bool anySession() const
    {
        return std::any_of(std::begin(sessions), std::end(sessions), [](const auto &s) { return bool(s); });
    }
    // Makes the synthesizer (when there is a SoundFont) and opens the output;
    // songs play without a SoundFont.
    bool load();
    bool up = false; // loaded: the output is open (or the silent sink chosen)
    // The audio output opens on a thread of its own while the SoundFont
    // loads: start, then finish (wait within the bound from the start).
    std::shared_ptr<SoundOutput> startOutput();
    void finishOutput(const std::shared_ptr<SoundOutput> &attempt, Clock::time_point deadline);
    void makeSynth();
    void release();
    void resetChannels(int slot);
    void startSession(int slot, const Request &r);
    bool startMidi(int slot, const Request &r, Session &s);
    bool startSong(int slot, const Request &r, Session &s);
    void endSession(int slot);
    void serve();
    void renderSilently();
    void renderInto(int frames, float *l, float *r);
    void report(int slot, quint64 play, bool complete);
    static int playEvent(void *data, fluid_midi_event_t *event);
};

void FluidEngine::State::run()
{
    routeFluidLogs();
    for (;;) {
        Request r[Slots];
        bool preload = false;
        bool idleTooLong = false;
        {
            std::unique_lock lock(m);
            const auto pending = [&] {
                if (quit || wantLoaded)
                    return true;
                for (int i = 0; i < Slots; ++i)
                    if (want[i].play != handled[i])
                        return true;
                return false;
            };
            if (anySession())
                cv.wait_for(lock, kTick, pending);
            else if (up)
                idleTooLong = !cv.wait_until(lock, idleSince + releaseAfter, pending);
            else
                cv.wait(lock, pending);
            if (quit)
                break;
            for (int i = 0; i < Slots; ++i)
                r[i] = want[i];
            preload = wantLoaded;
            wantLoaded = false;
        }
        if (idleTooLong) {
            release();
            continue;
        }
        if (preload && load() && !anySession())
            idleSince = Clock::now(); // wanted again: the release waits anew
        for (int i = 0; i < Slots; ++i) {
            if (r[i].play == handled[i])
                continue;
            endSession(i);
            handled[i] = r[i].play;
            if (r[i].play)
                startSession(i, r[i]);
        }
        if (anySession())
            serve();
    }
    release();
    std::lock_guard lock(m);
    running = false;
    cv.notify_all();
}

bool FluidEngine::State::load()
{
    if (up)
        return true;
    bool failedBefore;
    {
        std::lock_guard lock(m);
        failedBefore = fontFailed;
    }
    // The output (a sound server's connection) opens meanwhile.
    const std::shared_ptr<SoundOutput> attempt = startOutput();
    const Clock::time_point deadline = Clock::now() + outputTimeout;
    if (!soundFont.isEmpty() && !failedBefore)
        makeSynth();
    finishOutput(attempt, deadline);
    up = true;
    std::lock_guard lock(m);
    isLoaded = true;
    output = sink ? QString::fromLatin1(sink->name()) : QStringLiteral("silent");
    return true;
}

void FluidEngine::State::makeSynth()
{
    settings = new_fluid_settings();
    applyMusicSettings(settings, SampleRate);
    applyEngineSettings(settings, 16 * Slots);
    synth = new_fluid_synth(settings);
    synthsMade.fetch_add(1);
    qCDebug(lcMidi, "synthesizer made; loading %s", soundFont.constData());
    if (!synth || fluid_synth_sfload(synth, soundFont.constData(), 1) < 0) {
        if (synth)
            delete_fluid_synth(synth);
        synth = nullptr;
        delete_fluid_settings(settings);
        settings = nullptr;
        std::lock_guard lock(m);
        fontFailed = true; // MIDI tracks fail from now on; songs still play
        return;
    }
    for (int slot = 0; slot < Slots; ++slot) {
        fluid_synth_set_channel_type(synth, 16 * slot + 9, CHANNEL_TYPE_DRUM);
        resetChannels(slot); // and so the piano's samples are ready for the first note
    }
}

std::shared_ptr<SoundOutput> FluidEngine::State::startOutput()
{
    if (silentOnly)
        return nullptr;
    return SoundOutput::start(SampleRate, PeriodFrames, Periods);
}

void FluidEngine::State::finishOutput(const std::shared_ptr<SoundOutput> &attempt,
                                      Clock::time_point deadline)
{
    if (!attempt)
        return;
    const SoundOutput::Opened opened = attempt->finish(deadline, [this](int frames, float *l, float *r) {
        std::lock_guard renderLock(render);
        renderInto(frames, l, r);
    });
    if (opened == SoundOutput::Opened::Yes) {
        sink = attempt;
        outputsOpened.fetch_add(1);
        qCDebug(lcMidi, "audio output %s opened", attempt->name().constData());
        return;
    }
    const int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(outputTimeout).count());
    sayOnce(opened == SoundOutput::Opened::NoneOpens
                ? QCoreApplication::translate("Music", "No sound output opens (PipeWire, PulseAudio, ALSA): the music "
                                              "plays silently.")
                : QCoreApplication::translate("Music", "The sound output did not open within %1 ms: the music plays "
                                              "silently.")
                      .arg(ms));
}

void FluidEngine::State::release()
{
    for (int i = 0; i < Slots; ++i)
        endSession(i);
    if (sink) {
        sink->close();
        sink.reset();
    }
    if (synth) {
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        qCDebug(lcMidi, "synthesizer released");
    }
    synth = nullptr;
    settings = nullptr;
    silentClock = false;
    up = false;
    std::lock_guard lock(m);
    isLoaded = false;
}

void FluidEngine::State::resetChannels(int slot)
{
    if (!synth)
        return;
    // What a system reset does, for this device's sixteen channels only.
    for (int ch = 16 * slot; ch < 16 * slot + 16; ++ch) {
        fluid_synth_all_sounds_off(synth, ch);
        fluid_synth_cc(synth, ch, 121, 0); // reset all controllers
        fluid_synth_cc(synth, ch, 0, 0);   // bank
        fluid_synth_cc(synth, ch, 32, 0);
        fluid_synth_cc(synth, ch, 7, 100); // volume
        fluid_synth_cc(synth, ch, 10, 64); // pan
        fluid_synth_cc(synth, ch, 91, 40); // reverb send, as after a reset
        fluid_synth_cc(synth, ch, 93, 0);  // chorus send
        fluid_synth_pitch_bend(synth, ch, 8192);
        fluid_synth_program_change(synth, ch, 0);
    }
}

// The player's events, moved to the device's channels. System exclusive
// messages act on the whole synthesizer, the other device's channels too,
// and are left out.
int FluidEngine::State::playEvent(void *data, fluid_midi_event_t *event)
{
    const auto *route = static_cast<const Route *>(data);
    if (fluid_midi_event_get_type(event) == 0xf0)
        return FLUID_OK;
    const int channel = fluid_midi_event_get_channel(event);
    fluid_midi_event_set_channel(event, channel + route->offset);
    const int result = fluid_synth_handle_midi_event(route->synth, event);
    fluid_midi_event_set_channel(event, channel);
    return result;
}

void FluidEngine::State::startSession(int slot, const Request &r)
{
    auto s = std::make_unique<Session>();
    s->play = r.play;
    s->lastTick = r.lastTick;
    s->song = bool(r.song);
    if (!load() || !(s->song ? startSong(slot, r, *s) : startMidi(slot, r, *s))) {
        report(slot, r.play, false);
        return;
    }
    const auto start = Clock::now();
    s->start = start;
    if (!sink && !silentClock) {
        silentClock = true;
        silentStart = start;
        silentFrames = 0;
    }
    // A player or a decoder that never reaches its end (a stalled output)
    // still ends: 5 % over the track's length, and a second to spare. The
    // checks cap the length; it is bounded here too, so that no length can
    // overflow the clock.
    const double most = s->song ? MaxSongSeconds : MidiLimits::MaxSeconds;
    const double seconds = r.seconds > 0 ? std::min(r.seconds, most) : (s->song ? most : 0.0);
    s->bound = start
        + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds * 1.05 + 1.0))
        + ringOut;
    sessions[slot] = std::move(s);
}

bool FluidEngine::State::startMidi(int slot, const Request &r, Session &s)
{
    if (!synth || !r.bytes)
        return false;
    s.route = {synth, 16 * slot};
    std::lock_guard renderLock(render);
    resetChannels(slot); // no programs or controllers of the last track
    s.player = new_fluid_player(synth);
    if (s.player)
        fluid_player_set_playback_callback(s.player, &State::playEvent, &s.route);
    if (!s.player
        || fluid_player_add_mem(s.player, r.bytes->constData(), size_t(r.bytes->size())) != FLUID_OK
        || fluid_player_play(s.player) != FLUID_OK) {
        if (s.player)
            delete_fluid_player(s.player);
        s.player = nullptr;
        return false;
    }
    // The synthesizer's gain is the track's: the two devices' tracks share
    // it while both play.
    fluid_synth_set_gain(synth, float(SynthGain * r.gain));
    s.renderedAtStart = rendered.load(std::memory_order_relaxed);
    return true;
}

bool FluidEngine::State::startSong(int slot, const Request &r, Session &s)
{
    // Opening reads the song's headers, here and not on the audio thread.
    const QString path = QFile::decodeName(QByteArray::fromStdString(r.songPath));
    QString error;
    if (!r.song->open(FilePart::whole(path), SampleRate, &error)) {
        qCDebug(lcMidi, "song %s does not play: %s", qPrintable(path), qPrintable(error));
        return false;
    }
    std::lock_guard renderLock(render);
    voices[slot] = SongVoice{r.song, float(r.gain), false};
    s.renderedAtStart = rendered.load(std::memory_order_relaxed);
    return true;
}

void FluidEngine::State::endSession(int slot)
{
    std::unique_ptr<Session> &s = sessions[slot];
    if (!s)
        return;
    std::shared_ptr<SongDecoder> song;
    {
        std::lock_guard renderLock(render);
        if (s->player) {
            fluid_player_stop(s->player);
            delete_fluid_player(s->player);
            for (int ch = 16 * slot; ch < 16 * slot + 16; ++ch)
                fluid_synth_all_sounds_off(synth, ch);
        }
        if (voices[slot]) {
            song = std::move(voices[slot]->decoder);
            voices[slot].reset();
        }
    }
    // Closed outside the lock, so the audio callback does not wait for it.
    song.reset();
    s.reset();
    if (!anySession()) {
        idleSince = Clock::now();
        silentClock = false;
    }
}

// Renders one block into buffers the caller zeroed, mixing the effects into
// the dry signal, and shows it to the tap. The caller holds the render lock.
void FluidEngine::State::renderInto(int frames, float *l, float *r)
{
    if (synth) {
        float *out[2] = {l, r};
        float *fx[4] = {l, r, l, r};
        fluid_synth_process(synth, frames, 4, fx, 2, out);
    }
    for (std::optional<SongVoice> &voice : voices) {
        if (!voice || voice->finished)
            continue;
        if (songLeft.size() < size_t(frames)) {
            songLeft.resize(size_t(frames));
            songRight.resize(size_t(frames));
        }
        voice->decoder->render(songLeft.data(), songRight.data(), frames);
        for (int i = 0; i < frames; ++i) {
            l[i] += voice->gain * songLeft[i];
            r[i] += voice->gain * songRight[i];
        }
        voice->finished = voice->decoder->ended();
    }
    {
        std::lock_guard tapGuard(tapLock);
        if (tap)
            tap(l, r, frames);
    }
    rendered.fetch_add(frames, std::memory_order_relaxed);
}

// The silent sink: renders what the real clock says is due by now.
void FluidEngine::State::renderSilently()
{
    const double elapsed = std::chrono::duration<double>(Clock::now() - silentStart).count();
    qint64 due = qint64(elapsed * SampleRate) - silentFrames;
    left.resize(PeriodFrames);
    right.resize(PeriodFrames);
    std::lock_guard renderLock(render);
    while (due > 0) {
        const int n = int(std::min<qint64>(due, PeriodFrames));
        std::fill_n(left.begin(), n, 0.0f);
        std::fill_n(right.begin(), n, 0.0f);
        renderInto(n, left.data(), right.data());
        silentFrames += n;
        due -= n;
    }
}

void FluidEngine::State::serve()
{
    if (!sink)
        renderSilently();
    const auto now = Clock::now();
    for (int slot = 0; slot < Slots; ++slot) {
        if (!sessions[slot])
            continue;
        Session &s = *sessions[slot];
        int current = 0, total = 0, status = 0;
        bool songFinished = false;
        {
            std::lock_guard renderLock(render);
            if (s.player) {
                current = fluid_player_get_current_tick(s.player);
                total = fluid_player_get_total_ticks(s.player);
                status = fluid_player_get_status(s.player);
            }
            songFinished = voices[slot] && voices[slot]->finished;
        }
        TrackLook look;
        look.kind = s.song ? TrackLook::Kind::Song : TrackLook::Kind::Midi;
        look.songFinished = songFinished;
        look.nowMs = msSince(s.start, now);
        look.boundMs = msSince(s.start, s.bound);
        look.ringOutMs = std::chrono::duration<double, std::milli>(ringOut).count();
        look.playerDone = status == FLUID_PLAYER_DONE;
        look.playerTotalTicks = total;
        look.playerTick = current;
        look.fileLastTick = s.lastTick;
        look.soundRendered = rendered.load(std::memory_order_relaxed) > s.renderedAtStart;
        look.lastTickAtMs = s.lastTickAtMs;
        const TrackVerdict verdict = judgeTrack(look);
        s.lastTickAtMs = verdict.lastTickAtMs;
        const bool ended = verdict.state != TrackVerdict::State::Playing;
        const bool complete = verdict.state == TrackVerdict::State::Complete;
        if (ended) {
            const quint64 play = s.play;
            endSession(slot);
            report(slot, play, complete);
        }
    }
}

void FluidEngine::State::report(int slot, quint64 play, bool complete)
{
    std::lock_guard lock(m);
    if (FluidMidiDevice *d = devices[slot])
        d->m_handOver->post([d, play, complete] { d->ended(play, complete); });
}

// ---- The engine ---------------------------------------------------------------

std::shared_ptr<FluidEngine> FluidEngine::create(Options options)
{
    return std::shared_ptr<FluidEngine>(new FluidEngine(options));
}

FluidEngine::FluidEngine(const Options &options)
    : m_soundFont(findSoundFont(options.soundFonts)), m_state(std::make_shared<State>())
{
    State &s = *m_state;
    s.soundFont = QFile::encodeName(m_soundFont);
    s.silentOnly = options.output == Output::Silent;
    s.ringOut = std::chrono::milliseconds(options.ringOutMs);
    s.releaseAfter = std::chrono::milliseconds(options.releaseAfterMs);
    s.outputTimeout = std::chrono::milliseconds(options.outputTimeoutMs);
    s.tap = options.tap;
    m_songDecoders = options.songDecoders;
    m_gains = options.gains;
}

std::unique_ptr<SongDecoder> FluidEngine::newSongDecoder() const
{
    return m_songDecoders ? m_songDecoders() : nullptr;
}

FluidEngine::~FluidEngine()
{
    std::unique_lock lock(m_state->m);
    m_state->quit = true;
    std::fill(std::begin(m_state->devices), std::end(m_state->devices), nullptr);
    m_state->cv.notify_all();
    const bool ended = m_state->cv.wait_for(lock, kEndWait, [this] { return !m_state->running; });
    lock.unlock();
    if (!m_thread.joinable())
        return;
    if (ended) {
        m_thread.join();
        return;
    }
    // Held up in the audio system: the thread owns the state it uses and
    // ends on its own later, but calls the caller's tap no more.
    {
        std::lock_guard tapGuard(m_state->tapLock);
        m_state->tap = nullptr;
    }
    m_thread.detach();
}

int FluidEngine::threadsRunning()
{
    return g_threadsRunning.load();
}

// Starts the engine's thread when it is not running; the caller holds m. The
// thread runs until the engine ends.
void FluidEngine::startThread()
{
    if (m_state->running)
        return;
    m_state->running = true;
    g_threadsRunning.fetch_add(1);
    m_thread = std::thread([state = m_state]() mutable {
        state->run();
        state.reset();
        g_threadsRunning.fetch_sub(1);
    });
}

void FluidEngine::preload()
{
    if (m_soundFont.isEmpty())
        return;
    std::lock_guard lock(m_state->m);
    if (m_state->quit || m_state->fontFailed)
        return;
    m_state->wantLoaded = true;
    startThread();
    m_state->cv.notify_all();
}

bool FluidEngine::loaded() const
{
    std::lock_guard lock(m_state->m);
    return m_state->isLoaded;
}

int FluidEngine::synthesizersMade() const
{
    return m_state->synthsMade.load();
}

int FluidEngine::outputsOpened() const
{
    return m_state->outputsOpened.load();
}

QString FluidEngine::outputName() const
{
    std::lock_guard lock(m_state->m);
    return m_state->output;
}

bool FluidEngine::fontFailed() const
{
    std::lock_guard lock(m_state->m);
    return m_state->fontFailed;
}

int FluidEngine::attach(FluidMidiDevice *device)
{
    std::lock_guard lock(m_state->m);
    for (int i = 0; i < Slots; ++i) {
        if (!m_state->devices[i]) {
            m_state->devices[i] = device;
            return i;
        }
    }
    return -1;
}

void FluidEngine::detach(int slot)
{
    if (slot < 0)
        return;
    std::lock_guard lock(m_state->m);
    m_state->devices[slot] = nullptr;
    if (m_state->running) {
        m_state->want[slot] = {};
        m_state->cv.notify_all();
    }
}

void FluidEngine::request(int slot, const Request &r)
{
    std::lock_guard lock(m_state->m);
    if (m_state->quit || slot < 0)
        return;
    if (!r.play && !m_state->running)
        return; // nothing plays, and nothing need start to say so
    m_state->want[slot] = r;
    startThread();
    m_state->cv.notify_all();
}

} // namespace lumetra
