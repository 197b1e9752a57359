// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The gain each track of the show's music plays at (even loudness), as the
// music device asks for it. The program's one implementation is
// show/loudnesslevels.h.
#include <QString>
#include <QStringList>

namespace lumetra {

struct SongInfo;

class TrackGains {
public:
    virtual ~TrackGains() = default;
    // The factor the track at `path` plays at (1: as it is). `song` is what
    // the decoder read of a song (its tags), or null for a MIDI track. Must
    // not wait for a measurement.
    virtual double gainFor(const QString &path, const SongInfo *song) = 0;
    // The tracks may be played soon: what is not known of them may be
    // measured ahead, in the background.
    virtual void measureAhead(const QStringList &paths) = 0;
};

} // namespace lumetra
