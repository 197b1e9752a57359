// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "document/textlist.h"

#include <QString>
#include <QStringList>

namespace lumetra {

class ShowDocument;

// The track library: the folder AudioTracks in the program folder, holding
// the MIDI files and songs a show's music is chosen from.
QString trackLibraryDir(const QString &exeDir);

// Creates the library folder when it is missing, ignoring failure. (The
// program gives a user's library the shipped tracks at start-up, before any
// window exists: seedUserTracks in app/datafolders.h.)
void createTrackLibrary(const QString &exeDir);

// Whether the library lists a file of this name: it ends in ".mid" or in the
// extension of a song Lumetra plays (".mp3", ".flac", ...), in any letter
// case.
bool isTrackName(const QString &name);
// The name a MIDI file chosen for import is kept under: its own when it ends
// in ".mid", else with its extension (if any) replaced by ".mid".
QString libraryTrackName(const QString &name);
// The name a song is kept under, `kind` being the extension of what it
// really is ("mp3", "flac", ..., without the dot): its own when it already
// ends so (in any letter case), else with its extension (if any) replaced
// by the kind's, so that an MP3 named "Song.ogg" is kept as "Song.mp3".
QString libraryTrackName(const QString &name, const QString &kind);

// The names of the library's MIDI files and songs (any letter case, hidden
// ones too), sorted alphabetically without regard to case. Empty when the
// folder cannot be read.
QStringList listTrackLibrary(const QString &audioDir);

// What the track dialog shows of a song under its file name: its title and
// artist from its tags, where it has them, and its length:
// "Title \u2013 Artist, 3:25", "Title, 3:25", "Artist, 3:25" or "3:25".
QString songListingText(const QString &title, const QString &artist, double seconds);

// The chosen tracks as the grid of the track dialog shows them: track k
// (from 1) in row k - 1 as "#k" and its file name. The grid has 15 rows
// while at most 15 tracks are chosen and one row per track beyond that.
// Choosing and clearing change the document's trackFiles at once.
class TrackSelection {
public:
    static constexpr int MinRows = 15;

    TrackSelection(ShowDocument &doc, const QString &exeDir);

    const QString &audioDir() const { return m_audioDir; }
    int trackCount() const { return int(m_names.size()); }
    int rowCount() const { return std::max<int>(MinRows, trackCount()); }
    // The first and second cells of a row; empty past the last track.
    QString number(int row) const;
    QString name(int row) const;

    // FillTrackGrid: the grid shows the given tracks; the list is unchanged.
    void fill(const TextList &tracks);
    // AddTrack: a library track (file name, no folder) becomes the next
    // track of the show; the show counts as modified.
    void addTrack(const QString &name);
    // Clear Selections: the show has no tracks, also none from a show file.
    void clear();
    // The library path of a listed name (the preview plays it).
    QString libraryPath(const QString &name) const;

private:
    ShowDocument &m_doc;
    QString m_audioDir;
    QStringList m_names;
};

} // namespace lumetra
