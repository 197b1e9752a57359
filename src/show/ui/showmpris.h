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
// screen. The name is on the bus exactly while a show runs. Without a
// session bus nothing happens and nothing is shown.
class ShowMpris : public QObject {
    Q_OBJECT
public:
    static constexpr const char *Service = "org.mpris.MediaPlayer2.lumetra";
    static constexpr const char *Path = "/org/mpris/MediaPlayer2";

    ShowMpris(ShowPlayer &player, const ShowDocument &doc, QWidget &window, QObject *parent = nullptr);
    ~ShowMpris() override;

    bool isRegistered() const { return m_registered; }

    // What the interfaces report and do.
    QString playbackStatus() const;
    QVariantMap metadata() const;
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
    QString m_sentStatus;
    QVariantMap m_sentMetadata;
};

} // namespace lumetra
