// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/songdecoder.h"

#include <QString>

namespace lumetra {

class Prompter;

// Options > "&Import Music File": asks for a MIDI file or a song and copies
// it into the track library (exeDir's AudioTracks), asking before it replaces
// a track of the same name; on No the file dialog opens again. A file that
// the player would refuse is refused, saying why. A MIDI file whose name does
// not end in ".mid" is kept under such a name, so that the library lists it.
// A song is what a decoder from `songs` makes of its contents, whatever its
// name says: it is opened and its first second decoded, and it is kept under
// the extension of its real kind. Without `songs` only MIDI files are taken.
// The show's tracks do not change.
void importMusicFile(Prompter &prompter, const QString &exeDir, const SongDecoderMaker &songs = {});

// The texts of the import.
QString importSameFileText(const QString &name);
QString importOverwriteText(const QString &name);
QString importDoneText(const QString &name);
QString importFailedText(const QString &name);
QString importNotMidiText(const QString &name);
// "Cannot import "NAME": REASON." for a reason of midiRefusalReason.
QString importRefusedText(const QString &name, const QString &reason);

// Copies source to destination through a temporary file beside the
// destination, which replaces it only once the copy is complete: a copy that
// fails part way leaves the destination as it was and no partial file.
// Returns false on failure.
bool copyFileStream(const QString &source, const QString &destination);

} // namespace lumetra
