// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place where FluidSynth is set up: its settings for the show's
// engine, for the offline renderer of a video's music and for the sound
// output, and where its (and ALSA's) messages go. The engine and the offline
// renderer set up their synthesizers alike, so that a video's soundtrack
// sounds as the show's music.
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include "platform/soundfont.h"

#include <fluidsynth.h>

Q_DECLARE_LOGGING_CATEGORY(lcMidi)

namespace lumetra {

// Sends FluidSynth's messages (and ALSA's, where FluidSynth uses it) to the
// program's log category instead of the terminal: errors as warnings, the
// rest as debug messages. Once per process; any thread.
void routeFluidLogs();

// The settings of a synthesizer that renders the show's music at the given
// sample rate: the player's clock follows the samples rendered, no memory is
// locked, only the samples of the instruments a track selects are read
// (where the installed FluidSynth can), and the gain is the program's.
void applyMusicSettings(fluid_settings_t *settings, double sampleRate);

// What the live engine adds: `channels` MIDI channels (sixteen per device
// that shares the synthesizer), and a player that never resets the whole
// synthesizer, since a track that starts must not reset another device's
// channels (each device resets its own).
void applyEngineSettings(fluid_settings_t *settings, int channels);

// The settings of a sound output: its rate and its periods.
void applyOutputSettings(fluid_settings_t *settings, double sampleRate, int periodFrames, int periods);

// The gain the program's synthesizers play at: the library default (0.2) is
// much quieter than other programs.
constexpr double SynthGain = 0.6;

} // namespace lumetra
