// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QObject>
#include <QVariantMap>

class QWidget;

namespace lumetra {

class ShowDocument;
class ShowPlayer;

// A running show as a media player on the session bus (MPRIS 2), so that the
// desktop's media keys, its lock screen and remote-control apps drive it:
// PlayPause, Play, Pause, Next, Previous and Stop are the show's commands;
// PlaybackStatus follows the run state and Metadata names the slide on
// screen. The name is on the bus exactly while a show runs: the plain name,
// or, when another copy holds it, the plain name followed by
// ".instance<pid>", as media players running side by side do. Without a
// session bus nothing happens and nothing is shown.
class ShowMpris : public QObject {
    Q_OBJECT
public:
    static constexpr const char *Service = "org.mpris.MediaPlayer2.lumetra";
    static constexpr const char *Path = "/org/mpris/MediaPlayer2";

    ShowMpris(ShowPlayer &player, const ShowDocument &doc, QWidget &window, QObject *parent = nullptr);
    ~ShowMpris() override;

    bool isRegistered() const { return m_registered; }
    // The name this copy holds on the bus while registered.
    QString serviceName() const { return m_service; }
    // The name a copy takes when the plain one is held by another.
    static QString instanceServiceName(qint64 pid);

    // What the interfaces report and do.
    QString playbackStatus() const;
    QVariantMap metadata() const;
    // Next and Previous would show another slide: Next on the last slide of a
    // show that does not loop ends it, and a show of one slide has no other.
    bool canGoNext() const;
    bool canGoPrevious() const;
    ShowPlayer &player() { return m_player; }
    void raiseWindow();

private:
    void update();
    void registerOnBus();
    void unregisterFromBus();
    void propertiesChanged(const QString &interface, const QVariantMap &changed);

    ShowPlayer &m_player;
    const ShowDocument &m_doc;
    QWidget &m_window;
    QObject *m_exported = nullptr; // carries the two interfaces
    bool m_registered = false;
    QString m_service;
    QString m_sentStatus;
    QVariantMap m_sentMetadata;
    bool m_sentCanGoNext = false;
    bool m_sentCanGoPrevious = false;
};

} // namespace lumetra
