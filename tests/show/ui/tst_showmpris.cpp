// SPDX-License-Identifier: GPL-3.0-or-later
// The running show as a media player on a session bus of the test's own:
// the name is there exactly while a show runs, the commands drive the show,
// and the properties follow it.
#include "sessionbus.h"
#include "document/showdocument.h"
#include "fakemididevice.h"
#include "imagefiles.h"
#include "show/showmedia.h"
#include "show/ui/showmpris.h"
#include "show/ui/showwindow.h"
#include "showrig.h"
#include "testsupport.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

using namespace lumetra;

namespace {

// Listens to the show's PropertiesChanged signals as a desktop would.
class Listener : public QObject {
    Q_OBJECT
public:
    // Property maps from the Player interface, in the order the signals arrived.
    QList<QVariantMap> changes;
public slots:
    // Signals for other interfaces are ignored, and so is the list of invalidated properties.
    void changed(const QString &interface, const QVariantMap &props, const QStringList &)
    {
        if (interface == QLatin1String("org.mpris.MediaPlayer2.Player"))
            changes << props;
    }
};

using Rig = test::ShowRig;

} // namespace

class TestShowMpris : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void slideMediaTexts_data();
    void slideMediaTexts();
    void commandsDriveTheShow();
    void propertiesFollowTheShow();
    void busName_data();
    void busName();
    void canGoNextAndPrevious_data();
    void canGoNextAndPrevious();
    void canGoNextChangeIsSignalled();

private:
    // Opens the named connection that initTestCase makes to the private bus. It stands in for the
    // desktop and is separate from the default session connection.
    QDBusConnection client() const { return QDBusConnection(QStringLiteral("desktop")); }
    // True while the name in m_service has an owner on the bus.
    bool onBus() const
    {
        return client().interface()->isServiceRegistered(m_service).value();
    }
    // Reads one Player property with a Properties.Get call and unwraps the D-Bus variant. It
    // returns an invalid QVariant on an error reply or when no answer comes within 5 s.
    QVariant property(const QString &name) const
    {
        QDBusMessage call = QDBusMessage::createMethodCall(m_service, QLatin1String(ShowMpris::Path),
                                                           QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        call << QStringLiteral("org.mpris.MediaPlayer2.Player") << name;
        // The show answers from the event loop this test runs.
        QDBusPendingCall pending = client().asyncCall(call);
        if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 5000))
            return {};
        const QDBusMessage reply = pending.reply();
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {};
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }
    // Calls a Player method. It is true only when the reply arrives within 5 s and is not an
    // error.
    bool call(const QString &method)
    {
        QDBusMessage m = QDBusMessage::createMethodCall(m_service, QLatin1String(ShowMpris::Path),
                                                        QStringLiteral("org.mpris.MediaPlayer2.Player"), method);
        QDBusPendingCall pending = client().asyncCall(m);
        return QTest::qWaitFor([&] { return pending.isFinished(); }, 5000) && !pending.isError();
    }
    QString file(const QString &name) const { return m_dir.filePath(name); }

    // The private dbus-daemon process, stopped in cleanupTestCase.
    QProcess m_bus;
    QTemporaryDir m_dir;
    // The name the show is asked for on the bus.
    QString m_service = QLatin1String(ShowMpris::Service);
};

void TestShowMpris::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The configuration folder is set before any window is built in this process.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    QVERIFY(test::writeJpeg(file("a.jpg"), 64, 48, Qt::red));
    QVERIFY(test::writeJpeg(file("b.jpg"), 64, 48, Qt::green));
    QVERIFY(test::writeJpeg(file("c.jpg"), 64, 48, Qt::blue));
    // Skips the whole test case when no dbus-daemon can be started, instead of failing.
    bool missing = false;
    const QString address = test::startPrivateSessionBus(m_bus, &missing);
    if (missing)
        QSKIP("dbus-daemon is not installed");
    QVERIFY(!address.isEmpty());
    QVERIFY(QDBusConnection::connectToBus(address, QStringLiteral("desktop")).isConnected());
    // Both the desktop's named connection and the default session connection must be up before any
    // test runs.
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void TestShowMpris::cleanupTestCase()
{
    // The desktop connection is dropped before the daemon it talks to is stopped.
    QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
    if (m_bus.state() != QProcess::NotRunning) {
        m_bus.terminate();
        m_bus.waitForFinished(5000);
    }
}

// The title is the trimmed caption. A caption of only whitespace or control characters falls back
// to the slide's file name without its folder.
void TestShowMpris::slideMediaTexts_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::newRow("caption, trimmed") << "  Dune at dusk " << "Dune at dusk";
    QTest::newRow("no caption: the file name") << " " << "b c.jpg";
    QTest::newRow("control characters only") << "\t\n" << "b c.jpg";
}

void TestShowMpris::slideMediaTexts()
{
    QFETCH(QString, caption);
    ShowDocument doc;
    doc.slideFiles.append(QStringLiteral("/p/a.jpg"));
    doc.slideCaptions.append(QStringLiteral(" "));
    doc.slideFiles.append(QStringLiteral("/p/x y/b c.jpg"));
    doc.slideCaptions.append(caption);
    const SlideMedia m = slideMedia(doc, 1);
    QTEST(m.title, "title");
    // The art URL is a file URL with the spaces percent-encoded, and it converts back to the exact
    // slide path.
    QCOMPARE(m.artUrl, QStringLiteral("file:///p/x%20y/b%20c.jpg"));
    QCOMPARE(QUrl(m.artUrl).toLocalFile(), doc.slideFiles.at(1));
    // Each slide gets its own track id.
    QVERIFY(m.trackId != slideMedia(doc, 0).trackId);
    // An index past the last slide gives a default-constructed SlideMedia.
    QCOMPARE(slideMedia(doc, 2), SlideMedia());
    QCOMPARE(playbackStatus(false, true), QStringLiteral("Stopped"));
}

void TestShowMpris::commandsDriveTheShow()
{
    Rig r;
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"}) {
        r.doc.slideFiles.append(file(QLatin1String(name)));
        r.doc.slideCaptions.append(QStringLiteral(" "));
    }
    QVERIFY(!onBus());
    // The bus name is taken only once the show begins, not when the show window exists.
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.show.findChild<ShowMpris *>()->isRegistered());
    QVERIFY(onBus());
    QVERIFY(call(QStringLiteral("Next")));
    QCOMPARE(r.show.player().currentSlide(), 1);
    QVERIFY(call(QStringLiteral("Previous")));
    QCOMPARE(r.show.player().currentSlide(), 0);
    QVERIFY(call(QStringLiteral("Pause")));
    // Pausing stops the rig's slide timer.
    QVERIFY(!r.timer.isActive());
    QVERIFY(call(QStringLiteral("Pause"))); // already paused: stays
    QVERIFY(!r.timer.isActive());
    QCOMPARE(r.show.player().currentSlide(), 0);
    QVERIFY(call(QStringLiteral("Play")));
    QVERIFY(r.timer.isActive());
    QCOMPARE(r.show.player().currentSlide(), 1); // Resume steps at once
    QVERIFY(call(QStringLiteral("Play"))); // already playing: nothing moves
    QCOMPARE(r.show.player().currentSlide(), 1);
    QVERIFY(call(QStringLiteral("PlayPause")));
    QVERIFY(!r.timer.isActive());
    // Pausing through PlayPause also updates the show's first status panel.
    QCOMPARE(r.show.sbPanel[0]->text(), QStringLiteral("Paused"));
    QVERIFY(call(QStringLiteral("PlayPause")));
    QVERIFY(r.timer.isActive());
    // Stop ends the show, and the name goes with it.
    QVERIFY(call(QStringLiteral("Stop")));
    QVERIFY(!r.show.isVisible());
    QVERIFY(r.mainWindow.isVisible());
    // The name is released after the show closes, which can lag, so the check retries for up to 5
    // s.
    QTRY_VERIFY_WITH_TIMEOUT(!onBus(), 5000);
}

void TestShowMpris::propertiesFollowTheShow()
{
    Rig r;
    r.doc.slideFiles.append(file("a.jpg"));
    r.doc.slideCaptions.append(QStringLiteral(" Red square "));
    r.doc.slideFiles.append(file("b.jpg"));
    r.doc.slideCaptions.append(QStringLiteral(" "));
    Listener listener;
    // The listener is connected before Begin, so signals sent at the start of the show are caught
    // too.
    QVERIFY(client().connect(QString(), QLatin1String(ShowMpris::Path), QStringLiteral("org.freedesktop.DBus.Properties"),
                             QStringLiteral("PropertiesChanged"), &listener,
                             SLOT(changed(QString, QVariantMap, QStringList))));
    QVERIFY(r.show.btBeginClick());
    QCOMPARE(property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    // Metadata arrives as a D-Bus argument, so it needs qdbus_cast to become a map.
    QVariantMap meta = qdbus_cast<QVariantMap>(property(QStringLiteral("Metadata")));
    QCOMPARE(meta.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Red square"));
    QCOMPARE(meta.value(QStringLiteral("mpris:artUrl")).toString(), QUrl::fromLocalFile(file("a.jpg")).toString());
    QVERIFY(!meta.value(QStringLiteral("mpris:trackid")).isNull());

    r.show.Next1Click();
    meta = qdbus_cast<QVariantMap>(property(QStringLiteral("Metadata")));
    // The second slide's caption is blank, so its title falls back to the file name.
    QCOMPARE(meta.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("b.jpg"));
    QCOMPARE(meta.value(QStringLiteral("mpris:artUrl")).toString(), QUrl::fromLocalFile(file("b.jpg")).toString());
    r.show.Pause1Click();
    QCOMPARE(property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Paused"));
    // The desktop was told of each change.
    QTRY_VERIFY_WITH_TIMEOUT(listener.changes.size() >= 2, 5000);
    QCOMPARE(listener.changes.last().value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Paused"));
    bool toldTitle = false;
    // The new title may come in any of the signals, so all of them are searched.
    for (const QVariantMap &c : listener.changes) {
        const QVariantMap m = qdbus_cast<QVariantMap>(c.value(QStringLiteral("Metadata")));
        toldTitle = toldTitle || m.value(QStringLiteral("xesam:title")).toString() == QLatin1String("b.jpg");
    }
    QVERIFY(toldTitle);
    QCOMPARE(property(QStringLiteral("CanGoNext")).toBool(), true);
    r.show.close();
}

void TestShowMpris::busName_data()
{
    QTest::addColumn<bool>("taken");
    QTest::newRow("the plain name") << false;
    // Another copy of the program holds the plain name (here: the desktop's
    // connection): this one is on the bus all the same, by its process id.
    QTest::newRow("another copy holds it") << true;
}

// The instance name is the plain name plus ".instance" plus the process id; for example, pid 4242
// gives the plain name followed by ".instance4242".
void TestShowMpris::busName()
{
    QFETCH(bool, taken);
    const QString plain = QLatin1String(ShowMpris::Service);
    const QString instance = plain + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid());
    QCOMPARE(ShowMpris::instanceServiceName(QCoreApplication::applicationPid()), instance);
    if (taken)
        QVERIFY(client().registerService(plain));
    // onBus, property and call all address m_service, so it is switched to the name the show
    // should end up with.
    m_service = taken ? instance : plain;
    Rig r;
    for (const char *name : {"a.jpg", "b.jpg"}) {
        r.doc.slideFiles.append(file(QLatin1String(name)));
        r.doc.slideCaptions.append(QStringLiteral(" "));
    }
    QVERIFY(!onBus());
    QVERIFY(r.show.btBeginClick());
    auto *mpris = r.show.findChild<ShowMpris *>();
    QVERIFY(mpris->isRegistered());
    QCOMPARE(mpris->serviceName(), m_service);
    QVERIFY(onBus());
    // The desktop drives the show by that name.
    QVERIFY(call(QStringLiteral("Next")));
    QCOMPARE(r.show.player().currentSlide(), 1);
    QCOMPARE(property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    r.show.close();
    QTRY_VERIFY_WITH_TIMEOUT(!onBus(), 5000);
    if (taken) {
        QVERIFY(client().interface()->isServiceRegistered(plain).value());
        // Releases the plain name so later tests start with it free.
        QVERIFY(client().unregisterService(plain));
    }
    // Restored because the test object lives on across test functions.
    m_service = plain;
}

void TestShowMpris::canGoNextAndPrevious_data()
{
    QTest::addColumn<bool>("loop");
    QTest::addColumn<int>("slides");
    QTest::addColumn<int>("nexts"); // Next presses after Begin Show
    QTest::addColumn<bool>("canGoNext");
    QTest::addColumn<bool>("canGoPrevious");
    // With three slides, CanGoPrevious stays true even on the first slide. With one slide, both
    // properties are false whether or not the show loops.
    QTest::newRow("first slide") << false << 3 << 0 << true << true; // Back wraps to the last
    QTest::newRow("middle slide") << false << 3 << 1 << true << true;
    QTest::newRow("last slide, not looping: Next ends the show") << false << 3 << 2 << false << true;
    QTest::newRow("last slide, looping") << true << 3 << 2 << true << true;
    QTest::newRow("one slide, looping: no other slide") << true << 1 << 0 << false << false;
    QTest::newRow("one slide, not looping") << false << 1 << 0 << false << false;
}

void TestShowMpris::canGoNextAndPrevious()
{
    QFETCH(bool, loop);
    QFETCH(int, slides);
    QFETCH(int, nexts);
    Rig r;
    for (int i = 0; i < slides; ++i) {
        r.doc.slideFiles.append(file(QLatin1String(i % 2 ? "b.jpg" : "a.jpg")));
        r.doc.slideCaptions.append(QStringLiteral(" "));
    }
    r.doc.setLoop(loop);
    QVERIFY(r.show.btBeginClick());
    for (int i = 0; i < nexts; ++i)
        r.show.Next1Click();
    // Each Next moved exactly one slide and none of them ended the show.
    QCOMPARE(r.show.player().currentSlide(), nexts);
    QTEST(property(QStringLiteral("CanGoNext")).toBool(), "canGoNext");
    QTEST(property(QStringLiteral("CanGoPrevious")).toBool(), "canGoPrevious");
    // A failed Get yields an invalid QVariant whose toBool is false, which would pass the rows
    // expecting false, so a valid reply is required too.
    QVERIFY(property(QStringLiteral("CanGoNext")).isValid());
    r.show.close();
}

// The desktop hears of the change: its Next button greys out on the last
// slide of a show that does not loop, and comes back after Previous.
void TestShowMpris::canGoNextChangeIsSignalled()
{
    Rig r;
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"}) {
        r.doc.slideFiles.append(file(QLatin1String(name)));
        r.doc.slideCaptions.append(QStringLiteral(" "));
    }
    r.doc.setLoop(false);
    Listener listener;
    QVERIFY(client().connect(QString(), QLatin1String(ShowMpris::Path), QStringLiteral("org.freedesktop.DBus.Properties"),
                             QStringLiteral("PropertiesChanged"), &listener,
                             SLOT(changed(QString, QVariantMap, QStringList))));
    QVERIFY(r.show.btBeginClick());
    QCOMPARE(property(QStringLiteral("CanGoNext")).toBool(), true);
    r.show.Next1Click();
    r.show.Next1Click();
    // Searches newest first for a change that carries CanGoNext. It returns an invalid QVariant
    // when there is none, which never equals false or true.
    const auto lastCanGoNext = [&listener]() -> QVariant {
        for (qsizetype i = listener.changes.size() - 1; i >= 0; --i)
            if (listener.changes.at(i).contains(QStringLiteral("CanGoNext")))
                return listener.changes.at(i).value(QStringLiteral("CanGoNext"));
        return {};
    };
    // After two Nexts on three slides without looping, the show is on its last slide, so CanGoNext
    // must be signalled false.
    QTRY_COMPARE_WITH_TIMEOUT(lastCanGoNext(), QVariant(false), 5000);
    QCOMPARE(property(QStringLiteral("CanGoNext")).toBool(), false);
    r.show.Back1Click();
    QTRY_COMPARE_WITH_TIMEOUT(lastCanGoNext(), QVariant(true), 5000);
    QCOMPARE(property(QStringLiteral("CanGoNext")).toBool(), true);
    r.show.close();
    // Undoes the match added above; it returns false if that match was not registered.
    QVERIFY(client().disconnect(QString(), QLatin1String(ShowMpris::Path), QStringLiteral("org.freedesktop.DBus.Properties"),
                                QStringLiteral("PropertiesChanged"), &listener,
                                SLOT(changed(QString, QVariantMap, QStringList))));
}

QTEST_MAIN(TestShowMpris)
#include "tst_showmpris.moc"
