// The screen-saver inhibition on a session bus of the test's own, with a
// stand-in screen-saver service: held while a show runs, released on every
// way it ends.
#include "document/showdocument.h"
#include "fakemididevice.h"
#include "imagefiles.h"
#include "platform/ui/screensaverinhibitor.h"
#include "show/ui/showwindow.h"
#include "testsupport.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace lumetra;

namespace {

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

} // namespace

class TestScreenSaver : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void inhibitAndRelease();
    void releaseBeforeTheAnswer();
    void heldWhileAShowRuns_data();
    void heldWhileAShowRuns();

private:
    QProcess m_bus;
    QTemporaryDir m_dir;
    FakeScreenSaver m_saver;
    bool activeCount(int n) { return QTest::qWaitFor([&] { return m_saver.active.size() == n; }, 5000); }
};

void TestScreenSaver::initTestCase()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        QSKIP("dbus-daemon is not installed");
    m_bus.start(daemon, {"--session", "--nofork", "--print-address=1"});
    QVERIFY(m_bus.waitForStarted());
    QVERIFY(m_bus.waitForReadyRead(10000));
    const QString address = QString::fromUtf8(m_bus.readLine()).trimmed();
    QVERIFY(!address.isEmpty());
    // The program's session bus is this one.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("saver"));
    QVERIFY(service.isConnected());
    QVERIFY(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &m_saver,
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

void TestScreenSaver::inhibitAndRelease()
{
    ScreenSaverInhibitor inhibitor;
    inhibitor.inhibit(QStringLiteral("Playing a slide show"));
    QVERIFY(activeCount(1));
    QTRY_VERIFY(inhibitor.isHeld());
    QCOMPARE(m_saver.reasons.last(), QStringLiteral("Playing a slide show"));
    // A second request while held asks for nothing more.
    inhibitor.inhibit(QStringLiteral("again"));
    QTest::qWait(50);
    QCOMPARE(m_saver.active.size(), 1);
    inhibitor.release();
    QVERIFY(activeCount(0));
    QVERIFY(!inhibitor.isHeld());
}

void TestScreenSaver::releaseBeforeTheAnswer()
{
    ScreenSaverInhibitor inhibitor;
    inhibitor.inhibit(QStringLiteral("quick"));
    inhibitor.release(); // before the cookie came back
    QVERIFY(QTest::qWaitFor([&] { return m_saver.reasons.contains(QStringLiteral("quick")); }, 5000));
    // The late cookie is given back as soon as it arrives.
    QVERIFY(activeCount(0));
    QVERIFY(!inhibitor.isHeld());
}

void TestScreenSaver::heldWhileAShowRuns_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("escape") << "escape";
    QTest::newRow("stop show") << "stop";
    QTest::newRow("close box") << "close";
    QTest::newRow("end of a non-looping show") << "end";
    QTest::newRow("next past the end") << "next";
}

void TestScreenSaver::heldWhileAShowRuns()
{
    QFETCH(QString, ending);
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
    QVERIFY(activeCount(1));
    QTRY_VERIFY(show.screenSaver().isHeld());
    QVERIFY(named());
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
