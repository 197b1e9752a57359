#pragma once
#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace lumetra {

// Keeps the desktop from blanking the screen or starting its screen saver.
// It asks the freedesktop screen-saver service on the session bus first; where
// that service is not there or refuses (GNOME's Wayland session, a sandboxed
// install), it asks the desktop portal's Inhibit interface to inhibit idling.
// Without a session bus, or with neither service on it, nothing happens and
// nothing is shown. The calls never wait for an answer: the cookie or the
// portal's request arrives later, and a release that comes first gives it
// back as soon as it arrives.
class ScreenSaverInhibitor : public QObject {
    Q_OBJECT
public:
    static constexpr const char *Service = "org.freedesktop.ScreenSaver";
    static constexpr const char *Path = "/org/freedesktop/ScreenSaver";
    static constexpr const char *Interface = "org.freedesktop.ScreenSaver";
    static constexpr const char *PortalService = "org.freedesktop.portal.Desktop";
    static constexpr const char *PortalPath = "/org/freedesktop/portal/desktop";
    static constexpr const char *PortalInterface = "org.freedesktop.portal.Inhibit";
    // The portal's answer is a request object; closing it ends the inhibition.
    static constexpr const char *PortalRequestInterface = "org.freedesktop.portal.Request";
    static constexpr uint PortalIdleFlag = 8;

    // The service that holds the inhibition.
    enum class Route { None, ScreenSaver, Portal };
    Q_ENUM(Route)

    explicit ScreenSaverInhibitor(QObject *parent = nullptr);
    ~ScreenSaverInhibitor() override; // releases what it holds

    void inhibit(const QString &reason);
    void release();
    // An inhibition was asked for and not released.
    bool isWanted() const { return m_wanted; }
    // A service answered the current inhibition (with a cookie or a request).
    bool isHeld() const { return m_held.route != Route::None; }
    Route route() const { return m_held.route; }

private:
    // What a service handed out: the screen saver's cookie or the portal's
    // request object.
    struct Hold {
        Route route = Route::None;
        uint cookie = 0;
        QString request;
    };

    QDBusConnection bus() const;
    void ask(Route route, quint64 request);
    void answered(Route route, quint64 request, const QDBusMessage &reply);
    void giveBack(const Hold &hold);

    bool m_wanted = false;
    QString m_reason;
    Hold m_held;
    quint64 m_request = 0; // the inhibition whose answers count
};

} // namespace lumetra
