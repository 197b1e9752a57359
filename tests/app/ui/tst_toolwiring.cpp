// SPDX-License-Identifier: GPL-3.0-or-later
// The tools as the window owner wires them into the main window: "&View
// Image" and its button, the print preview from the viewer, the splash at the
// first showing, the about box, the user's guide, and F1 on the main window.
#include "app/datafolders.h"
#include "tools/aboutversion.h"
#include "app/ui/appwindows.h"
#include "app/ui/mainwindow.h"
#include "browser/ui/imagebrowser.h"
#include "browser/ui/imagechecklist.h"
#include "browser/ui/optionspanel.h"
#include "help/ui/guidehelp.h"
#include "help/ui/helpwindow.h"
#include "show/ui/showwindow.h"
#include "testsupport.h"
#include "help/helpcontext.h"
#include "tools/ui/creditsbox.h"
#include "tools/ui/printpreview.h"
#include "tools/ui/viewwindow.h"
#include "windowclick.h"
#include "windowtest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QSignalSpy>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace lumetra;
using test::ScriptedPrompter;

namespace {

// Looks at the first modal window that opens, then closes it; seen() is
// what `look` found ("" when nothing opened).
class ModalProbe : public QObject {
public:
    explicit ModalProbe(std::function<QString(QWidget *)> look)
    {
        QTimer::singleShot(0, this, [this, look] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                m_seen = look(w);
                w->close();
            }
        });
    }
    QString seen() const { return m_seen; }

private:
    QString m_seen;
};

bool copyGuide(const QString &folder)
{
    return QFile::copy(QStringLiteral(LUMETRA_SOURCE_DIR "/resources/") + userGuideFileName(),
                       folder + "/" + userGuideFileName());
}

} // namespace

class TestToolWiring : public QObject {
    Q_OBJECT
private slots:
    void init() { m_dirs = std::make_unique<test::WindowFolders>(); }
    void cleanup() { m_dirs.reset(); }

    void viewImageCommand_data();
    void viewImageCommand();
    void viewImageEmptyFolder();
    void printFromViewer();
    void splashBeforeTheShowOpens();
    void aboutBox();
    void usersGuide_data();
    void usersGuide();
    void usersGuideMissing();
    void f1OnMainWindow_data();
    void f1OnMainWindow();
    void f1OnMenuItem();
    void helpUsableBehindDialogs_data();
    void helpUsableBehindDialogs();
    void exitWithTheHelpWindowOpen_data();
    void exitWithTheHelpWindowOpen();

private:
    std::unique_ptr<test::WindowFolders> m_dirs;
};

void TestToolWiring::viewImageCommand_data()
{
    QTest::addColumn<bool>("button");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("title");
    QTest::newRow("menu item, first image when none is selected") << false << -1 << "Lumetra - a.jpg";
    QTest::newRow("speed button, the selected image") << true << 1 << "Lumetra - b.jpg";
}

// The viewer opens modally for the selected image, with its caption.
void TestToolWiring::viewImageCommand()
{
    QFETCH(bool, button);
    QFETCH(int, selected);
    QVERIFY(test::jpeg(m_dirs->pics() + "/a.jpg", 320, 240));
    QVERIFY(test::jpeg(m_dirs->pics() + "/b.jpg", 64, 48));
    ScriptedPrompter prompter;
    AppWindows app(prompter, m_dirs->startup());
    TfmMain &w = app.fmMain();
    w.show();
    w.doc->slideFiles.setItems({m_dirs->pics() + "/b.jpg"});
    w.doc->slideCaptions.setItems({"Bee"});
    ImageBrowser &b = *w.Splitter3;
    QCOMPARE(b.clb1Items->count(), 2);
    b.clb1->selectRow(selected);
    QVERIFY(w.ViewImage1->isEnabled());
    ModalProbe probe([](QWidget *m) {
        auto *v = qobject_cast<TfmView *>(m);
        return v ? v->windowTitle() + "|" + v->lbCaption->text() : QString("not the viewer");
    });
    if (button)
        QTest::mouseClick(w.btView, Qt::LeftButton);
    else
        w.ViewImage1->trigger();
    const QString got = probe.seen();
    QFETCH(QString, title);
    QCOMPARE(got.section('|', 0, 0), title);
    QCOMPARE(got.section('|', 1), QString(selected == 1 ? "Caption: Bee" : "Caption: none"));
    QCOMPARE(b.clb1->selectedRow(), selected < 0 ? 0 : selected);
    QVERIFY(prompter.boxes.isEmpty());
}

void TestToolWiring::viewImageEmptyFolder()
{
    ScriptedPrompter prompter;
    AppWindows app(prompter, m_dirs->startup());
    app.ViewImage1Click();
    QCOMPARE(prompter.texts(), QStringList{"There are no images in this directory to view."});
    QCOMPARE(prompter.boxes.first().kind, Prompter::Kind::Plain);
    QVERIFY(!app.fmView().isVisible());
}

// The viewer's print button opens the print preview over it, for its image.
void TestToolWiring::printFromViewer()
{
    QVERIFY(test::jpeg(m_dirs->pics() + "/a.jpg", 320, 240));
    ScriptedPrompter prompter;
    AppWindows app(prompter, m_dirs->startup());
    TfmView &view = app.fmView();
    view.FormShow(m_dirs->pics(), "a.jpg");
    ModalProbe probe([](QWidget *m) {
        auto *p = qobject_cast<TfmPreview *>(m);
        return p ? QString("%1x%2").arg(p->imageWidth).arg(p->imageHeight) : QString("not the preview");
    });
    QTest::mouseClick(view.btPrint, Qt::LeftButton);
    QCOMPARE(probe.seen(), QString("320x240"));
}

// The splash shows at the first showing of the main window, before the show
// named on the command line is opened; only once.
void TestToolWiring::splashBeforeTheShowOpens()
{
    ScriptedPrompter prompter;
    QStringList order;
    prompter.onBox = [&order](const ScriptedPrompter::Box &) { order << "show opened"; };
    StartupOptions startup = m_dirs->startup();
    startup.splashMilliseconds = 20;
    startup.showPath = m_dirs->pics() + "/missing.cjf";
    AppWindows app(prompter, startup);
    TfmMain &w = app.fmMain();
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&order] {
        auto *box = qobject_cast<TfmCreditsR *>(QApplication::activeModalWidget());
        if (box && !order.contains("splash"))
            order << (box->windowFlags().testFlag(Qt::FramelessWindowHint) ? "splash" : "about");
    });
    poll.start(1);
    w.show();
    poll.stop();
    QCOMPARE(order, (QStringList{"splash", "show opened"}));
    w.hide();
    w.show();
    QCOMPARE(order.count("splash"), 1);
}

void TestToolWiring::aboutBox()
{
    ScriptedPrompter prompter;
    AppWindows app(prompter, m_dirs->startup());
    app.fmMain().show();
    ModalProbe probe([](QWidget *m) {
        auto *box = qobject_cast<TfmCreditsR *>(m);
        return box ? box->windowTitle() + "|" + box->Label1->text() + "|" + box->btOK->text()
                   : QString("not the about box");
    });
    app.fmMain().About1->trigger();
    QCOMPARE(probe.seen(), "About Lumetra|Version " + programVersion() + "|OK");
}

void TestToolWiring::usersGuide_data()
{
    QTest::addColumn<bool>("apart");
    // A build tree or portable copy keeps its guide beside the user's files.
    QTest::newRow("portable copy") << false;
    // An installed copy (<prefix>/share/lumetra, the user's files in the home)
    // and any run with --program-folder: the guide is in the data folder only.
    QTest::newRow("data folder apart from the user's files") << true;
}

// "&User's Guide" opens the guide of the copy's data folder at INTRO.
void TestToolWiring::usersGuide()
{
    QFETCH(bool, apart);
    QTemporaryDir share;
    StartupOptions startup = m_dirs->startup();
    if (apart)
        startup.folders.data = share.path();
    QVERIFY(copyGuide(startup.folders.data));
    ScriptedPrompter prompter;
    AppWindows app(prompter, startup);
    app.fmMain().QuickStartGuide1->trigger();
    QCOMPARE(prompter.texts(), QStringList());
    auto &help = static_cast<GuideHelp &>(app.help());
    QVERIFY(help.window() && help.window()->isVisible());
    QCOMPARE(help.window()->browser->source().fragment(), QString("INTRO"));
    QCOMPARE(QFileInfo(help.window()->browser->source().toLocalFile()).path(), startup.folders.data);
}

// No guide in the data folder: the help system says so once, naming where
// it looked, and the command ends.
void TestToolWiring::usersGuideMissing()
{
    ScriptedPrompter prompter;
    AppWindows app(prompter, m_dirs->startup());
    app.fmMain().QuickStartGuide1->trigger();
    QCOMPARE(prompter.boxes.size(), 1);
    QVERIFY(prompter.boxes.first().text.startsWith("Cannot open the user's guide"));
    QVERIFY(prompter.boxes.first().text.contains(m_dirs->program() + "/" + userGuideFileName()));
}

void TestToolWiring::f1OnMainWindow_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("topic");
    QTest::newRow("image check list") << "clb1" << 220;
    QTest::newRow("folder list") << "dlb1" << 220;
    QTest::newRow("Select Audio Tracks") << "btSelectAudio" << 230;
    QTest::newRow("Loop Slide Show") << "chkLoop" << 240;
    QTest::newRow("delay track bar") << "Delay" << 240;
    QTest::newRow("music: the window's topic") << "chkSEnable" << 200;
}

// F1 in the main window opens the topic in the help window.
void TestToolWiring::f1OnMainWindow()
{
    QFETCH(QString, control);
    QFETCH(int, topic);
    QVERIFY(copyGuide(m_dirs->program()));
    QVERIFY(test::jpeg(m_dirs->pics() + "/a.jpg"));
    ScriptedPrompter prompter;
    AppWindows app(prompter, m_dirs->startup());
    TfmMain &w = app.fmMain();
    w.show();
    w.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &w);
    auto *c = w.findChild<QWidget *>(control);
    QVERIFY(c);
    c->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(w.focusWidget(), c);
    QTest::keyClick(c, Qt::Key_F1);
    auto &help = static_cast<GuideHelp &>(app.help());
    QVERIFY(help.window() && help.window()->isVisible());
    QCOMPARE(help.window()->browser->source().fragment(), helpContextAnchor(topic));
}

// F1 on a highlighted item of the File menu: topic 290.
void TestToolWiring::f1OnMenuItem()
{
    QVERIFY(copyGuide(m_dirs->program()));
    ScriptedPrompter prompter;
    AppWindows app(prompter, m_dirs->startup());
    TfmMain &w = app.fmMain();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.File1->popup(w.mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(w.File1));
    w.File1->setActiveAction(w.Open1);
    QTest::keyClick(w.File1, Qt::Key_F1);

    w.File1->close();
    auto &help = static_cast<GuideHelp &>(app.help());
    QVERIFY(help.window() && help.window()->isVisible());
    QCOMPARE(help.window()->browser->source().fragment(), QString("context-290"));
}

void TestToolWiring::helpUsableBehindDialogs_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("dialog"); // the class of the dialog it opens
    QTest::newRow("View Image") << "view" << "lumetra::TfmView";
    QTest::newRow("the viewer's print button") << "print" << "lumetra::TfmPreview";
    QTest::newRow("Edit Slide Caption") << "caption" << "lumetra::TfmCaption";
    QTest::newRow("Arrange Slides") << "arrange" << "lumetra::TfmArrange";
    QTest::newRow("Select Audio Tracks") << "tracks" << "lumetra::TfmSelectSong";
    QTest::newRow("About") << "about" << "lumetra::TfmCreditsR";
}

// The help window stays usable while any dialog is open (its clicks arrive),
// and each dialog is still modal to the main window (its clicks do not).
void TestToolWiring::helpUsableBehindDialogs()
{
    QFETCH(QString, command);
    QVERIFY(copyGuide(m_dirs->program()));
    QVERIFY(test::jpeg(m_dirs->pics() + "/a.jpg"));
    QVERIFY(test::jpeg(m_dirs->pics() + "/b.jpg"));
    ScriptedPrompter prompter;
    AppWindows app(prompter, m_dirs->startup());
    TfmMain &w = app.fmMain();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.Splitter3->dlb1Change();
    // Two slides: every command of the Options menu is enabled.
    QVERIFY(test::userToggle(w, "a.jpg"));
    QVERIFY(test::userToggle(w, "b.jpg"));
    w.QuickStartGuide1->trigger();
    HelpWindow *help = static_cast<GuideHelp &>(app.help()).window();
    QVERIFY(help && QTest::qWaitForWindowExposed(help));
    QCOMPARE(help->browser->source().fragment(), QString("INTRO"));
    w.Splitter3->clb1->selectRow(0);
    auto *loop = w.findChild<QCheckBox *>("chkLoop");
    QVERIFY(loop);
    const bool looping = loop->isChecked();

    QString opened;
    QString fragmentAfter = "not clicked";
    bool loopAfter = looping;
    QTimer::singleShot(0, this, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        opened = dialog->metaObject()->className();
        test::clickThroughWindow(help->btContents);
        fragmentAfter = help->browser->source().fragment();
        test::clickThroughWindow(loop);
        loopAfter = loop->isChecked();
        static_cast<QDialog *>(dialog)->reject();
    });
    if (command == "view") {
        w.ViewImage1->trigger();
    } else if (command == "print") {
        app.fmView().FormShow(m_dirs->pics(), "a.jpg");
        QTest::mouseClick(app.fmView().btPrint, Qt::LeftButton);
    } else if (command == "caption") {
        w.EditSlideCaption1->trigger();
    } else if (command == "arrange") {
        w.ArrangeSlides1->trigger();
    } else if (command == "tracks") {
        w.SelectAudio1->trigger();
    } else {
        w.About1->trigger();
    }
    QTEST(opened, "dialog");
    QCOMPARE(fragmentAfter, QString()); // "Contents" took the help window to the top
    QCOMPARE(loopAfter, looping);       // the main window waited
    QVERIFY(prompter.boxes.isEmpty());
}

void TestToolWiring::exitWithTheHelpWindowOpen_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("File, Exit") << "exit";
    QTest::newRow("the main window's close box") << "close";
}

// F1, then the program is closed and Yes answered: the help window goes, the
// program's event loop ends (the process would exit) and the working folder
// is removed.
void TestToolWiring::exitWithTheHelpWindowOpen()
{
    QFETCH(QString, how);
    QVERIFY(copyGuide(m_dirs->program()));
    QVERIFY(test::jpeg(m_dirs->pics() + "/a.jpg"));
    QVERIFY(QGuiApplication::quitOnLastWindowClosed());
    ScriptedPrompter prompter;
    auto app = std::make_unique<AppWindows>(prompter, m_dirs->startup());
    TfmMain &w = app->fmMain();
    const QString workDir = w.doc->workDir;
    QVERIFY(QFileInfo(workDir).isDir());
    w.show();
    w.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &w);
    w.Splitter3->clb1->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w.Splitter3->clb1, Qt::Key_F1);
    HelpWindow *help = static_cast<GuideHelp &>(app->help()).window();
    QVERIFY(help && QTest::qWaitForWindowExposed(help));

    prompter.answer(Prompter::Answer::Yes); // "Quit Lumetra?"
    bool stuck = false;
    QTimer::singleShot(0, &w, [&] {
        if (how == QLatin1String("exit"))
            w.Exit1->trigger();
        else
            w.close();
    });
    // Were the help window to keep the program, this ends the loop instead.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, this, [&] {
        stuck = true;
        QCoreApplication::exit(1);
    });
    watchdog.start(15000);
    const int rc = QCoreApplication::exec();
    QVERIFY2(!stuck, "the program went on running");
    QCOMPARE(rc, 0);
    QCOMPARE(prompter.texts(), QStringList{"Quit Lumetra?"});
    QVERIFY(!w.isVisible());
    QVERIFY(!help->isVisible());
    app.reset(); // as main() does once the loop has ended
    QVERIFY(!QFileInfo::exists(workDir));
}

QTEST_MAIN(TestToolWiring)
#include "tst_toolwiring.moc"
