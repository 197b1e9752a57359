// The program's windows in a Wayland session: a headless weston of the test's
// own, with Qt's Wayland platform. The main window, a dialog, the show in a
// window and full screen, and a show dropped on the window.
// Skipped, saying so, where weston is not installed.
//
// LUMETRA_WAYLAND_SHOTS=DIR also writes the compositor's own screenshots
// (weston-screenshooter) of the main window and the show into DIR.
#include "app/ui/appwindows.h"
#include "app/ui/mainwindow.h"
#include "document/showdocument.h"
#include "show/ui/showimage.h"
#include "show/ui/showwindow.h"
#include "showfile/cjfwriter.h"
#include "testsupport.h"
#include "tools/ui/creditsbox.h"
#include "windowtest.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lumetra;
using test::ScriptedPrompter;

namespace {

constexpr int ScreenWidth = 1280;
constexpr int ScreenHeight = 1024;

// A headless weston on a socket of its own, in a private runtime folder. It
// is started before the application opens its display and ends with the test
// (or with the test's process, should that die).
class Weston {
public:
    static QString program() { return QStandardPaths::findExecutable(QStringLiteral("weston")); }

    // Starts it and waits for its socket; false, with the reason in why(),
    // when it did not come up.
    bool start(bool screenshots)
    {
        char runtime[] = "/tmp/lumetra-wayland-XXXXXX"; // mkdtemp makes it 0700
        if (!mkdtemp(runtime))
            return fail(QStringLiteral("cannot make a runtime folder"));
        m_runtime = QString::fromLocal8Bit(runtime);
        m_socket = QStringLiteral("lumetra-test-%1").arg(getpid());
        QStringList args{QStringLiteral("--backend=headless-backend.so"),
                         QStringLiteral("--socket=") + m_socket,
                         QStringLiteral("--idle-time=0"),
                         // Rendered, so that what the program draws reaches the screen.
                         QStringLiteral("--use-pixman"),
                         QStringLiteral("--width=%1").arg(ScreenWidth),
                         QStringLiteral("--height=%1").arg(ScreenHeight),
                         QStringLiteral("--no-config"),
                         QStringLiteral("--log=") + logPath()};
        // The screenshooter is only for clients weston started, or with --debug.
        if (screenshots)
            args << QStringLiteral("--debug");
        const QByteArray exe = QFile::encodeName(program());
        QList<QByteArray> argBytes{exe};
        for (const QString &a : args)
            argBytes << a.toLocal8Bit();
        QList<char *> argv;
        for (QByteArray &a : argBytes)
            argv << a.data();
        argv << nullptr;
        const QByteArray runtimeDir = QFile::encodeName(m_runtime);
        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid < 0)
            return fail(QStringLiteral("cannot fork"));
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent)
                _exit(1);
            setenv("XDG_RUNTIME_DIR", runtimeDir.constData(), 1);
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("DISPLAY");
            execv(argv[0], argv.data());
            _exit(127);
        }
        const QString socket = m_runtime + QLatin1Char('/') + m_socket;
        for (int waited = 0; waited < 20000; waited += 50) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return fail(QStringLiteral("weston ended at start (status %1)").arg(status));
            }
            if (QFileInfo::exists(socket))
                return true;
            usleep(50 * 1000);
        }
        return fail(QStringLiteral("weston's socket did not appear"));
    }

    void stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
        if (!m_runtime.isEmpty())
            QDir(m_runtime).removeRecursively();
        m_runtime.clear();
    }

    bool running() const { return m_pid > 0; }
    QString why() const { return m_why; }
    QString runtimeDir() const { return m_runtime; }
    QString socket() const { return m_socket; }
    QString logPath() const { return m_runtime + QStringLiteral("/weston.log"); }
    QString log() const
    {
        QFile f(logPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

private:
    bool fail(const QString &why)
    {
        m_why = why;
        return false;
    }

    pid_t m_pid = -1;
    QString m_runtime;
    QString m_socket;
    QString m_why;
};

// Synthesised drops do not pass the application's drag bookkeeping, so the
// test hands the event to the window's own handler.
struct DropWindow : TfmMain {
    using TfmMain::TfmMain;
    using TfmMain::dropEvent;
};

} // namespace

class TestWayland : public QObject {
    Q_OBJECT
public:
    TestWayland(Weston &weston, bool found, bool started, QString shots)
        : m_weston(weston)
        , m_found(found)
        , m_started(started)
        , m_shots(std::move(shots))
    {
    }

private slots:
    void initTestCase();
    void init() { m_dirs = std::make_unique<test::WindowFolders>(); }
    void cleanup() { m_dirs.reset(); }
    void mainWindowAndADialog();
    void showInAWindowAndFullScreen();
    void droppedShowOpens();

private:
    // The compositor's picture of its screen, as DIR/name.png, when asked for.
    bool shoot(const QString &name);
    bool exposed(QWidget &w) { return QTest::qWaitForWindowExposed(&w, 10000); }

    Weston &m_weston;
    bool m_found;
    bool m_started;
    QString m_shots;
    std::unique_ptr<test::WindowFolders> m_dirs;
};

void TestWayland::initTestCase()
{
    if (!m_found)
        QSKIP("weston is not installed: the windows were not run under Wayland");
    if (!m_started)
        QFAIL(qPrintable("weston did not start: " + m_weston.why() + "\n" + m_weston.log()));
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        QFAIL(qPrintable("Qt's Wayland platform did not start (qt6-wayland installed?): running on "
                         + QGuiApplication::platformName()));
    // The test's own compositor, not the desktop's.
    QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(ScreenWidth, ScreenHeight));
}

bool TestWayland::shoot(const QString &name)
{
    if (m_shots.isEmpty())
        return true;
    // Everything drawn has reached the compositor.
    QTest::qWait(300);
    QTemporaryDir scratch;
    QProcess shooter;
    shooter.setWorkingDirectory(scratch.path());
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!shooter.waitForFinished(20000) || shooter.exitCode() != 0)
        return false;
    const QStringList made = QDir(scratch.path()).entryList({QStringLiteral("*.png")});
    if (made.size() != 1)
        return false;
    QDir().mkpath(m_shots);
    const QString target = m_shots + QLatin1Char('/') + name + QStringLiteral(".png");
    QFile::remove(target);
    return QFile::rename(scratch.filePath(made.first()), target);
}

void TestWayland::mainWindowAndADialog()
{
    QVERIFY(test::jpeg(m_dirs->pics() + "/a.jpg", 320, 240, QColor(40, 120, 200)));
    QVERIFY(test::jpeg(m_dirs->pics() + "/b.jpg", 240, 320, QColor(200, 120, 40)));
    ScriptedPrompter prompter;
    AppWindows app(prompter, m_dirs->startup());
    TfmMain &w = app.fmMain();
    w.show();
    QVERIFY(exposed(w));
    QVERIFY(w.windowHandle()->handle());
    // The compositor took the window at the size the program asked for.
    QVERIFY(w.width() >= w.minimumWidth() && w.height() >= w.minimumHeight());
    QVERIFY(QRect(QPoint(), w.screen()->size()).contains(QRect(QPoint(), w.frameGeometry().size())));
    QCOMPARE(w.Splitter3->clb1Items->names(), (QStringList{"a.jpg", "b.jpg"}));
    QVERIFY(shoot(QStringLiteral("main-window")));

    // The about box, modal over the main window.
    QString seen;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<TfmCreditsR *>(QApplication::activeModalWidget());
        if (!box) {
            seen = QStringLiteral("no about box");
            return;
        }
        if (!exposed(*box))
            seen = QStringLiteral("not exposed");
        else if (box->windowHandle()->transientParent() != w.windowHandle())
            seen = QStringLiteral("not over the main window");
        else
            seen = box->windowTitle();
        shoot(QStringLiteral("about-box"));
        box->close();
    });
    w.About1->trigger();
    QCOMPARE(seen, QStringLiteral("About Lumetra"));
    QVERIFY(prompter.boxes.isEmpty());
}

void TestWayland::showInAWindowAndFullScreen()
{
    // Larger than the screen: fitted to the window, then to the whole screen.
    QVERIFY(test::jpeg(m_dirs->pics() + "/a.jpg", 1600, 1200, QColor(40, 120, 200)));
    ScriptedPrompter prompter;
    AppWindows app(prompter, m_dirs->startup());
    TfmMain &w = app.fmMain();
    w.show();
    QVERIFY(exposed(w));
    w.doc->slideFiles.append(m_dirs->pics() + "/a.jpg");
    w.doc->slideCaptions.append(QStringLiteral("A blue one"));
    w.doc->setMusicEnabled(false); // no advisory about music
    w.updateActions();
    TfmShow &show = app.fmShow();
    QVERIFY(w.BeginSlideShow1->isEnabled());
    w.BeginSlideShow1->trigger();
    QTRY_VERIFY(show.isVisible());
    QVERIFY(exposed(show));
    QVERIFY(!w.isVisible());
    QTRY_VERIFY(!show.isLoading());
    QVERIFY(show.jpgImage->isVisible());
    const QSize windowed = show.size();
    QCOMPARE(windowed, QSize(620, 475));
    const QSize fitted = show.jpgImage->size();
    QVERIFY(fitted.width() <= windowed.width() && fitted.height() < windowed.height());
    QVERIFY(shoot(QStringLiteral("show-window")));

    // Full screen: the compositor gives the window its whole screen, and the
    // slide is fitted again to it.
    QTest::keyClick(&show, Qt::Key_F11);
    QTRY_VERIFY(show.isFullScreen());
    QTRY_COMPARE(show.size(), show.screen()->size());
    QTRY_COMPARE(show.ImageScroll->size().width(), ScreenWidth);
    QTRY_VERIFY(!show.isLoading());
    QTRY_VERIFY(show.jpgImage->height() > windowed.height());
    QVERIFY(shoot(QStringLiteral("show-full-screen")));

    // And back into its window, at the size it had: the compositor's answer
    // may come after the program's own resize, so the size must also stay.
    QTest::keyClick(&show, Qt::Key_F11);
    QTRY_VERIFY(!show.isFullScreen());
    QTRY_COMPARE(show.size(), windowed);
    QTest::qWait(500);
    QCOMPARE(show.size(), windowed);
    QTRY_COMPARE(show.jpgImage->size(), fitted);

    // Escape ends the show; the main window comes back.
    QTest::keyClick(&show, Qt::Key_Escape);
    QTRY_VERIFY(!show.isVisible());
    QVERIFY(w.isVisible());
    QVERIFY(exposed(w));

    // A show ended in full screen: the next one starts in its window again.
    w.BeginSlideShow1->trigger();
    QVERIFY(exposed(show));
    QTest::keyClick(&show, Qt::Key_F11);
    QTRY_COMPARE(show.size(), show.screen()->size());
    QTest::keyClick(&show, Qt::Key_Escape);
    QTRY_VERIFY(!show.isVisible());
    QVERIFY(exposed(w));
    w.BeginSlideShow1->trigger();
    QVERIFY(exposed(show));
    QVERIFY(!show.isFullScreen());
    QTest::qWait(500);
    QCOMPARE(show.size(), windowed);
    QTest::keyClick(&show, Qt::Key_Escape);
    QTRY_VERIFY(!show.isVisible());
    QVERIFY(prompter.boxes.isEmpty());
}

void TestWayland::droppedShowOpens()
{
    // A show of two slides, written as the program writes them.
    ShowDocument d;
    for (const QString &name : {QStringLiteral("p.jpg"), QStringLiteral("q.jpg")}) {
        QVERIFY(test::jpeg(m_dirs->program() + "/src/" + name));
        d.slideFiles.append(m_dirs->program() + "/src/" + name);
        d.slideCaptions.append(QStringLiteral(" "));
    }
    d.buildPackList();
    const QString path = m_dirs->program() + "/Dropped.cjf";
    QVERIFY(CombineFiles(d.packFiles.items(), path, TCjfHeader::make(2, 10, true, true, true, true),
                         d.slideCaptions));

    ScriptedPrompter prompter;
    DropWindow w(prompter, m_dirs->startup());
    w.show();
    QVERIFY(exposed(w));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    w.dropEvent(&drop);
    QVERIFY(drop.isAccepted());
    QTRY_COMPARE(w.doc->showFile, path);
    QCOMPARE(w.doc->slideFiles.count(), 2);
    QCOMPARE(w.windowTitle(), QStringLiteral("Lumetra - Dropped"));
    QVERIFY(prompter.boxes.isEmpty());
}

int main(int argc, char **argv)
{
    Weston weston;
    const bool found = !Weston::program().isEmpty();
    const QString shots = qEnvironmentVariable("LUMETRA_WAYLAND_SHOTS");
    bool started = false;
    if (found) {
        started = weston.start(!shots.isEmpty());
        if (started) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(weston.runtimeDir()));
            qputenv("WAYLAND_DISPLAY", weston.socket().toLocal8Bit());
            // Without Qt's Wayland platform the test runs offscreen and fails, saying so.
            qputenv("QT_QPA_PLATFORM", "wayland;offscreen");
            qunsetenv("DISPLAY");
        }
    }
    // Without a session bus of the test's, the show talks to no desktop.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    int result = 0;
    {
        QApplication app(argc, argv);
        TestWayland test(weston, found, started, shots);
        result = QTest::qExec(&test, argc, argv);
    }
    weston.stop();
    return result;
}

#include "tst_wayland.moc"
