#include "platform/fluid/synthsetup.h"

#include <QFile>
#include <QFileInfo>

#include <mutex>

// lcMidi is the engine's category (fluidengine.cpp).

namespace lumetra {

namespace {

void logToQt(int level, const char *message, void *)
{
    if (level <= FLUID_ERR)
        qCWarning(lcMidi, "FluidSynth: %s", message);
    else
        qCDebug(lcMidi, "FluidSynth: %s", message);
}

} // namespace

void routeFluidLogs()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, logToQt, nullptr);
    });
}

void applyMusicSettings(fluid_settings_t *settings, double sampleRate)
{
    fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    // The player's clock advances with the samples rendered, so its ticks
    // follow what was really heard (or rendered).
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    // The library default (0.2) is much quieter than other programs.
    fluid_settings_setnum(settings, "synth.gain", 0.6);
}

} // namespace lumetra
