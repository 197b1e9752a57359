// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's start-up, first showing, closing, options and menus.
#include "app/ui/appwindows.h"
#include "app/ui/mainwindow.h"
#include "browser/checklistmodel.h"
#include "browser/ui/folderlist.h"
#include "browser/ui/imagebrowser.h"
#include "browser/ui/imagechecklist.h"
#include "browser/ui/optionspanel.h"
#include "common/ui/previewpanel.h"
#include "browser/ui/statuspanels.h"
#include "showfile/ui/recentfilesmenu.h"
#include "show/ui/querymusicselect.h"
#include "show/ui/selectsongdialog.h"
#include "show/ui/showwindow.h"
#include "tools/ui/arrangedialog.h"
#include "tools/ui/captiondialog.h"
#include "tools/ui/printpreview.h"
#include "tools/ui/viewwindow.h"
#include "testsupport.h"
#include "windowtest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include <unistd.h>

using namespace lumetra;
using test::jpeg;
using test::ScriptedPrompter;

namespace {

// The widget's rectangle in the window's coordinates.
QRect inWindow(const QWidget *widget, const QWidget *window)
{
    // mapTo gives the widget's top-left corner in the window's coordinates; the size needs no
    // mapping.
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// Children that stick out of their container or overlap a sibling, named
// for the failure message; empty when the container's layout holds.
QStringList layoutFaults(const QWidget *container)
{
    QStringList faults;
    QList<const QWidget *> shown;
    // Only direct children count, and only visible ones that are not windows of their own, since
    // hidden widgets and separate windows take no room in this layout.
    for (const QWidget *c : container->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (c->isVisible() && !c->isWindow())
            shown.append(c);
    }
    for (int i = 0; i < shown.size(); ++i) {
        const QRect g = shown[i]->geometry();
        // geometry() is in the container's coordinates, so it is compared with rect(), which
        // starts at 0,0.
        if (!container->rect().contains(g))
            faults.append(shown[i]->objectName() + " outside " + container->objectName());
        // A width or height of zero or less means the layout gave the child no room, and is named
        // on its own.
        if (g.width() <= 0 || g.height() <= 0)
            faults.append(shown[i]->objectName() + " squeezed to nothing");
        // Each pair is checked once, as j starts after i: four children give six comparisons.
        for (int j = i + 1; j < shown.size(); ++j) {
            if (g.intersects(shown[j]->geometry()))
                faults.append(shown[i]->objectName() + " overlaps " + shown[j]->objectName());
        }
    }
    return faults;
}

QStringList panels(const TfmMain &w)
{
    // The texts of the three status panels in order: slides, tracks and duration.
    return {w.sbMain->sbPanel[0]->text(), w.sbMain->sbPanel[1]->text(), w.sbMain->sbPanel[2]->text()};
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    // First: the print support, once loaded, stays in the process.
    void printSupportLoadsWhenFirstWanted();
    void startUp();
    void startUpWindowState();
    void workDirRemovedAtEnd();
    void workDirThatCannotGoIsReported();
    void workFolderProblemIsSaidOnce_data();
    void workFolderProblemIsSaidOnce();
    void tracksNotCopiedAreSaidOnce();
    void recentFilesLoaded();
    void firstShowAndReturns();
    void keyboardFocusOnTheList_data();
    void keyboardFocusOnTheList();
    void closing_data();
    void closing();
    void windowsCreatedAndDestroyedInOrder();
    void checkBoxHandlers_data();
    void checkBoxHandlers();
    void checkBoxSetToSameValueRunsNothing();
    void delayByUserAndByCode();
    void statusTexts();
    void optionsMenuEnabling();
    void fileMenuEnabling();
    void appExceptionText();
    void dropsAccepted();
    void buttonsAreViewsOfCommands();
    void commandsEnabledFromTheDocument_data();
    void commandsEnabledFromTheDocument();
    void widerAndTallerWindowGivesTheRoomToTheImageList();
    void minimumSizeHoldsTheLayout();
    void standardShortcuts_data();
    void standardShortcuts();

private:
    // Made in init and dropped in cleanup, so each test starts with new program, pictures and
    // cache folders.
    std::unique_ptr<test::WindowFolders> m_dirs;
};

void TestMainWindow::init()
{
    m_dirs = std::make_unique<test::WindowFolders>();
}

void TestMainWindow::cleanup()
{
    m_dirs.reset();
}

void TestMainWindow::startUp()
{
    // The base is the cache's Lumetra/~LumetraSlides, to which chooseWorkDir appends a number.
    const QString base = m_dirs->cache() + "/Lumetra/~LumetraSlides";
    // Two copies running already hold the first two numbers.
    const WorkFolder first(base), second(base);
    // Both WorkFolder objects stay alive to the end, so folders 1 and 2 are taken while the window
    // starts.
    QCOMPARE(second.path(), base + "2");
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    QCOMPARE(w.windowTitle(), QString("Lumetra - Untitled"));
    // The window is the third holder, so it gets number 3, and the folder starts empty.
    QCOMPARE(w.doc->workDir, base + "3");
    QVERIFY(QFileInfo(w.doc->workDir).isDir());
    QVERIFY(QDir(w.doc->workDir).isEmpty());
    QCOMPARE(w.doc->exeDir, m_dirs->program());
    QCOMPARE(w.doc->appTitle, QString("Lumetra"));
    QVERIFY(!w.doc->modified());
    QVERIFY(w.doc->firstShow);
    QVERIFY(w.doc->previewOn);
    QVERIFY(w.doc->showFile.isEmpty());
    QVERIFY(w.acceptDrops());
    QCOMPARE(w.height(), 473);
    QVERIFY(w.width() >= 565);
    // Controls as designed.
    QVERIFY(!w.btBegin->isEnabled());
    QCOMPARE(w.Splitter3->btSelAll->text(), QString("&Select All >>"));
    QCOMPARE(w.lbSlideNo->text(), QString("Preview"));
    QVERIFY(w.EnablePreview1->isChecked());
    QVERIFY(w.ShowCaptions1->isChecked());
    for (QCheckBox *c : {w.pnOptions->chkAutoSize, w.pnOptions->chkLoop, w.pnOptions->chkAdvance, w.pnOptions->chkSEnable})
        QVERIFY(c->isChecked());
    // The slider holds seconds, 5 to 45, and the timer the same value in milliseconds: 10 gives
    // 10000.
    QCOMPARE(w.pnOptions->Delay->value(), 10);
    QCOMPARE(w.pnOptions->Delay->minimum(), 5);
    QCOMPARE(w.pnOptions->Delay->maximum(), 45);
    QCOMPARE(w.pnOptions->LbDelay->text(), QString(": 10 Sec"));
    QCOMPARE(w.pnOptions->lbDelay2->text(), QString("-                            +"));
    QCOMPARE(w.ShowTimer->interval(), 10000);
    // No show runs yet, so the timer is set but not started.
    QVERIFY(!w.ShowTimer->isActive());
    QCOMPARE(panels(w), (QStringList{"Slides:", "Tracks:", "Duration:"}));
    QCOMPARE(w.btView->toolTip(), QString("View Image"));
    QCOMPARE(w.btSave->toolTip(), QString("Save Slide Show"));
    QVERIFY(!w.btView->icon().isNull());
    // The browser reports its folder in canonical form, so the pictures path is resolved the same
    // way before comparing.
    QCOMPARE(w.Splitter3->dlb1->directory(), QDir(m_dirs->pics()).canonicalPath());
    QCOMPARE(QStringList({w.File1->title(), w.Options1->title(), w.Help1->title()}),
             (QStringList{"&File", "&Options", "&Help"}));
    QCOMPARE(w.SaveSildeShow1->text(), QString("&Save Slide Show"));
    QCOMPARE(w.NewSlideShow1->text(), QString("&New Slide Show"));
    // A clean start shows no box at all.
    QVERIFY(prompter.boxes.isEmpty());
}

void TestMainWindow::startUpWindowState()
{
    ScriptedPrompter prompter;
    // The requested state is applied while the window is built, before any show(), so windowState
    // already carries the flag.
    TfmMain a(prompter, m_dirs->startup(StartupOptions::WindowState::Minimized));
    QVERIFY(a.windowState().testFlag(Qt::WindowMinimized));
    TfmMain b(prompter, m_dirs->startup(StartupOptions::WindowState::Maximized));
    QVERIFY(b.windowState().testFlag(Qt::WindowMaximized));
    TfmMain c(prompter, m_dirs->startup());
    QCOMPARE(c.windowState(), Qt::WindowNoState);
    // Two windows, two working folders.
    QVERIFY(a.doc->workDir != b.doc->workDir);
}

// Destroying the window removes its working folder together with an image left in it, and says
// nothing.
void TestMainWindow::workDirRemovedAtEnd()
{
    ScriptedPrompter prompter;
    QString workDir;
    {
        TfmMain w(prompter, m_dirs->startup());
        workDir = w.doc->workDir;
        QVERIFY(test::writeFile(workDir + "/slide.jpg", "x"));
    }
    // The window went out of scope at the closing brace, so its clean-up has already run.
    QVERIFY(!QFileInfo::exists(workDir));
    QVERIFY(prompter.boxes.isEmpty());
}

// A .cjf file survives the clearing, so the folder cannot be removed; the failure shows as one
// Error box.
void TestMainWindow::workDirThatCannotGoIsReported()
{
    ScriptedPrompter prompter;
    QString workDir;
    {
        TfmMain w(prompter, m_dirs->startup());
        workDir = w.doc->workDir;
        QVERIFY(test::writeFile(workDir + "/show.cjf", "x")); // kept by the clearing
    }
    QVERIFY(QFileInfo::exists(workDir + "/show.cjf"));
    QCOMPARE(prompter.boxes.size(), 1);
    QCOMPARE(prompter.boxes.at(0).kind, Prompter::Kind::Error);
    // ENOTEMPTY is the errno for removing a folder that still has entries, passed through as the
    // generic I/O error text.
    QCOMPARE(prompter.boxes.at(0).text, QString("I/O error %1").arg(ENOTEMPTY));
}

// A cache where no working folder can be made is named at the start, once:
// the end of the run has nothing to remove and says nothing more.
void TestMainWindow::workFolderProblemIsSaidOnce_data()
{
    QTest::addColumn<QString>("cacheKind");
    QTest::newRow("cache under a plain file") << "under a file";
    QTest::newRow("cache is a plain file") << "a file";
    QTest::newRow("read-only cache") << "read-only";
}

void TestMainWindow::workFolderProblemIsSaidOnce()
{
    QFETCH(QString, cacheKind);
    QTemporaryDir tmp;
    QString cache = tmp.filePath("cache");
    // Each row stops the working folder another way: the cache's parent is a plain file, the cache
    // itself is a plain file, or the cache is read-only.
    if (cacheKind == "under a file") {
        QVERIFY(test::writeFile(tmp.filePath("plain"), "x"));
        cache = tmp.filePath("plain/cache");
    } else if (cacheKind == "a file") {
        QVERIFY(test::writeFile(cache, "x"));
    } else {
        // Root ignores permission bits, so the read-only case could not fail for it and is
        // skipped.
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QVERIFY(QDir().mkpath(cache));
        // The owner may read and enter the folder but not write, so no subfolder can be made in
        // it.
        QFile::setPermissions(cache, QFile::ReadOwner | QFile::ExeOwner);
    }
    // The old value is kept so it can be put back once the window is gone.
    const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", cache.toUtf8());
    ScriptedPrompter prompter;
    {
        TfmMain w(prompter, m_dirs->startup());
        w.show();
        // The warning has come by the time show() returns, and names the first folder tried,
        // number 1.
        QCOMPARE(prompter.boxes.size(), 1);
        QCOMPARE(prompter.boxes.at(0).kind, Prompter::Kind::Warning);
        QVERIFY2(prompter.boxes.at(0).text.contains(cache + "/Lumetra/~LumetraSlides1"),
                 qPrintable(prompter.boxes.at(0).text));
    }
    qputenv("XDG_CACHE_HOME", oldCache);
    // Write permission is given back so QTemporaryDir can delete the folder.
    QFile::setPermissions(cache, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Still one text after the window is destroyed: with no folder made, the end of the run shows
    // nothing more.
    QCOMPARE(prompter.texts().size(), 1); // nothing at the end
}

// Shipped tracks that could not be copied into the library (the program
// folder cannot be written) are said in the window at the first showing,
// not only on the terminal, and once.
void TestMainWindow::tracksNotCopiedAreSaidOnce()
{
    ScriptedPrompter prompter;
    StartupOptions startup = m_dirs->startup();
    // The list is filled in by hand in the start-up options the window receives.
    startup.tracksNotCopied = {"Waltz.mid", "March.mid"};
    TfmMain w(prompter, startup);
    w.show();
    QCOMPARE(prompter.boxes.size(), 1);
    QCOMPARE(prompter.boxes.first().kind, Prompter::Kind::Warning);
    // The text names the library folder, AudioTracks under the program folder, and each track, as
    // tracksNotCopiedText builds it.
    QCOMPARE(prompter.boxes.first().text,
             tracksNotCopiedText(m_dirs->program() + "/AudioTracks", {"Waltz.mid", "March.mid"}));
    w.hide();
    // Hiding and showing again, as around a show, must not repeat the warning.
    w.show(); // back from a show
    QCOMPARE(prompter.boxes.size(), 1);
}

void TestMainWindow::recentFilesLoaded()
{
    ScriptedPrompter prompter;
    // rctf in the program folder holds the recent list, one path per line with CRLF endings.
    const QString rctf = m_dirs->program() + "/rctf";
    const QString a = m_dirs->pics() + "/a.cjf", b = m_dirs->pics() + "/b.cjf";
    QVERIFY(test::writeFile(a, "x") && test::writeFile(b, "x"));
    // The middle entry names a file that does not exist; loading drops it and keeps the others in
    // their order, b then a.
    QVERIFY(test::writeFile(rctf, (b + "\r\n/gone/c.cjf\r\n" + a + "\r\n").toUtf8()));
    TfmMain w(prompter, m_dirs->startup());
    QCOMPARE(w.doc->recentFiles.items(), (QStringList{b, a}));
    // The pruned list was written back, and the menu shows it.
    QCOMPARE(test::readFile(rctf), (b + "\r\n" + a + "\r\n").toUtf8());
    QCOMPARE(w.miRecent->actions().size(), 2);
    // The menu holds one item per kept entry, in the list's order.
    QCOMPARE(w.miRecent->actions().at(0)->text(), b);
}

void TestMainWindow::firstShowAndReturns()
{
    // b is written before a, yet a comes first in the list, so order comes from the names, not
    // from when the files were made.
    QVERIFY(jpeg(m_dirs->pics() + "/b.jpg"));
    QVERIFY(jpeg(m_dirs->pics() + "/a.jpg"));
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    // The first show() clears firstShow.
    QVERIFY(!w.doc->firstShow);
    QCOMPARE(w.Splitter3->clb1Items->names(), (QStringList{"a.jpg", "b.jpg"}));
    // The first image is selected and previewed by name at once, while the image itself is ready
    // only later.
    QCOMPARE(w.Splitter3->clb1->selectedRow(), 0);
    QCOMPARE(w.pnPreview->fileName(), QString("a.jpg"));
    QTRY_VERIFY(w.pnPreview->imageShown()); // prepared off the user-interface thread
    QVERIFY(w.Splitter3->btSelAll->isEnabled());
    QVERIFY(w.btView->isEnabled());
    // Begin stays off: images are listed, but none is a slide yet.
    QVERIFY(!w.btBegin->isEnabled());
    // No slides, no tracks and zero seconds, with [Loop] since loop is on at start.
    QCOMPARE(panels(w), (QStringList{"Slides: 0", "Tracks: 0", "Duration: 0 seconds [Loop]"}));

    // A show ran: the window comes back and reflects the document again.
    w.hide();
    QVERIFY(jpeg(m_dirs->pics() + "/c.jpg"));
    // The document changes while the window is hidden; showing it again must rebuild the list and
    // check c.jpg, which is now a slide.
    w.doc->slideFiles.append(m_dirs->pics() + "/c.jpg");
    w.doc->slideCaptions.append(" ");
    w.show();
    QCOMPARE(w.Splitter3->clb1Items->names(), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    QVERIFY(w.Splitter3->clb1Items->isChecked(2));
    QVERIFY(w.btBegin->isEnabled());
    QCOMPARE(w.sbMain->sbPanel[0]->text(), QString("Slides: 1"));
    QVERIFY(prompter.boxes.isEmpty());
}

void TestMainWindow::keyboardFocusOnTheList_data()
{
    QTest::addColumn<int>("splash"); // milliseconds of the splash box, 0 for none
    QTest::addColumn<bool>("afterShow");
    QTest::newRow("start-up") << 0 << false;
    QTest::newRow("start-up after the splash") << 50 << false;
    QTest::newRow("back from a show") << 0 << true;
}

// Whenever the folder is listed and has images, the keys go to the list: Down
// selects the next image and leaves the delay alone.
void TestMainWindow::keyboardFocusOnTheList()
{
    QFETCH(int, splash);
    QFETCH(bool, afterShow);
    QVERIFY(jpeg(m_dirs->pics() + "/a.jpg"));
    QVERIFY(jpeg(m_dirs->pics() + "/b.jpg"));
    QVERIFY(jpeg(m_dirs->pics() + "/c.jpg"));
    ScriptedPrompter prompter;
    StartupOptions startup = m_dirs->startup();
    startup.splashMilliseconds = splash;
    // AppWindows, not a lone TfmMain, since the after-show case needs the show window too.
    AppWindows app(prompter, startup);
    TfmMain &w = app.fmMain();
    w.show();
    w.activateWindow();
    // Focus goes only to an active window, so the test waits until this one is active before
    // looking at it.
    QTRY_COMPARE(QApplication::activeWindow(), &w);
    if (afterShow) {
        w.doc->setMusicEnabled(false);
        QVERIFY(test::userToggle(w, "b.jpg"));
        // Focus is moved to the delay slider on purpose, so coming back must move it to the list
        // again.
        w.pnOptions->Delay->setFocus(Qt::OtherFocusReason);
        w.BeginSlideShow1->trigger();
        QVERIFY(app.fmShow().isVisible());
        // Escape ends the show and brings the main window back.
        QTest::keyClick(&app.fmShow(), Qt::Key_Escape);
        QVERIFY(w.isVisible());
        w.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &w);
    }
    ImageBrowser &b = *w.Splitter3;
    // QTRY_ waits, since the focus may reach the list only after a splash box closes or after the
    // return.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(b.clb1));
    const int delay = w.doc->delay();
    const int row = b.clb1->selectedRow();
    // One of the first two rows is selected, so Down can always move one further among three
    // images.
    QVERIFY(row >= 0 && row < 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(b.clb1->selectedRow(), row + 1);
    // Down must reach the list, not the slider, which would change the delay.
    QCOMPARE(w.doc->delay(), delay);
    QCOMPARE(prompter.boxes.size(), 0);
}

void TestMainWindow::closing_data()
{
    QTest::addColumn<QString>("showFile");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("closed");
    // Answers are queued in the order the Confirm boxes ask them.
    const int yes = int(Prompter::Answer::Yes), no = int(Prompter::Answer::No);
    // No to the first question stops there: no save question, and the window stays.
    QTest::newRow("no to quit") << "" << true << QList<int>{no} << QStringList{"Quit Lumetra?"} << false;
    QTest::newRow("quit unmodified") << "" << false << QList<int>{yes} << QStringList{"Quit Lumetra?"} << true;
    // An untitled show is offered as Untitled.cjf; No to saving still quits.
    QTest::newRow("quit modified untitled, no save")
        << "" << true << QList<int>{yes, no}
        << QStringList{"Quit Lumetra?", "Save Changes to Untitled.cjf?"} << true;
    QTest::newRow("quit modified named, save")
        << "Trip.cjf" << true << QList<int>{yes, yes}
        << QStringList{"Quit Lumetra?", "Save Changes to Trip.cjf?"} << true;
}

void TestMainWindow::closing()
{
    QFETCH(QString, showFile);
    QFETCH(bool, modified);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, texts);
    QFETCH(bool, closed);
    ScriptedPrompter prompter;
    // Answers are scripted before the window exists; unscripted counts any box that found none
    // left.
    for (int a : answers)
        prompter.answer(Prompter::Answer(a));
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    // A named show lives in the pictures folder; saving it on the way out
    // writes it there.
    if (!showFile.isEmpty())
        showFile = m_dirs->pics() + "/" + showFile;
    w.doc->showFile = showFile;
    // A save that did not happen leaves the show modified; one that wrote
    // it leaves it unmodified.
    w.doc->saveFinished(!modified);
    w.Exit1->trigger();
    // Only the named row both asks to save and says Yes, so its file must now exist in the
    // pictures folder.
    if (!showFile.isEmpty() && texts.size() == 2)
        QVERIFY(QFileInfo(showFile).isFile());
    QCOMPARE(prompter.texts(), texts);
    for (const auto &b : prompter.boxes) {
        QCOMPARE(b.kind, Prompter::Kind::Confirm);
        QCOMPARE(b.buttons, Prompter::Buttons::YesNo);
    }
    QCOMPARE(prompter.unscripted, 0);
    // A refused quit leaves the window visible; an accepted one hides it.
    QCOMPARE(w.isVisible(), !closed);
    if (closed) {
        // The browser left for the program folder, which is now current.
        QCOMPARE(w.Splitter3->dlb1->directory(), w.doc->exeDir);
        // On closing, the current directory moves to the program folder too.
        QCOMPARE(QDir::currentPath(), w.doc->exeDir);
    } else {
        QCOMPARE(w.Splitter3->dlb1->directory(), QDir(m_dirs->pics()).canonicalPath());
    }
}

void TestMainWindow::printSupportLoadsWhenFirstWanted()
{
    // A printer loads the platform's print support, which asks for the
    // default printer: not at start-up, only once printing is wanted.
    const auto printSupportLoaded = [] {
        // /proc/self/maps lists each file mapped into the process, so a path with /printsupport/
        // in it means print support is loaded.
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/printsupport/");
    };
    ScriptedPrompter prompter;
    AppWindows app(prompter, m_dirs->startup());
    app.fmMain().show();
    QVERIFY(QTest::qWaitForWindowExposed(&app.fmMain()));
    // Start-up and the first showing load no print support.
    QVERIFY(!printSupportLoaded());
    TfmPreview &preview = app.fmPreview();
    // The first call makes the preview, which loads print support; the second returns the same
    // object.
    QCOMPARE(&app.fmPreview(), &preview); // made once, kept
    QVERIFY(printSupportLoaded());
    // It gets its help as the other dialogs do: the title bar's help button.
    QVERIFY(preview.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
}

void TestMainWindow::windowsCreatedAndDestroyedInOrder()
{
    ScriptedPrompter prompter;
    auto app = std::make_unique<AppWindows>(prompter, m_dirs->startup());
    // Each window is fetched once here, in the listed order.
    const QList<QObject *> windows{&app->fmMain(), &app->fmShow(), &app->fmSelectSong(),
                                   &app->fmArrange(), &app->fmView(), &app->fmPreview(),
                                   &app->fmCaption(), &app->fmQueryMusicSelect()};
    const QStringList names{"fmMain", "fmShow", "fmSelectSong", "fmArrange", "fmView",
                            "fmPreview", "fmCaption", "fmQueryMusicSelect"};
    QStringList destroyed;
    for (int i = 0; i < windows.size(); ++i) {
        QVERIFY2(windows.at(i), qPrintable(names.at(i)));
        QCOMPARE(windows.at(i)->objectName(), names.at(i));
        const QString n = names.at(i);
        // n is captured by value, as it changes each pass; destroyed by reference, as it outlives
        // every window.
        connect(windows.at(i), &QObject::destroyed, this, [&destroyed, n] { destroyed.append(n); });
    }
    // The show window exists from the start but stays hidden until a show begins.
    QVERIFY(!app->fmShow().isVisible());
    const QString workDir = app->fmMain().doc->workDir;
    app.reset();
    // Windows go in reverse of the listed order: fmQueryMusicSelect first, fmMain last.
    QCOMPARE(destroyed, QStringList(names.rbegin(), names.rend()));
    // Tearing down the windows also removes the working folder.
    QVERIFY(!QFileInfo::exists(workDir));
}

void TestMainWindow::checkBoxHandlers_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("chkAutoSize") << "chkAutoSize";
    QTest::newRow("chkLoop") << "chkLoop";
    QTest::newRow("chkAdvance") << "chkAdvance";
    QTest::newRow("chkSEnable") << "chkSEnable";
}

void TestMainWindow::checkBoxHandlers()
{
    QFETCH(QString, box);
    ScriptedPrompter prompter;
    AppWindows app(prompter, m_dirs->startup());
    TfmMain &w = app.fmMain();
    TfmShow &show = app.fmShow();
    w.show();
    // The box is found by object name, which each data tag gives.
    QCheckBox *c = w.findChild<QCheckBox *>(box);
    QVERIFY(c);
    const QStringList before = panels(w);
    QVERIFY(!w.doc->modified());
    // By code: the handler runs.
    c->setChecked(false);
    QVERIFY(w.doc->modified());
    // Advance off hides the delay slider and both its labels, and the duration then has no fixed
    // length.
    if (box == "chkAdvance") {
        QVERIFY(!w.doc->advance());
        QVERIFY(w.pnOptions->LbDelay->isHidden() && w.pnOptions->Delay->isHidden() && w.pnOptions->lbDelay2->isHidden());
        QCOMPARE(w.sbMain->sbPanel[2]->text(), QString("Duration: [manual advance]"));
    } else if (box == "chkLoop") {
        QVERIFY(!w.doc->loop());
        // Loop off drops the [Loop] mark from the duration.
        QCOMPARE(w.sbMain->sbPanel[2]->text(), QString("Duration: 0 seconds"));
    } else if (box == "chkAutoSize") {
        QVERIFY(!w.doc->autoSize());
        // Auto size off turns off stretching in the show window.
        QVERIFY(!show.stretch());
    } else {
        // Music off reaches the show window's musicOn but changes no panel.
        QVERIFY(!w.doc->musicEnabled());
        QVERIFY(!show.musicOn);
        QCOMPARE(panels(w), before); // music leaves the status bar alone
    }
    // By the user: a click toggles it back and runs the handler again.
    w.doc->saveFinished(true);
    // The click lands 8 pixels in at mid-height, on the indicator, which toggles the box.
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
    QVERIFY(c->isChecked());
    QVERIFY(w.doc->modified());
    // Back on, the panels read as they did before the first change.
    QCOMPARE(panels(w), before);
    QVERIFY(!w.pnOptions->LbDelay->isHidden());
    QVERIFY(show.stretch() && show.musicOn);
    // By the document (as Open sets options): the box follows.
    w.doc->saveFinished(true);
    if (box == "chkLoop")
        w.doc->setLoop(false);
    else if (box == "chkAdvance")
        w.doc->setAdvance(false);
    else if (box == "chkAutoSize")
        w.doc->setAutoSize(false);
    else
        w.doc->setMusicEnabled(false);
    QVERIFY(!c->isChecked());
    QVERIFY(w.doc->modified());
}

void TestMainWindow::checkBoxSetToSameValueRunsNothing()
{
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    for (QCheckBox *c : {w.pnOptions->chkAutoSize, w.pnOptions->chkLoop, w.pnOptions->chkAdvance, w.pnOptions->chkSEnable})
        c->setChecked(true);
    w.doc->setAdvance(true);
    w.doc->setDelay(10);
    QVERIFY(!w.doc->modified());
}

void TestMainWindow::delayByUserAndByCode()
{
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    // One slide makes the duration panel show a number of seconds.
    w.doc->slideFiles.append("/p/a.jpg");
    // The user: a key moves the track bar one step, a page step five.
    QTest::keyClick(w.pnOptions->Delay, Qt::Key_Right);
    // One step right: 10 to 11; the label, the timer at 11000 ms and the duration, one slide times
    // 11 s, all follow.
    QCOMPARE(w.doc->delay(), 11);
    QVERIFY(w.doc->modified());
    QCOMPARE(w.pnOptions->LbDelay->text(), QString(": 11 Sec"));
    QCOMPARE(w.ShowTimer->interval(), 11000);
    QCOMPARE(w.sbMain->sbPanel[2]->text(), QString("Duration: 11 seconds [Loop]"));
    // Ten page steps of 5 would pass 45, but the slider stops at its maximum.
    for (int i = 0; i < 10; ++i)
        w.pnOptions->Delay->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(w.doc->delay(), 45);
    QCOMPARE(w.ShowTimer->interval(), 45000);
    // Code (Open): no DelayChange, no modified, but the timer and label follow.
    w.doc->saveFinished(true);
    w.doc->setDelay(30);
    QCOMPARE(w.pnOptions->Delay->value(), 30);
    QVERIFY(!w.doc->modified());
    QCOMPARE(w.pnOptions->LbDelay->text(), QString(": 30 Sec"));
    QCOMPARE(w.ShowTimer->interval(), 30000);
    w.doc->setDelay(99); // out of range from a file: the nearer end
    QCOMPARE(w.pnOptions->Delay->value(), 45);
    QVERIFY(!w.doc->modified());
    // The track bar set by code directly: the document follows, still no DelayChange.
    w.pnOptions->Delay->setValue(20);
    QCOMPARE(w.doc->delay(), 20);
    QVERIFY(!w.doc->modified());
    QCOMPARE(w.pnOptions->LbDelay->text(), QString(": 20 Sec"));
    QCOMPARE(w.ShowTimer->interval(), 20000);
    // The user pressing against the end changes nothing.
    w.pnOptions->Delay->setValue(45);
    // At 45 already, Right moves nothing, so no change is signalled.
    QTest::keyClick(w.pnOptions->Delay, Qt::Key_Right);
    QVERIFY(!w.doc->modified());
    // Dragging the handle is a user move too.
    w.pnOptions->Delay->setSliderDown(true);
    w.pnOptions->Delay->setSliderPosition(8);
    w.pnOptions->Delay->setSliderDown(false);
    QCOMPARE(w.doc->delay(), 8);
    QVERIFY(w.doc->modified());
}

void TestMainWindow::statusTexts()
{
    QVERIFY(jpeg(m_dirs->pics() + "/a.jpg"));
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    w.doc->trackFiles.append("/t/song.mid");
    // Checking the row in the model makes a.jpg a slide, so the panels count it.
    QVERIFY(w.Splitter3->clb1Items->setData(w.Splitter3->clb1Items->index(0), Qt::Checked, Qt::CheckStateRole));
    // One slide at the default 10 s, looping: 10 seconds.
    QCOMPARE(panels(w), (QStringList{"Slides: 1", "Tracks: 1", "Duration: 10 seconds [Loop]"}));
    for (int i = 0; i < 11; ++i)
        w.doc->slideFiles.append(QString("/p/%1.jpg").arg(i));
    // Appending to slideFiles does not refresh the bar, so it is refreshed here by hand.
    w.UpdateStatusBar();
    QCOMPARE(w.sbMain->sbPanel[2]->text(), QString("Duration: 2 minutes  [Loop]"));
    // Advance off replaces the length with manual advance.
    w.pnOptions->chkAdvance->setChecked(false);
    QCOMPARE(w.sbMain->sbPanel[2]->text(), QString("Duration: [manual advance]"));
}

void TestMainWindow::optionsMenuEnabling()
{
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show(); // an empty folder
    // The items are set when the menu is about to show, so emitting the signal runs that update
    // without opening the menu.
    emit w.Options1->aboutToShow();
    QVERIFY(!w.ArrangeSlides1->isEnabled());
    QVERIFY(!w.ViewImage1->isEnabled());
    QVERIFY(!w.EditSlideCaption1->isEnabled());
    QVERIFY(w.ImportMusicFilemid1->isEnabled());
    QVERIFY(jpeg(m_dirs->pics() + "/a.jpg"));
    // ListImages rereads the folder so a.jpg is listed; View and Caption need an image in the
    // list, Arrange needs two slides.
    w.Splitter3->ListImages();
    w.doc->slideFiles.append("/p/a.jpg");
    emit w.Options1->aboutToShow();
    QVERIFY(!w.ArrangeSlides1->isEnabled()); // one slide
    QVERIFY(w.ViewImage1->isEnabled());
    QVERIFY(w.EditSlideCaption1->isEnabled());
    w.doc->slideFiles.append("/p/b.jpg");
    emit w.Options1->aboutToShow();
    QVERIFY(w.ArrangeSlides1->isEnabled());
}

void TestMainWindow::fileMenuEnabling()
{
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    emit w.File1->aboutToShow();
    // Recent files, Begin and Export Video follow the document at aboutToShow: off with no recent
    // file and no slide.
    QVERIFY(!w.miRecent->menuAction()->isEnabled());
    QVERIFY(!w.BeginSlideShow1->isEnabled());
    QVERIFY(!w.ExportVideo1->isEnabled());
    w.doc->recentFiles.append("/shows/a.cjf");
    w.doc->slideFiles.append("/p/a.jpg");
    emit w.File1->aboutToShow();
    QVERIFY(w.miRecent->menuAction()->isEnabled());
    QVERIFY(w.BeginSlideShow1->isEnabled());
    // "Export &Video..." follows "Save &As", with Ctrl+E, once there are slides.
    QVERIFY(w.ExportVideo1->isEnabled());
    QCOMPARE(w.ExportVideo1->text(), QString("Export &Video..."));
    QCOMPARE(w.ExportVideo1->shortcut(), QKeySequence("Ctrl+E"));
    const QList<QAction *> items = w.File1->actions();
    // Export Video sits directly after Save As among the menu's actions.
    QCOMPARE(items.indexOf(w.ExportVideo1), items.indexOf(w.SaveAs1) + 1);
}

void TestMainWindow::appExceptionText()
{
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    // AppException shows an Error box with OK only; its text is mapped as appExceptionText maps
    // it, so only the exact 21 message changes.
    w.AppException("I/O error 21");
    w.AppException("I/O error 210");
    QCOMPARE(prompter.texts(),
             (QStringList{"Drive not ready.  Be sure disk or media is inserted into drive.",
                          "I/O error 210"}));
    QCOMPARE(prompter.boxes.at(0).kind, Prompter::Kind::Error);
    QCOMPARE(prompter.boxes.at(0).buttons, Prompter::Buttons::Ok);
}

void TestMainWindow::dropsAccepted()
{
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/shows/Trip.cjf")});
    // A drag carrying a local file URL is accepted; one carrying plain text is refused.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &enter);
    QVERIFY(enter.isAccepted());
    QMimeData text;
    text.setText("not a file");
    QDragEnterEvent other(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &other);
    QVERIFY(!other.isAccepted());
}

// A speed button or push button and its menu item are one command: one
// trigger, one enabled state.
void TestMainWindow::buttonsAreViewsOfCommands()
{
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    const QList<QPair<QToolButton *, QAction *>> speed{{w.btView, w.ViewImage1},
                                                       {w.btCaption, w.EditSlideCaption1},
                                                       {w.btArrange, w.ArrangeSlides1},
                                                       {w.btOpen, w.Open1},
                                                       {w.btSave, w.SaveSildeShow1}};
    // Each tool button takes its action as default action, so trigger and enabled state come from
    // that action.
    for (const auto &[button, command] : speed)
        QCOMPARE(button->defaultAction(), command);
    QSignalSpy begin(w.BeginSlideShow1, &QAction::triggered);
    QSignalSpy audio(w.SelectAudio1, &QAction::triggered);
    w.BeginSlideShow1->setEnabled(true);
    // Enabling the action enables the push button, so the two stay bound.
    QVERIFY(w.btBegin->isEnabled());
    w.btBegin->click();
    // btSelectAudio on the options panel triggers SelectAudio1.
    w.pnOptions->btSelectAudio->click();
    QCOMPARE(begin.size(), 1);
    QCOMPARE(audio.size(), 1);
    // F5 begins the show, as in presentation programs.
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.BeginSlideShow1->setEnabled(true); // showing the window renewed it from the empty show
    // F5 goes through the action's shortcut, so it triggers only while the action is enabled: the
    // later press, with it off, counts nothing.
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(begin.size(), 2);
    w.BeginSlideShow1->setEnabled(false);
    QVERIFY(!w.btBegin->isEnabled());
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(begin.size(), 2);
    w.SelectAudio1->setEnabled(false);
    QVERIFY(!w.pnOptions->btSelectAudio->isEnabled());
}

void TestMainWindow::commandsEnabledFromTheDocument_data()
{
    QTest::addColumn<int>("images");
    QTest::addColumn<int>("slides");
    QTest::addColumn<QList<bool>>("enabled"); // arrange, begin, view, caption
    QTest::newRow("empty folder, no slides") << 0 << 0 << QList<bool>{false, false, false, false};
    QTest::newRow("images, no slides") << 2 << 0 << QList<bool>{false, false, true, true};
    // Slides outside the listed folder enable Begin only; View and Caption need images in the
    // list.
    QTest::newRow("one slide elsewhere") << 0 << 1 << QList<bool>{false, true, false, false};
    // Arrange needs at least two slides.
    QTest::newRow("two slides") << 1 << 2 << QList<bool>{true, true, true, true};
}

void TestMainWindow::commandsEnabledFromTheDocument()
{
    QFETCH(int, images);
    QFETCH(int, slides);
    QFETCH(QList<bool>, enabled);
    for (int i = 0; i < images; ++i)
        QVERIFY(jpeg(m_dirs->pics() + QString("/%1.jpg").arg(i)));
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    // Slides are added before show(), when the window reads the document to set its commands.
    for (int i = 0; i < slides; ++i)
        w.doc->slideFiles.append(QString("/elsewhere/s%1.jpg").arg(i));
    w.show();
    const QList<QAction *> commands{w.ArrangeSlides1, w.BeginSlideShow1, w.ViewImage1,
                                    w.EditSlideCaption1};
    const QList<QWidget *> buttons{w.btArrange, w.btBegin, w.btView, w.btCaption};
    for (int i = 0; i < commands.size(); ++i) {
        QVERIFY2(commands.at(i)->isEnabled() == enabled.at(i), qPrintable(commands.at(i)->objectName()));
        QVERIFY2(buttons.at(i)->isEnabled() == enabled.at(i), qPrintable(buttons.at(i)->objectName()));
    }
}

void TestMainWindow::widerAndTallerWindowGivesTheRoomToTheImageList()
{
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const int list = w.Splitter3->pn3->width();
    const int folders = w.Splitter3->pn2->width();
    const int column = w.pnControl->width();
    w.resize(w.width() + 400, w.height() + 300);
    QCoreApplication::processEvents();
    // The control column and the folder list keep their widths; all 400 extra pixels go to the
    // image list.
    QCOMPARE(w.pnControl->width(), column);
    QCOMPARE(w.Splitter3->pn2->width(), folders);
    QCOMPARE(w.Splitter3->pn3->width(), list + 400);
    // Begin Show and Select All sit at the bottom of the control column,
    // side by side, under everything else in it.
    const QRect begin = inWindow(w.btBegin, &w);
    const QRect selectAll = inWindow(w.Splitter3->btSelAll, &w);
    const QRect column_ = inWindow(w.pnControl, &w);
    // Begin must end within 12 pixels of the column's bottom; the gap is printed on failure.
    QVERIFY2(column_.bottom() - begin.bottom() <= 12, qPrintable(QString::number(column_.bottom() - begin.bottom())));
    QVERIFY(qAbs(selectAll.center().y() - begin.center().y()) <= 2);
    QVERIFY(begin.top() > inWindow(w.pnOptions, &w).bottom());
    QVERIFY(begin.top() > inWindow(w.Bevel2, &w).bottom());
}

void TestMainWindow::minimumSizeHoldsTheLayout()
{
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QSize designed = w.size();
    QVERIFY(w.minimumWidth() > 300);
    QVERIFY(w.minimumHeight() > 300);
    QVERIFY(w.minimumWidth() <= designed.width());
    QVERIFY(w.minimumHeight() <= designed.height());
    // Asking for 1 by 1 pixel is clamped to the minimum size.
    w.resize(1, 1);
    QCoreApplication::processEvents();
    QCOMPARE(w.size(), w.minimumSize());
    // At that size no container may have a child outside it, squeezed to nothing, or overlapping
    // another.
    for (const QWidget *container : std::initializer_list<const QWidget *>{
             w.centralWidget(), w.pnControl, w.pnOptions, w.Bevel2, w.Splitter3->pn3,
             w.Splitter3->pn2, w.Splitter3->pn7}) {
        const QStringList faults = layoutFaults(container);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }
    // The lists keep room for a few rows and a readable name.
    QVERIFY(w.Splitter3->clb1->width() >= 100);
    QVERIFY(w.Splitter3->clb1->height() >= 80);
    QVERIFY(w.Splitter3->dlb1->height() >= 60);
}

void TestMainWindow::standardShortcuts_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("new") << "NewSlideShow1" << QKeySequence("Ctrl+N");
    QTest::newRow("open") << "Open1" << QKeySequence("Ctrl+O");
    QTest::newRow("save") << "SaveSildeShow1" << QKeySequence("Ctrl+S");
    QTest::newRow("save as") << "SaveAs1" << QKeySequence("Ctrl+Shift+S");
    QTest::newRow("quit") << "Exit1" << QKeySequence("Ctrl+Q");
}

void TestMainWindow::standardShortcuts()
{
    QFETCH(QString, command);
    QFETCH(QKeySequence, keys);
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QAction *action = w.findChild<QAction *>(command);
    QVERIFY(action);
    QCOMPARE(action->shortcut(), keys);
    // The menu's own letter is still there.
    QVERIFY(action->text().contains('&'));
    // What the command asks is declined: a file dialog cancelled, "Quit
    // Lumetra?" answered No.
    if (command == "Exit1")
        prompter.answer(Prompter::Answer::No);
    else if (command != "NewSlideShow1")
        prompter.choose(QString());
    QSignalSpy triggered(action, &QAction::triggered);
    // The keys go to the window, so the shortcut path is tested, not a direct trigger.
    QTest::keySequence(&w, keys);
    QCOMPARE(triggered.size(), 1);
    // No box found itself without a scripted answer, and each scripted answer was used.
    QCOMPARE(prompter.unscripted, 0);
    QVERIFY(!prompter.answersLeft());
    QVERIFY(w.isVisible());
}

// QTEST_MAIN makes a QApplication, which these widget tests need.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
