// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "document/textlist.h"
#include "platform/mididevice.h"
#include "show/showstepper.h"

#include <QString>

namespace lumetra {

// The music of a running show on one MIDI device: the tracks play one after
// another in list order, from the first again after the last, for as long as
// the show lasts. The track list is read afresh at every use.
class ShowMusic {
public:
    ShowMusic(MidiDevice &device, const TextList &trackFiles);

    // The index into trackFiles of the track that plays or played last.
    int trackIndex() const { return m_trackIndex; }

    // A track that cannot be played (it does not open, or its play fails)
    // counts as ended: the music goes on with the next one. After a whole
    // round of tracks that could not be played the device closes and the
    // music stays silent until it is started or switched on again.

    // Start the show music (end of Begin Show): from the first track. When
    // the first track cannot be opened, the device's text is returned for
    // the caller to report, and the music goes on with the next track that
    // plays. Empty when the first track plays.
    QString start();

    // A completion notice: a play that reached its end, or that failed,
    // starts the next track (wrapping to the first); a stopped or superseded
    // play starts nothing.
    void notice(MidiDevice::Notice notice);

    // Music Off: the device closes. Music On: the track at trackIndex plays
    // again from its beginning (or the next that plays); an index beyond the
    // list closes the device silently.
    void switchOff();
    void switchOn();

    // The end of a show: a finished or escaped show closes the device; Stop
    // Show or the close box closes it only while a file is open.
    void stop(ShowEnd how);

private:
    // Closes, opens trackFiles[index] and plays it. False when it could not.
    bool playTrack(int index, QString *error);
    // Plays the track at trackIndex or, past those that cannot be played, the
    // next one; the first failure's text goes to error.
    bool playOn(QString *error);
    void advance();

    MidiDevice &m_device;
    const TextList &m_tracks;
    int m_trackIndex = 0;
    int m_failedInARow = 0; // tracks that could not be played since one could
};

} // namespace lumetra
