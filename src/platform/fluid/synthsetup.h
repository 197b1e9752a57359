#pragma once
// What the offline renderer sets up as the show's engine does (fluidengine.cpp),
// so that a video's soundtrack sounds as the show's music.
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include "platform/soundfont.h"

#include <fluidsynth.h>

Q_DECLARE_LOGGING_CATEGORY(lcMidi)

namespace lumetra {

// Sends FluidSynth's messages to the program's log category instead of the
// terminal. Once per process; any thread.
void routeFluidLogs();

// The settings of a synthesizer that renders the show's music at the given
// sample rate: the player's clock follows the samples rendered, no memory is
// locked, and the gain is the program's.
void applyMusicSettings(fluid_settings_t *settings, double sampleRate);

} // namespace lumetra
