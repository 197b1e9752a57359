#include "platform/ui/screensaverinhibitor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace lumetra {

ScreenSaverInhibitor::ScreenSaverInhibitor(QObject *parent)
    : QObject(parent)
{
}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    release();
}

QDBusConnection ScreenSaverInhibitor::bus() const
{
    return QDBusConnection::sessionBus();
}

namespace {
QDBusMessage screenSaverCall(const QString &method)
{
    return QDBusMessage::createMethodCall(QLatin1String(ScreenSaverInhibitor::Service),
                                          QLatin1String(ScreenSaverInhibitor::Path),
                                          QLatin1String(ScreenSaverInhibitor::Interface), method);
}
} // namespace

void ScreenSaverInhibitor::inhibit(const QString &reason)
{
    if (m_wanted)
        return;
    m_wanted = true;
    QDBusConnection connection = bus();
    if (!connection.isConnected())
        return;
    QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
    const QString app = QCoreApplication::applicationName().isEmpty()
        ? QStringLiteral("Lumetra")
        : QCoreApplication::applicationName();
    call << app << reason;
    const quint64 request = ++m_request;
    auto *watcher = new QDBusPendingCallWatcher(connection.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, request](QDBusPendingCallWatcher *w) {
                const QDBusPendingReply<uint> reply = *w;
                w->deleteLater();
                // No screen-saver service, or it refused: nothing to hold.
                if (!reply.isError())
                    gotCookie(request, reply.value());
            });
}

void ScreenSaverInhibitor::unInhibit(uint cookie)
{
    QDBusConnection connection = bus();
    if (!connection.isConnected())
        return;
    QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
    call << cookie;
    connection.send(call);
}

void ScreenSaverInhibitor::gotCookie(quint64 request, uint cookie)
{
    if (m_wanted && request == m_request) {
        m_cookie = cookie;
        m_hasCookie = true;
        return;
    }
    // Released (or asked again) before the answer came: give it back at once.
    unInhibit(cookie);
}

void ScreenSaverInhibitor::release()
{
    if (!m_wanted)
        return;
    m_wanted = false;
    ++m_request; // an answer still under way is given back when it comes
    if (!m_hasCookie)
        return;
    m_hasCookie = false;
    unInhibit(m_cookie);
}

} // namespace lumetra
