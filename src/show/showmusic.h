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

    // Start the show music (end of Begin Show): from the first track. A
    // failure to open it is returned as the device's text for the caller to
    // report; the show then runs on without music. Empty on success.
    QString start();

    // A completion notice: only a play that reached its end starts the next
    // track (wrapping to the first). A track that cannot be opened closes the
    // device silently.
    void notice(MidiDevice::Notice notice);

    // Music Off: the device closes. Music On: the track at trackIndex plays
    // again from its beginning; any failure closes the device silently.
    void switchOff();
    void switchOn();

    // The end of a show: a finished or escaped show closes the device; Stop
    // Show or the close box closes it only while a file is open.
    void stop(ShowEnd how);

private:
    // Closes, opens trackFiles[index] and plays it. False when it could not.
    bool playTrack(int index, QString *error);

    MidiDevice &m_device;
    const TextList &m_tracks;
    int m_trackIndex = 0;
};

} // namespace lumetra
