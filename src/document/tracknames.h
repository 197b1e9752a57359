// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which stored files are a show's music tracks: the .cjf reader sorts a
// show's entries by it.
#include <QString>
#include <QStringList>

namespace lumetra {

// The extensions of the songs Lumetra plays, lower case, with their dot:
// ".mp3", ".m4a", ".aac", ".ogg", ".oga", ".opus", ".flac", ".wav".
const QStringList &songExtensions();

// Whether a name ends with the extension of a song, in any letter case.
bool isSongName(const QString &name);

// Whether a stored file of this name is one of the show's tracks: its name,
// upper-cased, contains ".MID" anywhere (a MIDI file, as shows have always
// been read: "a.mid", "Tune.MID.bak", "a.jpg.mid"), or it is a song name.
// A name may be a slide and a track at once.
bool isShowTrackName(const QString &name);

} // namespace lumetra
