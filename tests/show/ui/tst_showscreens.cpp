// SPDX-License-Identifier: GPL-3.0-or-later
// "Show on Screen" on a machine with two screens: Qt's offscreen platform is
// given two screens side by side by a configuration file the test writes.
// (It tells screens by name, so screens of one name, as an X server's
// separate screens are, are tried in tst_showxscreens.)
#include "document/showdocument.h"
#include "fakemididevice.h"
#include "imagefiles.h"
#include "show/showsettings.h"
#include "show/ui/showwindow.h"
#include "showrig.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMap>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace lumetra;

namespace {

// A show rig whose document already holds one slide, the given file.
struct Rig : test::ShowRig {
    explicit Rig(const QString &slide) { add(slide); }
};

} // namespace

class TestShowScreens : public QObject {
    Q_OBJECT
public:
    explicit TestShowScreens(const QString &dir)
        : m_dir(dir)
    {
    }

private slots:
    void initTestCase();
    void showOnScreen();
    void acceleratorsAreDistinct();
    void absentScreenLeavesTheShowInAWindow();

private:
    // The folder main's QTemporaryDir made. It holds a.jpg and outlives every test, since qExec
    // runs inside main.
    QString m_dir;
};

void TestShowScreens::initTestCase()
{
    // Both screens must come from the configuration file main wrote; with one screen the Show on
    // Screen submenu has nothing to choose.
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QVERIFY(test::writeJpeg(m_dir + QStringLiteral("/a.jpg"), 64, 48, Qt::red));
}

void TestShowScreens::showOnScreen()
{
    QScreen *first = QGuiApplication::screens().at(0);
    QScreen *second = QGuiApplication::screens().at(1);
    {
        Rig r(m_dir + QStringLiteral("/a.jpg"));
        QVERIFY(r.show.btBeginClick());
        QVERIFY(!r.show.isFullScreen());
        r.show.popSlideMenuPopup();
        // Visible here because there are two screens to choose from.
        QVERIFY(r.show.ShowOnScreen1->menuAction()->isVisible());
        QStringList items;
        for (QAction *a : r.show.ShowOnScreen1->actions())
            items << a->text();
        // Each item is the screen's number with its accelerator, its name, its top-left corner and
        // its size. Right starts at x 800 because Left is 800 wide.
        QCOMPARE(items, (QStringList{"Screen &1: Left at 0,0 (800 x 600)", "Screen &2: Right at 800,0 (1024 x 768)"}));
        r.show.ShowOnScreen1->actions().at(1)->trigger();
        QVERIFY(r.show.isFullScreen());
        QCOMPARE(r.show.screen(), second);
        QCOMPARE(r.show.geometry(), second->geometry());
        // Something to see: the show is up on its screen.
        QVERIFY(QTest::qWaitForWindowExposed(&r.show));
        // The choice is kept as the screen's geometry, here 800,0 1024 x 768.
        QCOMPARE(r.show.settings().screen.geometry, second->geometry());
        // The menu marks the screen the show is on.
        r.show.popSlideMenuPopup();
        QVERIFY(r.show.ShowOnScreen1->actions().at(1)->isChecked());
        QVERIFY(!r.show.ShowOnScreen1->actions().at(0)->isChecked());
        // And back to the first.
        r.show.ShowOnScreen1->actions().at(0)->trigger();
        QCOMPARE(r.show.screen(), first);
        QCOMPARE(r.show.geometry(), first->geometry());
        QVERIFY(QTest::qWaitForWindowExposed(&r.show));
        // The show is left on Right before closing, so the setting saved for the next show names
        // Right.
        r.show.ShowOnScreen1->actions().at(1)->trigger();
        r.show.close();
        QVERIFY(!r.show.isFullScreen());
        QVERIFY(r.mainWindow.isVisible());
    }
    // The next show (here: the next run) goes there by itself.
    Rig r(m_dir + QStringLiteral("/a.jpg"));
    // A new rig reads the screen back from the user's settings under XDG_CONFIG_HOME, as set in
    // main.
    QCOMPARE(r.show.settings().screen.geometry, second->geometry());
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.show.isFullScreen());
    QCOMPARE(r.show.screen(), second);
    QCOMPARE(r.show.geometry(), second->geometry());
    QVERIFY(QTest::qWaitForWindowExposed(&r.show));
    r.show.close();
}

// No two items of the pop-up menu share an accelerator.
void TestShowScreens::acceleratorsAreDistinct()
{
    Rig r(m_dir + QStringLiteral("/a.jpg"));
    QVERIFY(r.show.btBeginClick());
    r.show.popSlideMenuPopup();
    QMap<QKeySequence, QString> taken;
    // Separators and hidden items have no accelerator to check, so they are skipped.
    for (QAction *a : r.show.popSlideMenu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        // mnemonic turns the letter after & into Alt+letter; an empty result means the item has
        // none.
        const QKeySequence key = QKeySequence::mnemonic(a->text());
        QVERIFY2(!key.isEmpty(), qPrintable(a->text()));
        // On a clash the message names both items.
        QVERIFY2(!taken.contains(key), qPrintable(a->text() + QStringLiteral(" and ") + taken.value(key)));
        taken.insert(key, a->text());
    }
    // Proves the loop reached Stop Show and did not pass every item by.
    QVERIFY(taken.contains(QKeySequence::mnemonic(QStringLiteral("&Stop Show"))));
    r.show.close();
}

void TestShowScreens::absentScreenLeavesTheShowInAWindow()
{
    Rig r(m_dir + QStringLiteral("/a.jpg"));
    ShowSettings s = r.show.settings();
    // Names a screen that neither Left nor Right matches.
    s.screen = ScreenIdentity{QStringLiteral("Projector"), {}, {}, {}, QRect(), 0};
    r.show.setSettings(s);
    QVERIFY(r.show.btBeginClick());
    QVERIFY(!r.show.isFullScreen());
    // With no matching screen, the show keeps its ordinary 620 x 475 window.
    QCOMPARE(r.show.size(), QSize(620, 475));
    r.show.close();
}

int main(int argc, char **argv)
{
    // Holds the screen configuration, the user's settings and the slides; it is removed when main
    // returns.
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(R"({"screens": [
        {"name": "Left", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "Right", "x": 800, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})");
    f.close();
    // Must be set before QApplication is constructed, because the platform plugin and its screens
    // are chosen there.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    // Settings written by one rig, such as the chosen screen, stay in this run's folder and are
    // read back by the next rig.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    // With no session bus, the screen-saver inhibition does nothing, silently.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QApplication app(argc, argv);
    TestShowScreens test(dir.path());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_showscreens.moc"
