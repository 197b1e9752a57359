// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakemididevice.h"

#include <QMetaObject>

namespace lumetra::test {

namespace {
// Keeps the text after the last '/'. With no slash, lastIndexOf gives -1 and the whole path stays,
// so "/m/song.mid" gives "song.mid".
QString nameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}
} // namespace

void FakeMidiDevice::post(Notice notice)
{
    // Like a real device: the notice of a stopped play arrives later, on the
    // event loop.
    QMetaObject::invokeMethod(this, [this, notice] { emit notify(notice); },
                              Qt::QueuedConnection);
}

bool FakeMidiDevice::open(const QString &path, QString *error)
{
    // Opening over a play queues an Aborted notice for that play. The device stays Closed with no
    // current file until an open succeeds, so a failing open leaves it that way.
    if (m_mode == Mode::Playing)
        post(Notice::Aborted);
    m_mode = Mode::Closed;
    m_current.clear();
    const QString name = nameOf(path);
    if (failing.contains(name)) {
        calls << QStringLiteral("open %1 failed").arg(name);
        if (error)
            *error = errorText;
        return false;
    }
    calls << QStringLiteral("open %1").arg(name);
    m_mode = Mode::Stopped;
    m_current = name;
    return true;
}

void FakeMidiDevice::play()
{
    calls << QStringLiteral("play");
    // A play is recorded even when nothing is open, but then it changes nothing. A second play
    // while one is playing queues Superseded for the first.
    if (m_mode == Mode::Closed)
        return;
    if (m_mode == Mode::Playing)
        post(Notice::Superseded);
    m_mode = Mode::Playing;
}

void FakeMidiDevice::close()
{
    calls << QStringLiteral("close");
    if (m_mode == Mode::Playing)
        post(Notice::Aborted);
    m_mode = Mode::Closed;
    m_current.clear();
}

bool FakeMidiDevice::finishPlay(Notice notice)
{
    // Unlike post, this emits the notice at once. When nothing plays it returns false and sends no
    // notice.
    if (m_mode != Mode::Playing)
        return false;
    m_mode = Mode::Stopped;
    emit notify(notice);
    return true;
}

QString FakeMidiDevice::takeCalls()
{
    const QString s = calls.join(QStringLiteral("; "));
    calls.clear();
    return s;
}

} // namespace lumetra::test
