// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/showmusic.h"

#include <QCoreApplication>

namespace lumetra {

ShowMusic::ShowMusic(MidiDevice &device, const TextList &trackFiles)
    : m_device(device)
    , m_tracks(trackFiles)
{
}

bool ShowMusic::playTrack(int index, QString *error)
{
    // Closes the device before the range check, so a failed call leaves nothing open. The message
    // counts tracks from 1: index 2 gives "No music track 3.".
    m_device.close();
    if (index < 0 || index >= m_tracks.count()) {
        if (error)
            *error = QCoreApplication::translate("ShowMusic", "No music track %1.").arg(index + 1);
        return false;
    }
    if (!m_device.open(m_tracks.at(index), error))
        return false;
    m_device.play();
    return true;
}

void ShowMusic::advance()
{
    ++m_trackIndex;
    if (m_trackIndex >= m_tracks.count())
        m_trackIndex = 0;
}

bool ShowMusic::playOn(QString *error)
{
    for (;;) {
        // Each attempt writes to its own text, and only the first failure's text reaches error.
        QString text;
        if (playTrack(m_trackIndex, &text))
            return true;
        if (error && error->isEmpty())
            *error = text;
        // A list that shrank under the index, or a round with nothing playable.
        if (m_trackIndex >= m_tracks.count() || ++m_failedInARow >= m_tracks.count()) {
            // Two cases stop the loop. The index is at or past the list's end (an emptied list
            // gives 0 >= 0), or the failures in a row reach the track count (with 3 tracks, the
            // third).
            m_device.close();
            return false;
        }
        advance();
    }
}

QString ShowMusic::start()
{
    // The device gets the whole list before the first play. Both counters reset, so every start
    // begins at track 0 with no failures counted.
    m_device.expect(m_tracks.items());
    m_trackIndex = 0;
    m_failedInARow = 0;
    QString error;
    // playOn can succeed after an earlier track failed. The first failure's text is then returned
    // even though music plays on.
    if (playOn(&error) && error.isEmpty())
        return QString();
    if (error.isEmpty())
        error = QCoreApplication::translate("ShowMusic", "The music track cannot be played.");
    return error;
}

void ShowMusic::notice(MidiDevice::Notice notice)
{
    // A success clears the run of failures. A failure is counted and stops the music once a whole
    // round has failed. Any other notice returns without advancing.
    if (notice == MidiDevice::Notice::Successful)
        m_failedInARow = 0;
    else if (notice != MidiDevice::Notice::Failure || ++m_failedInARow >= m_tracks.count())
        return;
    advance();
    playOn(nullptr);
}

void ShowMusic::switchOff()
{
    m_device.close();
}

void ShowMusic::switchOn()
{
    m_failedInARow = 0;
    playOn(nullptr);
}

void ShowMusic::stop(ShowEnd how)
{
    switch (how) {
    case ShowEnd::None:
        return;
    case ShowEnd::Finished:
    case ShowEnd::Escaped:
        m_device.close();
        return;
    case ShowEnd::Closed:
        // Closed only closes a device whose mode is not already Closed.
        if (m_device.mode() != MidiDevice::Mode::Closed)
            m_device.close();
        return;
    }
}

} // namespace lumetra
