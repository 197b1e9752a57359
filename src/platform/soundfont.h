// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

namespace lumetra {

// The General MIDI SoundFont that the music is played with: the one place
// where it is looked for, for whatever renders MIDI (the music device, an
// export that renders the music offline).

// Where Debian's fluid-soundfont-gm (and other systems) put it, in the order
// tried.
QStringList standardSoundFonts();
// The first of the candidates that is a SoundFont file (a RIFF file of form
// "sfbk"); empty when there is none.
QString findSoundFont(const QStringList &candidates = standardSoundFonts());
// What the user is told when there is none.
QString noSoundFontText();

} // namespace lumetra
