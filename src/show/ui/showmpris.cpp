// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/ui/showmpris.h"

#include "document/showdocument.h"
#include "show/showmedia.h"
#include "show/showplayer.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QWidget>

#include <utility>

namespace lumetra {

namespace {

const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// org.mpris.MediaPlayer2: who the player is.
class MprisRoot : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QStringList SupportedUriSchemes READ none)
    Q_PROPERTY(QStringList SupportedMimeTypes READ none)
public:
    // Adaptors are children of the exported object, so the bus shows their properties and slots on
    // it; the ShowMpris they hold outlives them, as the exported object is its child.
    MprisRoot(QObject *exported, ShowMpris &mpris)
        : QDBusAbstractAdaptor(exported)
        , m_mpris(mpris)
    {
    }
    // CanQuit reports false, so controllers offer no quit, and the Quit slot below takes no
    // action.
    bool canQuit() const { return false; }
    // CanRaise matches Raise, which brings the show window forward and gives it focus.
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Lumetra"); }
    // Read by both SupportedUriSchemes and SupportedMimeTypes, so controllers are offered nothing
    // to open.
    QStringList none() const { return {}; }

public slots:
    void Raise() { m_mpris.raiseWindow(); }
    void Quit() {}

private:
    ShowMpris &m_mpris;
};

// org.mpris.MediaPlayer2.Player: the show's commands and state.
class MprisPlayer : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Rate READ one)
    Q_PROPERTY(double MinimumRate READ one)
    Q_PROPERTY(double MaximumRate READ one)
    Q_PROPERTY(double Volume READ one)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ yes)
    Q_PROPERTY(bool CanPause READ yes)
    Q_PROPERTY(bool CanControl READ yes)
    Q_PROPERTY(bool CanSeek READ no)
public:
    // Commands go straight to the ShowPlayer through ShowMpris::player(); property values are
    // computed each time a client reads them, while change notices come from ShowMpris::update.
    MprisPlayer(QObject *exported, ShowMpris &mpris)
        : QDBusAbstractAdaptor(exported)
        , m_mpris(mpris)
    {
    }
    QString playbackStatus() const { return m_mpris.playbackStatus(); }
    QVariantMap metadata() const { return m_mpris.metadata(); }
    // Rate, its minimum and maximum, and Volume all read 1.0, so a controller finds nothing to
    // change.
    double one() const { return 1.0; }
    // Position stays 0, which with CanSeek false gives controllers no progress within a slide.
    qlonglong position() const { return 0; }
    bool canGoNext() const { return m_mpris.canGoNext(); }
    bool canGoPrevious() const { return m_mpris.canGoPrevious(); }
    bool yes() const { return true; }
    bool no() const { return false; }

public slots:
    // Whether these act is reported beforehand through CanGoNext and CanGoPrevious.
    void Next() { m_mpris.player().next(); }
    void Previous() { m_mpris.player().back(); }
    // MPRIS Pause maps to halt(), Stop to close(), the same player call the window's close event
    // makes.
    void Pause() { m_mpris.player().halt(); }
    void PlayPause() { m_mpris.player().playPause(); }
    void Stop() { m_mpris.player().close(); }
    void Play() { m_mpris.player().play(); }
    // Seek, SetPosition and OpenUri accept calls and do nothing, in line with CanSeek false and
    // the empty scheme and type lists.
    void Seek(qlonglong) {}
    void SetPosition(const QDBusObjectPath &, qlonglong) {}
    void OpenUri(const QString &) {}

private:
    ShowMpris &m_mpris;
};

} // namespace

// Each player change runs update(), so the bus name appears only after the first change while the
// show is shown.
ShowMpris::ShowMpris(ShowPlayer &player, const ShowDocument &doc, QWidget &window, QObject *parent)
    : QObject(parent)
    , m_player(player)
    , m_doc(doc)
    , m_window(window)
{
    connect(&m_player, &ShowPlayer::changed, this, &ShowMpris::update);
}

ShowMpris::~ShowMpris()
{
    // Repeated or unregistered calls do nothing, so a window destroyed mid-show leaves no player
    // on the bus.
    unregisterFromBus();
}

QString ShowMpris::playbackStatus() const
{
    return lumetra::playbackStatus(m_player.isShown(), m_player.timerOn());
}

QVariantMap ShowMpris::metadata() const
{
    // A slide whose media gives no track id is reported with the spec's NoTrack path alone,
    // without title or art.
    const SlideMedia m = slideMedia(m_doc, m_player.currentSlide());
    if (m.trackId.isEmpty())
        return {{QStringLiteral("mpris:trackid"),
                 QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack")))}};
    return {{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(m.trackId))},
            {QStringLiteral("xesam:title"), m.title},
            {QStringLiteral("mpris:artUrl"), m.artUrl}};
}

bool ShowMpris::canGoNext() const
{
    // A negative upcomingSlide() means none, and a show of one slide answers false whatever the
    // player reports.
    return m_player.isShown() && m_doc.slideFiles.count() > 1 && m_player.upcomingSlide() >= 0;
}

bool ShowMpris::canGoPrevious() const
{
    // Back wraps from the first slide to the last, looping or not.
    return m_player.isShown() && m_doc.slideFiles.count() > 1 && m_player.previousSlide() >= 0;
}

QString ShowMpris::instanceServiceName(qint64 pid)
{
    // For pid 4242 this gives the plain name followed by ".instance4242".
    return QLatin1String(Service) + QStringLiteral(".instance") + QString::number(pid);
}

void ShowMpris::raiseWindow()
{
    m_window.raise();
    m_window.activateWindow();
}

void ShowMpris::update()
{
    // A hidden show gives up its name at once, so controllers drop the player when the show ends.
    if (!m_player.isShown()) {
        unregisterFromBus();
        return;
    }
    if (!m_registered) {
        // Registration records the current values as already sent, so the first later change
        // compares against them rather than sending everything.
        registerOnBus();
        return;
    }
    // Only values that differ from the last sent go into the signal; moving from slide 2 to 3
    // while playing sends Metadata but leaves PlaybackStatus out.
    QVariantMap changed;
    const QString status = playbackStatus();
    if (status != m_sentStatus)
        changed.insert(QStringLiteral("PlaybackStatus"), m_sentStatus = status);
    const QVariantMap meta = metadata();
    if (meta != m_sentMetadata)
        changed.insert(QStringLiteral("Metadata"), m_sentMetadata = meta);
    if (const bool next = canGoNext(); next != m_sentCanGoNext)
        changed.insert(QStringLiteral("CanGoNext"), m_sentCanGoNext = next);
    if (const bool previous = canGoPrevious(); previous != m_sentCanGoPrevious)
        changed.insert(QStringLiteral("CanGoPrevious"), m_sentCanGoPrevious = previous);
    // Player changes with no visible difference send nothing.
    if (!changed.isEmpty())
        propertiesChanged(PlayerInterface, changed);
}

void ShowMpris::registerOnBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return; // no session bus: the show runs as it would anyway
    // Made once and reused on later registrations; as a child of this object it is destroyed with
    // it.
    if (!m_exported) {
        m_exported = new QObject(this);
        new MprisRoot(m_exported, *this);
        new MprisPlayer(m_exported, *this);
    }
    // If the path is taken, m_registered stays false and the next player change tries again.
    if (!bus.registerObject(QLatin1String(Path), m_exported, QDBusConnection::ExportAdaptors))
        return;
    // Another copy may hold the plain name: this one is then told apart by
    // its process id, which media controls list as a player of its own.
    const QStringList names{QLatin1String(Service),
                            instanceServiceName(QCoreApplication::applicationPid())};
    // The plain name is tried first, then the pid name; the first one granted is kept.
    m_service.clear();
    for (const QString &name : names) {
        if (bus.registerService(name)) {
            m_service = name;
            break;
        }
    }
    // Neither name was granted: the object is withdrawn so no nameless object stays on the path,
    // and the next change retries.
    if (m_service.isEmpty()) {
        bus.unregisterObject(QLatin1String(Path));
        return;
    }
    m_registered = true;
    // Baseline for update()'s comparisons.
    m_sentStatus = playbackStatus();
    m_sentMetadata = metadata();
    m_sentCanGoNext = canGoNext();
    m_sentCanGoPrevious = canGoPrevious();
}

void ShowMpris::unregisterFromBus()
{
    if (!m_registered)
        return;
    m_registered = false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // std::exchange hands the held name to the bus and leaves m_service empty, so serviceName() is
    // empty once off the bus.
    bus.unregisterService(std::exchange(m_service, QString()));
    bus.unregisterObject(QLatin1String(Path));
}

void ShowMpris::propertiesChanged(const QString &interface, const QVariantMap &changed)
{
    // Arguments follow the Properties interface: the interface name, the changed values, and an
    // empty list of invalidated properties.
    QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(Path),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << interface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

} // namespace lumetra

#include "showmpris.moc"
