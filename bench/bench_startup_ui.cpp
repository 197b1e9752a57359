// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the time from starting a process to its main window's first
// expose (mapped and ready to paint), for Lumetra beside a bare QMainWindow
// in the same run, in an empty folder and in a folder of 10,000 JPEG files.
// A plain timing harness (each sample is a process of its own, which a
// benchmark loop does not model): prints medians and the ratio to the bare
// window. Usage: bench_startup_ui [rounds]; QT_QPA_PLATFORM picks the
// platform (offscreen unless set, e.g. xcb under Xvfb).
#include "app/datafolders.h"
#include "app/ui/appwindows.h"
#include "app/ui/lumetraapplication.h"
#include "app/ui/mainwindow.h"
#include "platform/prompter.h"
#include "silentprompter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace lumetra;
using bench::SilentPrompter;

namespace {

// Waits until the widget's window has been exposed; the elapsed time then.
class ExposeWatch : public QObject {
public:
    bool exposed = false;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Expose)
            exposed = true;
        return false;
    }
};

// The child: builds one kind of window, and ends the process the moment the
// window is first exposed (no teardown is measured).
int child(const QString &kind, int argc, char **argv)
{
    std::unique_ptr<QApplication> app;
    if (kind == "lumetra")
        app = std::make_unique<LumetraApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    SilentPrompter prompter{Prompter::Answer::No};
    std::unique_ptr<QMainWindow> plain;
    std::unique_ptr<AppWindows> windows;
    QWidget *w = nullptr;
    if (kind == "lumetra") {
        StartupOptions options;
        options.folders = locateDataFolders(QCoreApplication::applicationDirPath(),
                                            qEnvironmentVariable("BENCH_PROGRAM_FOLDER"));
        // The splash stays up for a set time before the main window shows;
        // that wait is chosen, not start-up work, and is left out.
        options.splashMilliseconds = 0;
        windows = std::make_unique<AppWindows>(prompter, options);
        w = &windows->fmMain();
    } else {
        plain = std::make_unique<QMainWindow>();
        plain->resize(565, 473);
        w = plain.get();
    }
    w->winId();
    ExposeWatch watch;
    w->windowHandle()->installEventFilter(&watch);
    w->show();
    while (!watch.exposed)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    std::fflush(stdout);
    std::_Exit(0);
}

// From starting the process to its first exposed window, in milliseconds.
double timeProcess(const QString &kind, const QString &folder, const QString &program)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("BENCH_PROGRAM_FOLDER", program);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), {"--child", kind});
    p.waitForFinished(60000);
    return t.nsecsElapsed() / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void run(const char *label, const QString &folder, const QString &program, int rounds)
{
    std::vector<double> bare, lumetra;
    for (int i = 0; i < rounds + 1; ++i) {
        const double b = timeProcess("bare", folder, program);
        const double l = timeProcess("lumetra", folder, program);
        if (i == 0)
            continue; // the first round fills the file cache for both
        bare.push_back(b);
        lumetra.push_back(l);
    }
    const double mb = median(bare), ml = median(lumetra);
    std::printf("%-20s bare QMainWindow %7.1f ms   Lumetra %7.1f ms   ratio %.2f\n", label, mb, ml,
                ml / mb);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 2 && QByteArray(argv[1]) == "--child")
        return child(QString::fromLatin1(argv[2]), argc, argv);
    QTemporaryDir scratch;
    qputenv("XDG_CACHE_HOME", (scratch.path() + "/cache").toUtf8());
    qputenv("QT_LOGGING_RULES", "qt.gui.imageio.jpeg=false");
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    const QString empty = scratch.path() + "/empty";
    const QString many = scratch.path() + "/many";
    const QString program = scratch.path() + "/program";
    QDir().mkpath(empty);
    QDir().mkpath(many);
    QDir().mkpath(program);
    for (int i = 0; i < 10000; ++i) {
        QFile f(QString("%1/Img_%2.jpg").arg(many).arg(i, 5, 10, QChar('0')));
        f.open(QIODevice::WriteOnly);
    }
    std::printf("platform %s, %d rounds, medians of process start to first expose\n",
                qgetenv("QT_QPA_PLATFORM").constData(), rounds);
    run("empty folder", empty, program, rounds);
    run("10,000 JPEG files", many, program, rounds);
    return 0;
}
