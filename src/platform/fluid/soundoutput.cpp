// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fluid/soundoutput.h"

#include "platform/fluid/synthsetup.h"

#include <QList>

#include <algorithm>
#include <thread>

namespace lumetra {

namespace {
// Tried in this order, and the first driver that constructs wins. A name that the installed
// FluidSynth does not offer is skipped without being tried.
constexpr const char *kDrivers[] = {"pipewire", "pulseaudio", "alsa"};
} // namespace

SoundOutput::SoundOutput() : m_settings(new_fluid_settings()) {}

SoundOutput::~SoundOutput()
{
    if (m_driver)
        delete_fluid_audio_driver(m_driver);
    delete_fluid_settings(m_settings);
}

// The detached thread holds its own copy of the shared_ptr, so the object stays alive until open
// returns, even after the caller drops its pointer. Logs are routed first, so messages from the
// drivers during the open go to the program's log.
std::shared_ptr<SoundOutput> SoundOutput::start(double sampleRate, int periodFrames, int periods)
{
    routeFluidLogs();
    std::shared_ptr<SoundOutput> output(new SoundOutput);
    std::thread([output, sampleRate, periodFrames, periods] {
        open(output, sampleRate, periodFrames, periods);
    }).detach();
    return output;
}

// Runs on the driver's audio thread. The buffers are zeroed before the lock is taken, so the
// output plays silence when no render is set (before finish, after close) or when there are fewer
// than two outputs. Holding the mutex during render means that once close() has cleared m_render,
// no call of the old callback is still running.
int SoundOutput::pull(void *data, int len, int nfx, float *fx[], int nout, float *out[])
{
    auto *self = static_cast<SoundOutput *>(data);
    for (int i = 0; i < nout; ++i)
        std::fill_n(out[i], len, 0.0f);
    for (int i = 0; i < nfx; ++i)
        std::fill_n(fx[i], len, 0.0f);
    std::lock_guard lock(self->m_mutex);
    if (self->m_render && nout >= 2)
        self->m_render(len, out[0], out[1]);
    return FLUID_OK;
}

void SoundOutput::open(const std::shared_ptr<SoundOutput> &self, double sampleRate, int periodFrames, int periods)
{
    applyOutputSettings(self->m_settings, sampleRate, periodFrames, periods);
    QList<QByteArray> available;
    // The options are collected first so that each candidate is checked against what this
    // FluidSynth build lists.
    fluid_settings_foreach_option(self->m_settings, "audio.driver", &available,
                                  [](void *data, const char *, const char *option) {
                                      static_cast<QList<QByteArray> *>(data)->append(option);
                                  });
    fluid_audio_driver_t *driver = nullptr;
    QByteArray name;
    for (const char *candidate : kDrivers) {
        if (!available.contains(candidate))
            continue; // not built into this FluidSynth
        fluid_settings_setstr(self->m_settings, "audio.driver", candidate);
        driver = new_fluid_audio_driver2(self->m_settings, &SoundOutput::pull, self.get());
        if (driver) {
            name = candidate;
            break;
        }
    }
    // The result is published under the mutex. If finish has already given up, the driver is not
    // stored and is deleted below, outside the lock, because pull takes the same mutex on the
    // audio thread.
    bool abandoned;
    {
        std::lock_guard lock(self->m_mutex);
        abandoned = self->m_abandoned;
        if (!abandoned) {
            self->m_driver = driver;
            self->m_name = name;
        }
        self->m_done = true;
        self->m_cv.notify_all();
    }
    if (abandoned && driver)
        delete_fluid_audio_driver(driver);
}

// If the wait times out, the result is TooLate. If the open finished without a driver, it is
// NoneOpens. Both set m_abandoned, so an open that completes late deletes its own driver: with a
// deadline 2 s away and an open that takes 5 s, finish returns TooLate and open later finds
// abandoned set.
SoundOutput::Opened SoundOutput::finish(Clock::time_point deadline, Render render)
{
    std::unique_lock lock(m_mutex);
    const bool done = m_cv.wait_until(lock, deadline, [this] { return m_done; });
    if (done && m_driver) {
        m_render = std::move(render);
        return Opened::Yes;
    }
    m_abandoned = true;
    return done ? Opened::NoneOpens : Opened::TooLate;
}

void SoundOutput::abandon()
{
    fluid_audio_driver_t *opened = nullptr;
    {
        std::lock_guard lock(m_mutex);
        m_abandoned = true; // an open still under way closes itself
        // The driver is taken out under the lock and deleted after it is released, since its audio
        // thread's pull needs the mutex.
        std::swap(opened, m_driver);
    }
    if (opened)
        delete_fluid_audio_driver(opened);
}

void SoundOutput::close()
{
    fluid_audio_driver_t *opened = nullptr;
    {
        std::lock_guard lock(m_mutex);
        // Clearing m_render under the lock means any pull that starts afterwards only outputs the
        // zeroed buffers.
        m_render = nullptr;
        std::swap(opened, m_driver);
    }
    if (opened)
        delete_fluid_audio_driver(opened); // joins the audio thread
}

QByteArray SoundOutput::name() const
{
    // Empty until open stores a driver that is not abandoned.
    std::lock_guard lock(m_mutex);
    return m_name;
}

} // namespace lumetra
