/*
 * Keeps the screen from blanking by asking over the session bus, asynchronously: first the screen
 * saver service, and when that fails, the desktop portal. answered() keeps the returned cookie or
 * request path as the hold, and release() gives it back. A request counter, raised by each inhibit
 * and each release, ties each answer to the request that asked for it. An answer that arrives
 * after a release, or after a newer inhibit, is given back at once instead of kept. The destructor
 * releases.
 */
#include "platform/ui/screensaverinhibitor.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QVariantMap>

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
    // A second inhibit while one is wanted is ignored, its reason included; a new one is asked
    // only after release().
    if (m_wanted)
        return;
    m_wanted = true;
    m_reason = reason;
    ask(Route::ScreenSaver, ++m_request);
}

void ScreenSaverInhibitor::ask(Route route, quint64 request)
{
    QDBusConnection connection = bus();
    // Without a session bus, nothing is asked and no answer will come, yet m_wanted stays set
    // until release().
    if (!connection.isConnected())
        return;
    QDBusMessage call;
    if (route == Route::ScreenSaver) {
        call = screenSaverCall(QStringLiteral("Inhibit"));
        const QString app = QCoreApplication::applicationName().isEmpty()
            ? QStringLiteral("Lumetra")
            : QCoreApplication::applicationName();
        call << app << m_reason;
    } else {
        call = QDBusMessage::createMethodCall(QLatin1String(PortalService), QLatin1String(PortalPath),
                                              QLatin1String(PortalInterface), QStringLiteral("Inhibit"));
        // No window identifier: the show's window is not exported to the portal.
        call << QString() << PortalIdleFlag << QVariantMap{{QStringLiteral("reason"), m_reason}};
    }
    // The watcher is parented to this object, so it dies with the inhibitor. The lambda captures
    // route and request by value, so the answer can be matched to the request when it arrives.
    auto *watcher = new QDBusPendingCallWatcher(connection.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, route, request](QDBusPendingCallWatcher *w) {
                w->deleteLater();
                answered(route, request, w->reply());
            });
}

void ScreenSaverInhibitor::answered(Route route, quint64 request, const QDBusMessage &reply)
{
    // For example, inhibit raises the request to 1 and release raises it to 2; the answer for 1
    // then arrives with current false and is given back.
    const bool current = m_wanted && request == m_request;
    Hold hold;
    // The screen saver's answer is a uint cookie and the portal's is a request object path; any
    // other reply shape counts as a failure.
    if (reply.type() == QDBusMessage::ReplyMessage && route == Route::ScreenSaver
        && reply.signature() == QLatin1String("u")) {
        hold = {route, reply.arguments().constFirst().toUInt(), QString()};
    } else if (reply.type() == QDBusMessage::ReplyMessage && route == Route::Portal
               && reply.signature() == QLatin1String("o")) {
        hold = {route, 0, qdbus_cast<QDBusObjectPath>(reply.arguments().constFirst()).path()};
    } else {
        // No such service, or it refused: the screen saver's place is taken
        // by the portal; after the portal there is nothing left to ask.
        if (current && route == Route::ScreenSaver)
            ask(Route::Portal, request);
        return;
    }
    if (current) {
        m_held = hold;
        return;
    }
    // Released (or asked again) before the answer came: give it back at once.
    giveBack(hold);
}

void ScreenSaverInhibitor::giveBack(const Hold &hold)
{
    QDBusConnection connection = bus();
    if (!connection.isConnected())
        return;
    if (hold.route == Route::ScreenSaver) {
        QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
        call << hold.cookie;
        // send() does not wait for a reply, so giving back, including from the destructor, never
        // blocks on the bus.
        connection.send(call);
    } else if (hold.route == Route::Portal) {
        connection.send(QDBusMessage::createMethodCall(QLatin1String(PortalService), hold.request,
                                                       QLatin1String(PortalRequestInterface),
                                                       QStringLiteral("Close")));
    }
}

void ScreenSaverInhibitor::release()
{
    if (!m_wanted)
        return;
    m_wanted = false;
    ++m_request; // an answer still under way is given back when it comes
    // The hold is copied and cleared before being given back, so a later release finds nothing
    // left to return.
    const Hold held = m_held;
    m_held = Hold();
    giveBack(held);
}

} // namespace lumetra
