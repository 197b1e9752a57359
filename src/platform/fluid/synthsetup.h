#pragma once
// What every FluidSynth synthesizer of the program shares: the SoundFont it
// plays with and the settings that shape its sound, so that the show's music
// and a video's soundtrack sound alike.
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <fluidsynth.h>

Q_DECLARE_LOGGING_CATEGORY(lcMidi)

namespace lumetra {

// Sends FluidSynth's messages to the program's log category instead of the
// terminal. Once per process; any thread.
void routeFluidLogs();

// Where Debian's fluid-soundfont-gm (and other systems) put the General MIDI
// SoundFont, in the order they are tried.
QStringList standardSoundFonts();

// The first of the candidates that is a SoundFont file; empty when none is.
QString findSoundFont(const QStringList &candidates = standardSoundFonts());

// The settings of a synthesizer that renders the show's music at the given
// sample rate: the player's clock follows the samples rendered, no memory is
// locked, and the gain is the program's.
void applyMusicSettings(fluid_settings_t *settings, double sampleRate);

} // namespace lumetra
