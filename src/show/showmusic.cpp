#include "show/showmusic.h"

namespace lumetra {

ShowMusic::ShowMusic(MidiDevice &device, const TextList &trackFiles)
    : m_device(device)
    , m_tracks(trackFiles)
{
}

bool ShowMusic::playTrack(int index, QString *error)
{
    m_device.close();
    if (index < 0 || index >= m_tracks.count()) {
        if (error)
            *error = QStringLiteral("No music track %1.").arg(index + 1);
        return false;
    }
    if (!m_device.open(m_tracks.at(index), error))
        return false;
    m_device.play();
    return true;
}

QString ShowMusic::start()
{
    m_trackIndex = 0;
    QString error;
    if (playTrack(0, &error))
        return QString();
    if (error.isEmpty())
        error = QStringLiteral("The music track cannot be played.");
    return error;
}

void ShowMusic::notice(MidiDevice::Notice notice)
{
    if (notice != MidiDevice::Notice::Successful)
        return;
    ++m_trackIndex;
    if (m_trackIndex >= m_tracks.count())
        m_trackIndex = 0;
    if (!playTrack(m_trackIndex, nullptr))
        m_device.close();
}

void ShowMusic::switchOff()
{
    m_device.close();
}

void ShowMusic::switchOn()
{
    if (!playTrack(m_trackIndex, nullptr))
        m_device.close();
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
        if (m_device.mode() != MidiDevice::Mode::Closed)
            m_device.close();
        return;
    }
}

} // namespace lumetra
