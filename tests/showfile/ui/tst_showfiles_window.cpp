// SPDX-License-Identifier: GPL-3.0-or-later
// New, Open and Save through the real main window: menus, the Recent Files
// menu, drops and the command line.
#include "app/ui/appwindows.h"
#include "app/ui/mainwindow.h"
#include "browser/checklistmodel.h"
#include "browser/ui/folderlist.h"
#include "browser/ui/imagebrowser.h"
#include "browser/ui/imagechecklist.h"
#include "common/ui/previewpanel.h"
#include "browser/ui/optionspanel.h"
#include "showfile/ui/recentfilesmenu.h"
#include "show/ui/showwindow.h"
#include "testsupport.h"
#include "windowtest.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QProgressDialog>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace lumetra;
using test::jpeg;
using test::userToggle;
using test::ScriptedPrompter;

namespace {

QStringList nameParts(const QStringList &paths)
{
    QStringList out;
    for (const QString &p : paths)
        out.append(QFileInfo(p).fileName());
    return out;
}

// Synthesised drops do not pass the application's drag bookkeeping, so the
// test hands the event to the window's own handler.
struct DropWindow : TfmMain {
    using TfmMain::TfmMain;
    using TfmMain::dropEvent;
};

// Drops the files on the window; whether it took the drop.
bool drop(DropWindow &w, const QStringList &paths)
{
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls.append(QUrl::fromLocalFile(p));
    mime.setUrls(urls);
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    w.dropEvent(&event);
    return event.isAccepted();
}

} // namespace

class TestShowFilesWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { m_dirs = std::make_unique<test::WindowFolders>(); }
    void cleanup() { m_dirs.reset(); }

    // Tick images in two folders, set options, save, New, and open the saved
    // file from the Recent Files menu: the same show comes back.
    void roundTripThroughRecentFiles()
    {
        const QString x = dir() + "/X", y = dir() + "/Y";
        QVERIFY(jpeg(x + "/b.jpg", QColor(Qt::red)));
        QVERIFY(jpeg(x + "/a.jpg", QColor(Qt::green)));
        QVERIFY(jpeg(y + "/c.jpg", QColor(Qt::blue)));
        QVERIFY(jpeg(y + "/d & e.jpg", QColor(Qt::yellow)));
        ScriptedPrompter prompter;
        AppWindows app(prompter, m_dirs->startup());
        TfmMain &w = app.fmMain();
        TfmShow &showWindow = app.fmShow();
        w.show();

        w.Splitter3->dlb1->setDirectory(x);
        QVERIFY(userToggle(w, "b.jpg"));
        QVERIFY(userToggle(w, "a.jpg"));
        w.Splitter3->dlb1->setDirectory(y);
        QVERIFY(userToggle(w, "d & e.jpg"));
        QVERIFY(userToggle(w, "c.jpg"));
        w.doc->slideCaptions.put(1, QStringLiteral("Green apple"));
        w.pnOptions->chkLoop->click();
        w.pnOptions->chkSEnable->click();
        w.pnOptions->Delay->setSliderPosition(23);
        w.pnOptions->Delay->triggerAction(QAbstractSlider::SliderMove);
        QCOMPARE(w.doc->delay(), 23);
        QVERIFY(w.doc->modified());
        const QStringList slides = nameParts(w.doc->slideFiles.items());
        QCOMPARE(slides, (QStringList{"b.jpg", "a.jpg", "d & e.jpg", "c.jpg"}));

        const QString show = dir() + "/shows/Trip.cjf";
        QDir().mkpath(dir() + "/shows");
        prompter.choose(dir() + "/shows/Trip");
        w.SaveAs1->trigger();
        QCOMPARE(w.doc->showFile, show);
        QVERIFY(!w.doc->modified());
        QCOMPARE(w.windowTitle(), QStringLiteral("Lumetra - Trip"));
        QCOMPARE(showWindow.windowTitle(), QStringLiteral("SlideShow: Trip"));
        QCOMPARE(w.miRecent->actions().size(), 1);
        QCOMPARE(w.miRecent->actions().first()->text(), show);

        w.NewSlideShow1->trigger();
        QVERIFY(w.doc->slideFiles.isEmpty());
        QCOMPARE(w.windowTitle(), QStringLiteral("Lumetra - Untitled"));
        QCOMPARE(showWindow.windowTitle(), QStringLiteral("SlideShow: Untitled"));
        // New keeps the options: put them back to the start-up values so the
        // open has to restore them.
        w.pnOptions->chkLoop->setChecked(true);
        w.pnOptions->chkSEnable->setChecked(true);
        w.doc->setDelay(10);
        w.doc->saveFinished(true);

        w.miRecent->actions().first()->trigger();
        QTRY_COMPARE(w.doc->showFile, show);
        QCOMPARE(prompter.boxes.size(), 0);
        QCOMPARE(nameParts(w.doc->slideFiles.items()), slides);
        QCOMPARE(w.doc->slideCaptions.at(1), QStringLiteral("Green apple"));
        QVERIFY(!w.doc->loop() && !w.pnOptions->chkLoop->isChecked());
        QVERIFY(!w.doc->musicEnabled() && !showWindow.musicOn);
        QVERIFY(w.doc->advance() && w.doc->autoSize());
        QCOMPARE(w.pnOptions->Delay->value(), 23);
        QCOMPARE(w.ShowTimer->interval(), 23000);
        QVERIFY(!w.doc->modified());
        // The browser shows the working folder with the slides ticked.
        QCOMPARE(w.Splitter3->dlb1->directory(), QDir(w.doc->workDir).canonicalPath());
        QCOMPARE(w.Splitter3->clb1Items->checkItems().size(), 4);
        for (const CheckItem &item : w.Splitter3->clb1Items->checkItems())
            QVERIFY(item.checked);
        // The unpacked slides are the saved pictures.
        QCOMPARE(QImage(w.doc->slideFiles.at(1)).pixelColor(5, 5).green() > 200, true);

        // The command-line companion reads the same show.
        QProcess tool;
        tool.start(QStringLiteral(LUMETRA_CJF_TOOL), {"list", "--json", show});
        QVERIFY(tool.waitForFinished(20000));
        QCOMPARE(tool.exitCode(), 0);
        const QJsonObject json = QJsonDocument::fromJson(tool.readAllStandardOutput()).object();
        QCOMPARE(json.value("delaySeconds").toInt(), 23);
        QCOMPARE(json.value("loopShow").toBool(), false);
        QCOMPARE(json.value("musicEnabled").toBool(), false);
        QCOMPARE(json.value("autoAdvance").toBool(), true);
        QCOMPARE(json.value("fitToWindow").toBool(), true);
        const QJsonArray entries = json.value("entries").toArray();
        QCOMPARE(entries.size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(entries.at(i).toObject().value("name").toString(), slides.at(i));
        QCOMPARE(entries.at(1).toObject().value("caption").toString(), QStringLiteral("Green apple"));
    }

    // Of three dropped files only the first opens; a dropped folder is refused.
    void dropOpensTheFirstFile()
    {
        ScriptedPrompter prompter;
        DropWindow w(prompter, m_dirs->startup());
        w.show();
        const QString show = makeShow("dropped.cjf", {"p.jpg", "q.jpg"});
        QVERIFY(!show.isEmpty());
        const QString other = makeShow("other.cjf", {"r.jpg"});
        QVERIFY(!other.isEmpty());
        QVERIFY(drop(w, {show, other, dir() + "/notes.txt"}));
        QTRY_COMPARE(w.doc->showFile, show);
        QCOMPARE(nameParts(w.doc->slideFiles.items()), (QStringList{"p.jpg", "q.jpg"}));
        QVERIFY(prompter.boxes.isEmpty());

        const QString folder = dir() + "/a folder.cjf";
        QDir().mkpath(folder);
        QVERIFY(drop(w, {folder}));
        QTRY_COMPARE(prompter.texts(), QStringList{"Unable to locate file " + folder});
        QCOMPARE(w.doc->showFile, show);
    }

    // A dropped path arrives whole, however long it is.
    void longDroppedPathArrivesWhole()
    {
        ScriptedPrompter prompter;
        DropWindow w(prompter, m_dirs->startup());
        w.show();
        QString deep = dir();
        while (deep.size() < 300)
            deep += "/a-rather-long-folder-name";
        const QString show = makeShow(deep.mid(dir().size() + 1) + "/show.cjf", {"s.jpg"});
        QVERIFY(!show.isEmpty());
        QVERIFY(show.size() > 300);
        QVERIFY(drop(w, {show}));
        QTRY_COMPARE(w.doc->showFile, show);
        QVERIFY(prompter.boxes.isEmpty());
    }

    void commandLineShowOpensAfterFirstShowing()
    {
        const QString show = makeShow("cmdline.cjf", {"m.jpg", "n.jpg", "o.jpg"});
        QVERIFY(!show.isEmpty());
        ScriptedPrompter prompter;
        StartupOptions options = m_dirs->startup();
        options.showPath = show;
        TfmMain w(prompter, options);
        QVERIFY(w.doc->slideFiles.isEmpty());
        w.show();
        QCOMPARE(w.doc->showFile, show);
        QCOMPARE(w.doc->slideFiles.count(), 3);
        QCOMPARE(w.windowTitle(), QStringLiteral("Lumetra - cmdline"));
        QVERIFY(!w.doc->modified());
        // The progress dialog is gone with the work and does not pop up later.
        QTest::qWait(600);
        QVERIFY(w.findChildren<QProgressDialog *>().isEmpty());
        QVERIFY(prompter.boxes.isEmpty());
    }

    // A cache folder that cannot be written is named once, at start; an open
    // then names the working folder, not the show.
    void unwritableCacheIsNamedAtStart()
    {
        const QString show = makeShow("cached.cjf", {"m.jpg"});
        QVERIFY(!show.isEmpty());
        QVERIFY(test::writeFile(m_dirs->cache() + "/plain", "a file where the cache should be"));
        qputenv("XDG_CACHE_HOME", (m_dirs->cache() + "/plain/cache").toUtf8());
        ScriptedPrompter prompter;
        StartupOptions options = m_dirs->startup();
        options.showPath = show;
        TfmMain w(prompter, options);
        w.show();
        const QString work = m_dirs->cache() + "/plain/cache/Lumetra/~LumetraSlides1";
        const QString cause = ": " + QString::fromLocal8Bit(std::strerror(ENOTDIR));
        QCOMPARE(prompter.texts(),
                 (QStringList{"The working folder, where opened shows are unpacked, cannot be created:\n" + work
                                  + cause + "\nShows cannot be opened until it can.",
                              "The show cannot be opened: the working folder, where it is unpacked, cannot be "
                              "written:\n" + work + cause}));
        QCOMPARE(prompter.boxes.first().kind, Prompter::Kind::Warning);
        QVERIFY(w.doc->showFile.isEmpty());
        // Said once: the window shown again says nothing more.
        w.hide();
        w.show();
        QCOMPARE(prompter.boxes.size(), 2);
    }

    // A save that fails on the way out keeps the window and the show.
    void failedSaveOnCloseKeepsTheWindow()
    {
        QVERIFY(jpeg(dir() + "/pics/a.jpg"));
        ScriptedPrompter prompter;
        TfmMain w(prompter, m_dirs->startup());
        w.show();
        w.Splitter3->dlb1->setDirectory(dir() + "/pics");
        QVERIFY(userToggle(w, "a.jpg"));
        const QString target = dir() + "/taken.cjf";
        QDir().mkpath(target); // a folder stands where the show should go
        w.doc->showFile = target;
        prompter.answer(Prompter::Answer::Yes); // quit
        prompter.answer(Prompter::Answer::Yes); // save changes
        w.Exit1->trigger();
        QVERIFY(w.isVisible());
        QVERIFY(w.doc->modified());
        QCOMPARE(prompter.boxes.size(), 3);
        QVERIFY(prompter.boxes.at(2).text.startsWith("Unable to write file " + target));
        QCOMPARE(w.doc->slideFiles.count(), 1);
    }

    // A second show opened while the working folder is shown: the list is
    // not left scrolled where the first show was; its first image is the
    // selected, previewed one, in view.
    void openBringsTheFirstImageIntoView()
    {
        QStringList first, second;
        for (int i = 0; i < 50; ++i) {
            first.append(QString("first%1.jpg").arg(i, 2, 10, QChar('0')));
            second.append(QString("second%1.jpg").arg(i, 2, 10, QChar('0')));
        }
        const QString a = makeShow("a.cjf", first);
        const QString b = makeShow("b.cjf", second);
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        ScriptedPrompter prompter;
        TfmMain w(prompter, m_dirs->startup());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.LoadShow(a);
        ImageCheckList *list = w.Splitter3->clb1;
        list->selectRow(49);
        list->scrollToBottom();
        QVERIFY(!list->viewport()->rect().intersects(list->visualRect(w.Splitter3->clb1Items->index(0))));

        w.LoadShow(b);
        QCOMPARE(w.Splitter3->clb1Items->name(0), QString("second00.jpg"));
        QCOMPARE(list->selectedRow(), 0);
        QCOMPARE(w.pnPreview->fileName(), QString("second00.jpg"));
        QVERIFY(list->viewport()->rect().contains(list->visualRect(w.Splitter3->clb1Items->index(0))));
        QVERIFY(prompter.boxes.isEmpty());
    }

private:
    QString dir() const { return QDir(m_dirs->pics()).canonicalPath(); }

    // A show of small JPEGs written through the reader's own writer; empty
    // when it could not be written.
    QString makeShow(const QString &rel, const QStringList &slides)
    {
        ShowDocument d;
        const QString src = dir() + "/src-" + QFileInfo(rel).completeBaseName();
        for (const QString &s : slides) {
            if (!jpeg(src + "/" + s))
                return QString();
            d.slideFiles.append(src + "/" + s);
            d.slideCaptions.append(" ");
        }
        const QString path = dir() + "/" + rel;
        QDir().mkpath(QFileInfo(path).absolutePath());
        d.buildPackList();
        if (!CombineFiles(d.packFiles.items(), path,
                          TCjfHeader::make(int(slides.size()), 10, true, true, true, true),
                          d.slideCaptions))
            return QString();
        return path;
    }

    std::unique_ptr<test::WindowFolders> m_dirs;
};

QTEST_MAIN(TestShowFilesWindow)
#include "tst_showfiles_window.moc"
