// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mididevice.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>

namespace lumetra {

bool NullMidiDevice::open(const QString &path, QString *error)
{
    // Closing first posts Aborted for a running play, and a failed open leaves the device Closed.
    close();
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QCoreApplication::translate("MidiFile", "The specified file was not found: %1").arg(path);
        return false;
    }
    m_mode = Mode::Stopped;
    return true;
}

void MidiDevice::postNotice(Notice notice)
{
    // The notice is emitted later from the device's thread event loop, after the causing call has
    // returned.
    QMetaObject::invokeMethod(this, [this, notice] { emit notify(notice); },
                              Qt::QueuedConnection);
}

void NullMidiDevice::play()
{
    if (m_mode == Mode::Closed)
        return;
    // A second play while playing ends the earlier play with Superseded; the new play gets its own
    // notice only when it is later closed or superseded.
    if (m_mode == Mode::Playing)
        postNotice(Notice::Superseded);
    m_mode = Mode::Playing;
}

void NullMidiDevice::close()
{
    if (m_mode == Mode::Playing)
        postNotice(Notice::Aborted);
    m_mode = Mode::Closed;
}

} // namespace lumetra
