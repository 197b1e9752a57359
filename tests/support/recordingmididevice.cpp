/*
 * Records each open, play and close in the log and keeps one mode: Closed until a file opens,
 * Stopped after open or finish, Playing after play. Opening closes any open track first, so a
 * playing one queues Aborted. A second play queues Superseded, and only finish queues Successful.
 */
#include "recordingmididevice.h"

#include "document/paths.h"

#include <QFileInfo>

namespace lumetra::test {

bool RecordingMidiDevice::open(const QString &path, QString *error)
{
    closeQuietly();
    const QString name = localName(path);
    // Logged before the check, so a refused or missing file still shows in the log.
    log << QStringLiteral("open ") + name;
    if (refuse.contains(name) || !QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("Cannot open %1").arg(path);
        return false;
    }
    current = name;
    m_mode = Mode::Stopped;
    return true;
}

void RecordingMidiDevice::play()
{
    log << QStringLiteral("play");
    if (m_mode == Mode::Closed)
        return;
    if (m_mode == Mode::Playing)
        postNotice(Notice::Superseded);
    m_mode = Mode::Playing;
}

void RecordingMidiDevice::close()
{
    log << QStringLiteral("close");
    closeQuietly();
}

void RecordingMidiDevice::closeQuietly()
{
    if (m_mode == Mode::Playing)
        postNotice(Notice::Aborted);
    m_mode = Mode::Closed;
    current.clear();
}

bool RecordingMidiDevice::finish()
{
    if (m_mode != Mode::Playing)
        return false;
    m_mode = Mode::Stopped;
    postNotice(Notice::Successful);
    return true;
}

QString RecordingMidiDevice::takeLog()
{
    const QString text = log.join(QStringLiteral(", "));
    log.clear();
    return text;
}

} // namespace lumetra::test
