// SPDX-License-Identifier: GPL-3.0-or-later
// "Show on Screen" on an X server with two separate screens (one display,
// two roots: the windows of one cannot simply move to the other), as Xvfb
// makes them with two -screen options. The test starts an Xvfb of its own
// and runs on Qt's xcb platform; it is skipped, saying so, where Xvfb is
// not installed.
#include "document/showdocument.h"
#include "imagefiles.h"
#include "show/showsettings.h"
#include "show/ui/showimage.h"
#include "show/ui/showwindow.h"
#include "showrig.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

using namespace lumetra;

namespace {

struct Rig : test::ShowRig {
    explicit Rig(const QString &slide) { add(slide); }
    // Something of the program is on the screen: the show, up and drawn,
    // or the main window.
    bool somethingToSee() const
    {
        const auto seen = [](const QWidget &w) {
            return w.isVisible() && w.windowHandle() && w.windowHandle()->isExposed();
        };
        return seen(show) || seen(mainWindow);
    }
};

} // namespace

class TestShowXScreens : public QObject {
    Q_OBJECT
public:
    TestShowXScreens(const QString &dir, bool skip)
        : m_dir(dir)
        , m_skip(skip)
    {
    }

private slots:
    void initTestCase();
    void toTheOtherScreenAndBack_data();
    void toTheOtherScreenAndBack();

private:
    QString m_dir;
    bool m_skip;
};

void TestShowXScreens::initTestCase()
{
    if (m_skip)
        QSKIP("Xvfb is not installed: two X screens cannot be made here");
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QVERIFY(test::writeJpeg(m_dir + QStringLiteral("/a.jpg"), 640, 480, Qt::red));
}

void TestShowXScreens::toTheOtherScreenAndBack_data()
{
    QTest::addColumn<bool>("fromFullScreen");
    QTest::newRow("from a window") << false;
    QTest::newRow("from full screen") << true;
}

void TestShowXScreens::toTheOtherScreenAndBack()
{
    QFETCH(bool, fromFullScreen);
    QScreen *first = QGuiApplication::screens().at(0);
    QScreen *second = QGuiApplication::screens().at(1);
    // Separate screens: no common desktop.
    QVERIFY(!first->virtualSiblings().contains(second));
    Rig r(m_dir + QStringLiteral("/a.jpg"));
    // Each row starts in a window on the first screen, whatever the last chose.
    ShowSettings settings = r.show.settings();
    settings.screen = ScreenIdentity{};
    r.show.setSettings(settings);
    QVERIFY(r.show.btBeginClick());
    QVERIFY(QTest::qWaitForWindowExposed(&r.show));
    QCOMPARE(r.show.screen(), first);
    QVERIFY(!r.mainWindow.isVisible());
    if (fromFullScreen) {
        r.show.toggleFullScreen();
        QTRY_VERIFY(r.show.isFullScreen());
    }
    r.show.popSlideMenuPopup();
    QStringList entries;
    for (QAction *a : r.show.ShowOnScreen1->actions())
        entries << a->text();
    QCOMPARE(entries.size(), 2);
    QVERIFY2(entries.at(0) != entries.at(1), qPrintable(entries.join(QStringLiteral(" | "))));

    r.show.ShowOnScreen1->actions().at(1)->trigger();
    // The show comes up on the second screen, full screen and drawn.
    QTRY_VERIFY_WITH_TIMEOUT(r.show.isVisible() && r.show.windowHandle()->isExposed(), 10000);
    QCOMPARE(r.show.screen(), second);
    QVERIFY(r.show.isFullScreen());
    QTRY_COMPARE_WITH_TIMEOUT(r.show.geometry(), second->geometry(), 10000);
    QVERIFY(r.settled());
    QVERIFY(r.show.jpgImage->isVisible());
    // Still there a while later: nothing unmapped it.
    QTest::qWait(500);
    QVERIFY(r.somethingToSee());
    QVERIFY(r.show.windowHandle()->isExposed());

    r.show.ShowOnScreen1->actions().at(0)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(r.show.isVisible() && r.show.windowHandle()->isExposed(), 10000);
    QCOMPARE(r.show.screen(), first);
    QTRY_COMPARE_WITH_TIMEOUT(r.show.geometry(), first->geometry(), 10000);

    // Ending the show from the other screen brings the main window back.
    r.show.ShowOnScreen1->actions().at(1)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(r.show.isVisible() && r.show.windowHandle()->isExposed(), 10000);
    QTest::keyClick(&r.show, Qt::Key_Escape);
    QVERIFY(!r.show.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(r.mainWindow.isVisible() && r.mainWindow.windowHandle()->isExposed(), 10000);
}

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // An X server of the test's own with two screens; it ends with the test.
    QProcess xvfb;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    bool skip = program.isEmpty();
    if (!skip) {
        xvfb.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                             QStringLiteral("1920x1080x24"), QStringLiteral("-screen"), QStringLiteral("1"),
                             QStringLiteral("1280x1024x24")});
        if (!xvfb.waitForStarted() || !xvfb.waitForReadyRead(30000)) {
            qCritical("Xvfb did not start");
            return 1;
        }
        const QByteArray display = xvfb.readLine().trimmed();
        qputenv("DISPLAY", ":" + display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int rc = 0;
    {
        QApplication app(argc, argv);
        TestShowXScreens test(dir.path(), skip);
        rc = QTest::qExec(&test, argc, argv);
    }
    if (xvfb.state() != QProcess::NotRunning) {
        xvfb.terminate();
        xvfb.waitForFinished(10000);
    }
    return rc;
}

#include "tst_showxscreens.moc"
