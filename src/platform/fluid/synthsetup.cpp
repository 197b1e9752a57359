// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fluid/synthsetup.h"

#ifdef LUMETRA_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <cstdarg>
#include <cstdio>
#include <mutex>

// Warnings and above are shown by default; debug messages of this category appear only when it is
// enabled.
Q_LOGGING_CATEGORY(lcMidi, "lumetra.midi", QtWarningMsg)

namespace lumetra {

namespace {

void logFluid(int level, const char *message, void *)
{
    // FLUID_PANIC and FLUID_ERR have the lowest level values, so both become warnings; warnings,
    // info and debug from FluidSynth go to debug.
    if (level <= FLUID_ERR)
        qCWarning(lcMidi, "FluidSynth: %s", message);
    else
        qCDebug(lcMidi, "FluidSynth: %s", message);
}

#ifdef LUMETRA_HAVE_ALSA
void logAlsa(const char *file, int line, const char *function, int err, const char *fmt, ...)
{
    // Returns before formatting when debug output is off, so ALSA's messages cost nothing then.
    // Text beyond 511 bytes is cut off by vsnprintf.
    if (!lcMidi().isDebugEnabled())
        return;
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    qCDebug(lcMidi, "ALSA: %s:%d (%s) %s%s%s", file, line, function, text, err ? ": " : "",
            err ? snd_strerror(err) : "");
}
#endif

} // namespace

void routeFluidLogs()
{
    static std::once_flag once;
    // call_once installs the handlers once, even when several threads make the first call at the
    // same time.
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, logFluid, nullptr);
#ifdef LUMETRA_HAVE_ALSA
        snd_lib_error_set_handler(logAlsa);
#endif
    });
}

void applyMusicSettings(fluid_settings_t *settings, double sampleRate)
{
    fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    // The player's clock advances with the samples rendered, so its ticks
    // follow what was really heard (or rendered).
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    // The setting exists only where the installed FluidSynth supports it; checking its type first
    // avoids setting an unknown name.
    if (fluid_settings_get_type(settings, "synth.dynamic-sample-loading") == FLUID_INT_TYPE)
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setnum(settings, "synth.gain", SynthGain);
}

void applyEngineSettings(fluid_settings_t *settings, int channels)
{
    fluid_settings_setint(settings, "player.reset-synth", 0);
    fluid_settings_setint(settings, "synth.midi-channels", channels);
}

void applyOutputSettings(fluid_settings_t *settings, double sampleRate, int periodFrames, int periods)
{
    fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    fluid_settings_setint(settings, "audio.period-size", periodFrames);
    fluid_settings_setint(settings, "audio.periods", periods);
}

} // namespace lumetra
