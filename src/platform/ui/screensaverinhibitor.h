#pragma once
#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace lumetra {

// Keeps the desktop from blanking the screen or starting its screen saver,
// through the freedesktop screen-saver interface on the session bus. Without
// a session bus, or with no such service on it, nothing happens and nothing
// is shown. The calls never wait for an answer: the cookie arrives later, and
// a release that comes first gives it back as soon as it arrives.
class ScreenSaverInhibitor : public QObject {
    Q_OBJECT
public:
    static constexpr const char *Service = "org.freedesktop.ScreenSaver";
    static constexpr const char *Path = "/org/freedesktop/ScreenSaver";
    static constexpr const char *Interface = "org.freedesktop.ScreenSaver";

    explicit ScreenSaverInhibitor(QObject *parent = nullptr);
    ~ScreenSaverInhibitor() override; // releases what it holds

    void inhibit(const QString &reason);
    void release();
    // An inhibition was asked for and not released.
    bool isWanted() const { return m_wanted; }
    // The service answered the current inhibition with a cookie.
    bool isHeld() const { return m_hasCookie; }

private:
    QDBusConnection bus() const;
    void gotCookie(quint64 request, uint cookie);
    void unInhibit(uint cookie);

    bool m_wanted = false;
    uint m_cookie = 0;
    bool m_hasCookie = false;
    quint64 m_request = 0; // the Inhibit call whose answer counts
};

} // namespace lumetra
