// SPDX-License-Identifier: GPL-3.0-or-later
// The screen-saver inhibition on a session bus of the test's own, with a
// stand-in screen-saver service and a stand-in desktop portal: held while a
// show runs, released on every way it ends, through the screen saver where it
// is on the bus and through the portal where it is not.
#include "sessionbus.h"
#include "document/showdocument.h"
#include "fakemididevice.h"
#include "imagefiles.h"
#include "platform/ui/screensaverinhibitor.h"
#include "show/ui/showwindow.h"
#include "testsupport.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace lumetra;
using Route = ScreenSaverInhibitor::Route;

namespace {

const QString SaverName = QStringLiteral("org.freedesktop.ScreenSaver");
const QString PortalName = QStringLiteral("org.freedesktop.portal.Desktop");

// The stand-in for the desktop's screen saver: hands out cookies and keeps
// the ones not given back.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QSet<uint> active;
    QStringList reasons;

public slots:
    uint Inhibit(const QString &application, const QString &reason)
    {
        Q_UNUSED(application);
        reasons << reason;
        const uint cookie = ++m_next;
        active.insert(cookie);
        return cookie;
    }
    void UnInhibit(uint cookie) { active.remove(cookie); }

private:
    uint m_next = 100;
};

class FakePortal;

// One request object of the portal, as it exports them: closing it ends the
// inhibition.
class FakePortalRequest : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")
public:
    FakePortalRequest(FakePortal &portal, const QString &path)
        : m_portal(portal)
        , m_path(path)
    {
    }
public slots:
    void Close();

private:
    FakePortal &m_portal;
    QString m_path;
};

// The stand-in for the desktop portal's Inhibit interface. Each inhibition is
// a request object at the path the portal documents
// (/org/freedesktop/portal/desktop/request/SENDER/TOKEN). With holdAnswers
// set, the answers wait until answerHeld().
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Inhibit")
public:
    explicit FakePortal(const QDBusConnection &bus)
        : m_bus(bus)
    {
    }
    QSet<QString> active; // request paths not closed
    QList<uint> flags;
    QStringList reasons;
    QStringList windows;
    bool holdAnswers = false;
    QList<QDBusMessage> held;

    void answerHeld()
    {
        for (const QDBusMessage &call : std::as_const(held))
            m_bus.send(call.createReply(QVariant::fromValue(QDBusObjectPath(open(call)))));
        held.clear();
    }
    void closed(const QString &path)
    {
        active.remove(path);
        m_bus.unregisterObject(path);
        delete m_requests.take(path);
    }
    int calls() const { return int(reasons.size()); }

public slots:
    QDBusObjectPath Inhibit(const QString &window, uint what, const QVariantMap &options,
                            const QDBusMessage &call)
    {
        windows << window;
        flags << what;
        reasons << options.value(QStringLiteral("reason")).toString();
        if (holdAnswers) {
            call.setDelayedReply(true);
            held << call;
            return {};
        }
        return QDBusObjectPath(open(call));
    }

private:
    QString open(const QDBusMessage &call)
    {
        QString sender = call.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/lumetra%2")
                                 .arg(sender)
                                 .arg(++m_next);
        auto *request = new FakePortalRequest(*this, path);
        m_requests.insert(path, request);
        m_bus.registerObject(path, request, QDBusConnection::ExportAllSlots);
        active.insert(path);
        return path;
    }

    QDBusConnection m_bus;
    QHash<QString, FakePortalRequest *> m_requests;
    int m_next = 0;
};

void FakePortalRequest::Close()
{
    // Deleted by the portal: nothing of this object may run afterwards.
    m_portal.closed(m_path);
}

} // namespace

class TestScreenSaver : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void inhibitAndRelease_data();
    void inhibitAndRelease();
    void releaseBeforeTheAnswer_data();
    void releaseBeforeTheAnswer();
    void neitherServiceOnTheBus();
    void heldWhileAShowRuns_data();
    void heldWhileAShowRuns();

private:
    // Puts the services on the bus, or takes them off.
    bool offer(bool saver, bool portal);
    void routes();
    bool activeCount(int n)
    {
        return QTest::qWaitFor([&] { return m_saver.active.size() + m_portal->active.size() == n; }, 5000);
    }

    QProcess m_bus;
    QTemporaryDir m_dir;
    QDBusConnection m_service{QString()};
    FakeScreenSaver m_saver;
    std::unique_ptr<FakePortal> m_portal;
};

void TestScreenSaver::initTestCase()
{
    bool missing = false;
    // The program's session bus is this one.
    const QString address = test::startPrivateSessionBus(m_bus, &missing);
    if (missing)
        QSKIP("dbus-daemon is not installed");
    QVERIFY(!address.isEmpty());
    m_service = QDBusConnection::connectToBus(address, QStringLiteral("desktop"));
    QVERIFY(m_service.isConnected());
    m_portal = std::make_unique<FakePortal>(m_service);
    QVERIFY(m_service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &m_saver,
                                     QDBusConnection::ExportAllSlots));
    QVERIFY(m_service.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), m_portal.get(),
                                     QDBusConnection::ExportAllSlots));
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    QVERIFY(test::writeJpeg(m_dir.filePath("a.jpg"), 40, 30));
}

void TestScreenSaver::cleanupTestCase()
{
    if (m_bus.state() != QProcess::NotRunning) {
        m_bus.terminate();
        m_bus.waitForFinished(5000);
    }
}

void TestScreenSaver::cleanup()
{
    m_portal->holdAnswers = false;
    m_portal->answerHeld();
    // Every test gives back what it held.
    QVERIFY(activeCount(0));
    m_saver.reasons.clear();
    m_portal->reasons.clear();
    m_portal->flags.clear();
    m_portal->windows.clear();
}

bool TestScreenSaver::offer(bool saver, bool portal)
{
    QDBusConnectionInterface *names = QDBusConnection::sessionBus().interface();
    for (const auto &[name, wanted] : {std::pair{SaverName, saver}, std::pair{PortalName, portal}}) {
        if (wanted)
            m_service.registerService(name);
        else
            m_service.unregisterService(name);
        // The program's own connection sees the bus as it now is.
        if (!QTest::qWaitFor([&] { return names->isServiceRegistered(name).value() == wanted; }, 5000))
            return false;
    }
    return true;
}

void TestScreenSaver::routes()
{
    QTest::addColumn<bool>("saver");
    QTest::addColumn<bool>("portal");
    QTest::addColumn<Route>("route");
    QTest::newRow("screen saver, no portal") << true << false << Route::ScreenSaver;
    // The screen saver goes first; the portal is not asked.
    QTest::newRow("screen saver and portal") << true << true << Route::ScreenSaver;
    QTest::newRow("portal only") << false << true << Route::Portal;
}

void TestScreenSaver::inhibitAndRelease_data()
{
    routes();
}

void TestScreenSaver::inhibitAndRelease()
{
    QFETCH(bool, saver);
    QFETCH(bool, portal);
    QFETCH(Route, route);
    QVERIFY(offer(saver, portal));
    ScreenSaverInhibitor inhibitor;
    inhibitor.inhibit(QStringLiteral("Playing a slide show"));
    QVERIFY(activeCount(1));
    QTRY_VERIFY(inhibitor.isHeld());
    QCOMPARE(inhibitor.route(), route);
    if (route == Route::ScreenSaver) {
        QCOMPARE(m_saver.reasons, QStringList{"Playing a slide show"});
        QCOMPARE(m_portal->calls(), 0);
    } else {
        QCOMPARE(m_portal->reasons, QStringList{"Playing a slide show"});
        QCOMPARE(m_portal->flags, QList<uint>{8}); // idle
        QCOMPARE(m_portal->windows, QStringList{QString()});
        // The handle names the caller, as the portal documents.
        QString sender = QDBusConnection::sessionBus().baseService().mid(1);
        sender.replace('.', '_');
        QVERIFY(m_portal->active.values().first().startsWith(
            "/org/freedesktop/portal/desktop/request/" + sender + "/"));
    }
    // A second request while held asks for nothing more.
    inhibitor.inhibit(QStringLiteral("again"));
    QTest::qWait(50);
    QCOMPARE(m_saver.active.size() + m_portal->active.size(), 1);
    QCOMPARE(m_saver.reasons.size() + m_portal->calls(), 1);
    inhibitor.release();
    QVERIFY(activeCount(0));
    QVERIFY(!inhibitor.isHeld());
    QCOMPARE(inhibitor.route(), Route::None);
    // And again: a released inhibitor can hold once more.
    inhibitor.inhibit(QStringLiteral("once more"));
    QVERIFY(activeCount(1));
    QTRY_COMPARE(inhibitor.route(), route);
}

void TestScreenSaver::releaseBeforeTheAnswer_data()
{
    routes();
}

void TestScreenSaver::releaseBeforeTheAnswer()
{
    QFETCH(bool, saver);
    QFETCH(bool, portal);
    QFETCH(Route, route);
    QVERIFY(offer(saver, portal));
    m_portal->holdAnswers = true;
    ScreenSaverInhibitor inhibitor;
    inhibitor.inhibit(QStringLiteral("quick"));
    if (route == Route::Portal) {
        // The portal was asked (after the screen saver was found missing) and
        // has not answered yet.
        QTRY_COMPARE(m_portal->held.size(), 1);
        inhibitor.release();
        m_portal->answerHeld();
        QCOMPARE(m_portal->active.size(), 1);
    } else {
        inhibitor.release(); // before the cookie came back
        QVERIFY(QTest::qWaitFor([&] { return m_saver.reasons.contains(QStringLiteral("quick")); }, 5000));
    }
    // The late cookie or request is given back as soon as it arrives.
    QVERIFY(activeCount(0));
    QVERIFY(!inhibitor.isHeld());
    QVERIFY(!inhibitor.isWanted());
}

void TestScreenSaver::neitherServiceOnTheBus()
{
    QVERIFY(offer(false, false));
    {
        ScreenSaverInhibitor inhibitor;
        inhibitor.inhibit(QStringLiteral("nobody"));
        QTest::qWait(200);
        QVERIFY(inhibitor.isWanted());
        QVERIFY(!inhibitor.isHeld());
        inhibitor.release();
        QVERIFY(!inhibitor.isWanted());
    }
    // A portal that comes later is asked by the next inhibition.
    QVERIFY(offer(false, true));
    ScreenSaverInhibitor inhibitor;
    inhibitor.inhibit(QStringLiteral("later"));
    QVERIFY(activeCount(1));
    QTRY_COMPARE(inhibitor.route(), Route::Portal);
    QCOMPARE(m_portal->reasons, QStringList{"later"});
}

void TestScreenSaver::heldWhileAShowRuns_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("saver");
    QTest::addColumn<bool>("portal");
    const QList<std::pair<const char *, const char *>> endings{
        {"escape", "escape"}, {"stop show", "stop"}, {"close box", "close"},
        {"end of a non-looping show", "end"}, {"next past the end", "next"}};
    for (const auto &[name, ending] : endings) {
        QTest::addRow("%s, screen saver", name) << ending << true << true;
        QTest::addRow("%s, portal", name) << ending << false << true;
        QTest::addRow("%s, neither", name) << ending << false << false;
    }
}

void TestScreenSaver::heldWhileAShowRuns()
{
    QFETCH(QString, ending);
    QFETCH(bool, saver);
    QFETCH(bool, portal);
    QVERIFY(offer(saver, portal));
    test::ScriptedPrompter prompter;
    ShowDocument doc;
    doc.setLoop(false);
    doc.slideFiles.append(m_dir.filePath("a.jpg"));
    doc.slideCaptions.append(QStringLiteral(" "));
    QTimer timer;
    timer.setInterval(60 * 60 * 1000);
    test::FakeMidiDevice device;
    QAction captions;
    captions.setCheckable(true);
    TfmShow show(doc, prompter, timer, device, captions);

    // While the show runs it is a media player on the bus too; the name
    // goes with the inhibition, however the show ends.
    const QString mpris = QStringLiteral("org.mpris.MediaPlayer2.lumetra");
    auto named = [&] { return QDBusConnection::sessionBus().interface()->isServiceRegistered(mpris).value(); };
    QVERIFY(!named());
    QVERIFY(show.btBeginClick());
    QTRY_VERIFY(named());
    if (saver || portal) {
        QVERIFY(activeCount(1));
        QTRY_VERIFY(show.screenSaver().isHeld());
        QCOMPARE(show.screenSaver().route(), saver ? Route::ScreenSaver : Route::Portal);
    } else {
        QVERIFY(show.screenSaver().isWanted());
    }
    if (ending == QLatin1String("escape")) {
        QTest::keyClick(&show, Qt::Key_Escape);
    } else if (ending == QLatin1String("stop")) {
        show.StopShow1->trigger();
    } else if (ending == QLatin1String("close")) {
        show.close();
    } else if (ending == QLatin1String("end")) {
        timer.setInterval(10);
        timer.start();
    } else {
        QTest::keyClick(&show, Qt::Key_N);
    }
    QTRY_VERIFY(!show.isVisible());
    QVERIFY(activeCount(0));
    QTRY_VERIFY(!named());
    QVERIFY(!show.screenSaver().isWanted());
    QVERIFY(prompter.boxes.isEmpty());
}

QTEST_MAIN(TestScreenSaver)
#include "tst_screensaver.moc"
