// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: exceptions that a handler lets escape never cross
// Qt's event loop; they reach the application-wide handler and the program
// goes on.
#include "app/ui/lumetraapplication.h"
#include "app/ui/mainwindow.h"
#include "platform/ioerror.h"
#include "testsupport.h"
#include "windowtest.h"

#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace lumetra;
using test::ScriptedPrompter;

namespace {

// Throws out of event(): a User event counts itself, then throws IoError(DriveNotReady); a User+1
// event throws an int; every other event goes to QObject as usual.
class Thrower : public QObject {
public:
    // Counted before the throw, so it shows the handler ran even though it never returned.
    int handled = 0;
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User) {
            ++handled;
            throw IoError(IoError::DriveNotReady);
        }
        if (e->type() == QEvent::User + 1)
            throw 42; // not even a std::exception
        return QObject::event(e);
    }
};

} // namespace

class TestApplication : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void exceptionFromAnEventReachesAppException();
    void exceptionFromATimerSlotIsCaught();
    void noHandlerAfterTheMainWindowIsGone();

private:
    // Made in init and dropped in cleanup, so each test's window gets new folders.
    std::unique_ptr<test::WindowFolders> m_dirs;
};

void TestApplication::init()
{
    m_dirs = std::make_unique<test::WindowFolders>();
}

void TestApplication::cleanup()
{
    m_dirs.reset();
}

void TestApplication::exceptionFromAnEventReachesAppException()
{
    QVERIFY(qobject_cast<LumetraApplication *>(qApp));
    ScriptedPrompter prompter;
    // With a main window alive, escaped exceptions end in its box; once it is gone no box appears,
    // as the last test shows.
    TfmMain w(prompter, m_dirs->startup());
    Thrower t;
    QEvent e(QEvent::User);
    // sendEvent delivers at once, so the throw and the resulting box have both happened before the
    // next line.
    QCoreApplication::sendEvent(&t, &e);
    QCOMPARE(t.handled, 1);
    QCOMPARE(prompter.texts(),
             QStringList{"Drive not ready.  Be sure disk or media is inserted into drive."});
    QCOMPARE(prompter.boxes.at(0).kind, Prompter::Kind::Error);
    QEvent other(QEvent::Type(QEvent::User + 1));
    // An int is no std::exception, yet it still yields a box, the second in the list.
    QCoreApplication::sendEvent(&t, &other);
    QCOMPARE(prompter.boxes.size(), 2);
    // The program goes on: posted events are still delivered.
    QCoreApplication::postEvent(&t, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    QCOMPARE(t.handled, 2);
    QCOMPARE(prompter.boxes.size(), 3);
}

void TestApplication::exceptionFromATimerSlotIsCaught()
{
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    bool ran = false;
    QTimer::singleShot(0, &w, [&] {
        ran = true;
        // Thrown from a timer slot inside the event loop; its text is shown unchanged since it is
        // not exactly I/O error 21.
        throw std::runtime_error("I/O error 5");
    });
    QTRY_VERIFY(ran);
    QTRY_COMPARE(prompter.texts(), QStringList{"I/O error 5"});
}

void TestApplication::noHandlerAfterTheMainWindowIsGone()
{
    ScriptedPrompter prompter;
    {
        // The window is destroyed at this block's end, before the event is sent.
        TfmMain w(prompter, m_dirs->startup());
    }
    Thrower t;
    QEvent e(QEvent::User);
    QCoreApplication::sendEvent(&t, &e); // reported on stderr, no box, no crash
    QVERIFY(prompter.boxes.isEmpty());
}

// The program's own application object, as main() makes it.
int main(int argc, char **argv)
{
    // The program's own application object must exist before any test, so main is written out
    // instead of QTEST_MAIN, which would make a plain QApplication.
    LumetraApplication app(argc, argv);
    // Fonts are laid out at 96 DPI whatever the screen reports, so sizes do not vary between
    // machines.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestApplication tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_application.moc"
