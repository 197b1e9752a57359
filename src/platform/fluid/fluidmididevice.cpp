#include "platform/fluid/fluidmididevice.h"

#include "platform/fluid/synthsetup.h"
#include "show/midifile.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaObject>

#include <fluidsynth.h>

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

// How long a play waits for the search for an audio output before it uses
// the silent sink; how long the device's end waits for its thread.
constexpr auto kOutputWait = 3s;
constexpr auto kStopWait = 2s;
// The rendering thread's pace while a track plays.
constexpr auto kTick = 5ms;

int silence(void *, int, int, float *[], int, float *[])
{
    return FLUID_OK; // the buffers come zeroed
}

// The search for an audio output, once per process, on a thread of its own:
// a sound server that never answers holds up that thread, nothing else.
struct OutputSearch {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    QByteArray driver; // empty: no output opens

    static std::shared_ptr<OutputSearch> start()
    {
        static std::shared_ptr<OutputSearch> search = [] {
            auto s = std::make_shared<OutputSearch>();
            std::thread([s] {
                const QByteArray found = find();
                std::lock_guard lock(s->m);
                s->driver = found;
                s->done = true;
                s->cv.notify_all();
            }).detach();
            return s;
        }();
        return search;
    }

    static QByteArray find()
    {
        routeFluidLogs();
        fluid_settings_t *settings = new_fluid_settings();
        QList<QByteArray> available;
        fluid_settings_foreach_option(settings, "audio.driver", &available,
                                      [](void *data, const char *, const char *option) {
                                          static_cast<QList<QByteArray> *>(data)->append(option);
                                      });
        QByteArray found;
        for (const char *name : {"pipewire", "pulseaudio", "alsa"}) {
            if (!available.contains(name))
                continue; // not built into this FluidSynth
            fluid_settings_setstr(settings, "audio.driver", name);
            if (fluid_audio_driver_t *d = new_fluid_audio_driver2(settings, silence, nullptr)) {
                delete_fluid_audio_driver(d);
                found = name;
                break;
            }
        }
        delete_fluid_settings(settings);
        qCDebug(lcMidi, "audio output: %s", found.isEmpty() ? "silent sink" : found.constData());
        return found;
    }

    // The driver to use, or empty when none opened or the search is still
    // under way after the bounded wait.
    QByteArray wait()
    {
        std::unique_lock lock(m);
        cv.wait_for(lock, kOutputWait, [this] { return done; });
        return done ? driver : QByteArray();
    }
};

} // namespace

// The part of the device that its thread runs. The device (on the
// user-interface thread) and the thread share it; the thread owns every
// FluidSynth object.
class FluidEngine {
public:
    struct Request {
        quint64 play = 0; // 0: nothing should play
        QByteArray path;
        qint64 lastTick = 0;
        double seconds = 0;
    };
    enum class Font { Loading, Ready, Failed };

    FluidEngine(FluidMidiDevice *device, const FluidMidiDevice::Options &options,
                const QString &soundFont)
        : m_device(device), m_soundFont(QFile::encodeName(soundFont)),
          m_silentOnly(options.output == FluidMidiDevice::Output::Silent),
          m_ringOut(std::chrono::milliseconds(options.ringOutMs)), m_tap(options.tap)
    {
        if (!m_silentOnly)
            m_search = OutputSearch::start();
    }

    static void launch(const std::shared_ptr<FluidEngine> &engine)
    {
        std::thread([engine] {
            engine->run();
            std::lock_guard lock(engine->m);
            engine->m_finished = true;
            engine->cv.notify_all();
        }).detach();
    }

    void request(const Request &r)
    {
        std::lock_guard lock(m);
        m_want = r;
        cv.notify_all();
    }

    Font font()
    {
        std::lock_guard lock(m);
        return m_font;
    }

    QString output()
    {
        std::lock_guard lock(m);
        return m_output;
    }

    // The device is going away: the thread ends its play and frees the
    // synthesizer. Waits a bounded time; a thread held up in the audio system
    // finishes on its own later (it owns what it frees).
    void shutdown()
    {
        std::unique_lock lock(m);
        m_device = nullptr;
        m_quit = true;
        cv.notify_all();
        if (!cv.wait_for(lock, kStopWait, [this] { return m_finished; }))
            qCWarning(lcMidi, "the MIDI thread did not end in time; leaving it to finish");
    }

private:
    struct Session {
        quint64 play = 0;
        qint64 lastTick = 0;
        fluid_player_t *player = nullptr;
        fluid_audio_driver_t *driver = nullptr;
        Clock::time_point start;
        Clock::time_point bound;
        std::optional<Clock::time_point> lastTickAt;
        qint64 silentFrames = 0;
    };

    void run()
    {
        routeFluidLogs();
        m_settings = new_fluid_settings();
        applyMusicSettings(m_settings, FluidMidiDevice::SampleRate);
        m_synth = new_fluid_synth(m_settings);
        const bool loaded = m_synth && fluid_synth_sfload(m_synth, m_soundFont.constData(), 1) >= 0;
        {
            std::lock_guard lock(m);
            m_font = loaded ? Font::Ready : Font::Failed;
        }
        quint64 handled = 0;
        for (;;) {
            Request r;
            {
                std::unique_lock lock(m);
                const auto wanted = [&] { return m_quit || m_want.play != handled; };
                if (m_session)
                    cv.wait_for(lock, kTick, wanted);
                else
                    cv.wait(lock, wanted);
                if (m_quit)
                    break;
                r = m_want;
            }
            if (r.play != handled) {
                endSession();
                handled = r.play;
                if (r.play)
                    startSession(r);
            }
            if (m_session)
                serve();
        }
        endSession();
        if (m_synth)
            delete_fluid_synth(m_synth);
        delete_fluid_settings(m_settings);
    }

    void startSession(const Request &r)
    {
        if (!m_synth || m_font != Font::Ready) {
            report(r.play, false);
            return;
        }
        auto s = std::make_unique<Session>();
        s->play = r.play;
        s->lastTick = r.lastTick;
        {
            std::lock_guard renderLock(m_render);
            fluid_synth_system_reset(m_synth); // no programs or controllers of the last track
            s->player = new_fluid_player(m_synth);
            if (!s->player || fluid_player_add(s->player, r.path.constData()) != FLUID_OK
                || fluid_player_play(s->player) != FLUID_OK) {
                if (s->player)
                    delete_fluid_player(s->player);
                report(r.play, false);
                return;
            }
        }
        // The audio driver comes last (and goes first): it pulls from the
        // synthesizer, whose player must exist whenever it does.
        const QByteArray driver = m_silentOnly ? QByteArray() : m_search->wait();
        if (!driver.isEmpty()) {
            fluid_settings_setstr(m_settings, "audio.driver", driver.constData());
            s->driver = new_fluid_audio_driver2(m_settings, &FluidEngine::pull, this);
        }
        {
            std::lock_guard lock(m);
            m_output = s->driver ? QString::fromLatin1(driver) : QStringLiteral("silent");
        }
        s->start = Clock::now();
        // A player that never reaches its last tick (a stalled output) still
        // ends: 5 % over the track's length, and a second to spare.
        s->bound = s->start + std::chrono::duration_cast<Clock::duration>(
                       std::chrono::duration<double>(r.seconds * 1.05 + 1.0)) + m_ringOut;
        m_session = std::move(s);
    }

    void endSession()
    {
        if (!m_session)
            return;
        if (m_session->driver)
            delete_fluid_audio_driver(m_session->driver); // joins the audio thread
        std::lock_guard renderLock(m_render);
        fluid_player_stop(m_session->player);
        delete_fluid_player(m_session->player);
        fluid_synth_all_sounds_off(m_synth, -1);
        m_session.reset();
    }

    // Renders one block into buffers the caller zeroed, mixing the effects
    // into the dry signal, and shows it to the tap.
    void render(int frames, float *left, float *right)
    {
        float *out[2] = {left, right};
        float *fx[4] = {left, right, left, right};
        fluid_synth_process(m_synth, frames, 4, fx, 2, out);
        if (m_tap)
            m_tap(left, right, frames);
        m_rendered.fetch_add(frames, std::memory_order_relaxed);
    }

    // The audio driver's callback, on its own thread.
    static int pull(void *data, int len, int nfx, float *fx[], int nout, float *out[])
    {
        auto *self = static_cast<FluidEngine *>(data);
        std::lock_guard renderLock(self->m_render);
        if (nfx == 0 && nout >= 2) {
            self->render(len, out[0], out[1]);
            return FLUID_OK;
        }
        return fluid_synth_process(self->m_synth, len, nfx, fx, nout, out);
    }

    // The silent sink: renders what the real clock says is due by now.
    void renderSilently(Session &s)
    {
        const double elapsed = std::chrono::duration<double>(Clock::now() - s.start).count();
        qint64 due = qint64(elapsed * FluidMidiDevice::SampleRate) - s.silentFrames;
        constexpr int kBlock = 512;
        m_left.resize(kBlock);
        m_right.resize(kBlock);
        std::lock_guard renderLock(m_render);
        while (due > 0) {
            const int n = int(std::min<qint64>(due, kBlock));
            std::fill_n(m_left.begin(), n, 0.0f);
            std::fill_n(m_right.begin(), n, 0.0f);
            render(n, m_left.data(), m_right.data());
            s.silentFrames += n;
            due -= n;
        }
    }

    void serve()
    {
        Session &s = *m_session;
        if (!s.driver)
            renderSilently(s);
        const auto now = Clock::now();
        int current, total, status;
        {
            std::lock_guard renderLock(m_render);
            current = fluid_player_get_current_tick(s.player);
            total = fluid_player_get_total_ticks(s.player);
            status = fluid_player_get_status(s.player);
        }
        if (status == FLUID_PLAYER_DONE && total == 0 && s.lastTick > 0) {
            finish(false); // the player could not read the file
            return;
        }
        // The end is the last tick, not the player's own status: a note
        // without its note-off keeps that "playing" for ever.
        const qint64 last = total > 0 ? total : s.lastTick;
        if (!s.lastTickAt && m_rendered.load(std::memory_order_relaxed) > 0 && current >= last)
            s.lastTickAt = now;
        if ((s.lastTickAt && now - *s.lastTickAt >= m_ringOut) || now >= s.bound)
            finish(true);
    }

    void finish(bool complete)
    {
        const quint64 play = m_session->play;
        endSession();
        report(play, complete);
    }

    void report(quint64 play, bool complete)
    {
        std::lock_guard lock(m);
        if (FluidMidiDevice *d = m_device)
            QMetaObject::invokeMethod(d, [d, play, complete] { d->ended(play, complete); },
                                      Qt::QueuedConnection);
    }

    std::mutex m;              // guards what the two threads share below
    std::condition_variable cv;
    FluidMidiDevice *m_device; // cleared when the device goes
    bool m_quit = false;
    bool m_finished = false;
    Request m_want;
    Font m_font = Font::Loading;
    QString m_output;

    // Read-only after construction.
    const QByteArray m_soundFont;
    const bool m_silentOnly;
    const Clock::duration m_ringOut;
    const FluidMidiDevice::AudioTap m_tap;
    std::shared_ptr<OutputSearch> m_search;

    // The thread's own.
    std::mutex m_render; // the synthesizer: the audio callback against the thread
    fluid_settings_t *m_settings = nullptr;
    fluid_synth_t *m_synth = nullptr;
    std::unique_ptr<Session> m_session;
    std::atomic<qint64> m_rendered{0};
    std::vector<float> m_left, m_right;
};

QStringList FluidMidiDevice::standardSoundFonts()
{
    return lumetra::standardSoundFonts();
}

QString FluidMidiDevice::noSoundFontText()
{
    return QStringLiteral("No SoundFont for MIDI music is installed. Install the General MIDI "
                          "SoundFont (the Debian package fluid-soundfont-gm) to hear the tracks.");
}

FluidMidiDevice::FluidMidiDevice(QObject *parent)
    : FluidMidiDevice(Options(), parent)
{
}

FluidMidiDevice::FluidMidiDevice(Options options, QObject *parent)
    : MidiDevice(parent)
{
    m_soundFont = findSoundFont(options.soundFonts);
    if (m_soundFont.isEmpty())
        return; // open() explains
    m_engine = std::make_shared<FluidEngine>(this, options, m_soundFont);
    FluidEngine::launch(m_engine); // loads the SoundFont while the program starts
}

FluidMidiDevice::~FluidMidiDevice()
{
    if (m_engine)
        m_engine->shutdown();
}

QString FluidMidiDevice::outputName() const
{
    return m_engine ? m_engine->output() : QString();
}

bool FluidMidiDevice::open(const QString &path, QString *error)
{
    close();
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (!m_engine)
        return fail(noSoundFontText());
    const MidiFileCheck check = readMidiFile(path);
    if (check.status == MidiFileStatus::Missing)
        return fail(midiFileMissingText(path));
    if (check.status == MidiFileStatus::NotMidi)
        return fail(notMidiFileText(path));
    if (m_engine->font() == FluidEngine::Font::Failed)
        return fail(QStringLiteral("The SoundFont %1 could not be loaded.").arg(m_soundFont));
    m_path = path;
    m_lastTick = check.info.lastTick;
    m_seconds = check.info.seconds;
    m_mode = Mode::Stopped;
    return true;
}

void FluidMidiDevice::play()
{
    if (m_mode == Mode::Closed)
        return;
    if (m_mode == Mode::Playing)
        postNotice(Notice::Superseded);
    m_mode = Mode::Playing;
    m_engine->request({++m_play, QFile::encodeName(m_path), m_lastTick, m_seconds});
}

void FluidMidiDevice::close()
{
    if (m_mode == Mode::Closed)
        return;
    if (m_mode == Mode::Playing)
        postNotice(Notice::Aborted);
    m_engine->request({});
    m_mode = Mode::Closed;
}

void FluidMidiDevice::ended(quint64 play, bool complete)
{
    // A play that was closed or superseded has had its notice already.
    if (play != m_play || m_mode != Mode::Playing)
        return;
    m_mode = Mode::Stopped;
    emit notify(complete ? Notice::Successful : Notice::Failure);
}

} // namespace lumetra
