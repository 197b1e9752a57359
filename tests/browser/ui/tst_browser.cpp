// SPDX-License-Identifier: GPL-3.0-or-later
// The image browser: ticking, Select All, Enter and double-click, the preview
// pane, the drive box and folder list, and odd input.
#include "app/ui/mainwindow.h"
#include "browser/checklistmodel.h"
#include "browser/ui/drivebox.h"
#include "browser/ui/folderlist.h"
#include "browser/ui/imagebrowser.h"
#include "browser/ui/imagechecklist.h"
#include "browser/ui/statuspanels.h"
#include "common/ui/previewpanel.h"
#include "testsupport.h"
#include "windowtest.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <unistd.h>

using namespace lumetra;
using test::jpeg;
using test::row;
using test::userToggle;
using test::ScriptedPrompter;

namespace {

// Resolves symlinks and dot segments so expected paths compare equal to those the browser reports;
// a path that does not exist gives an empty string.
QString canon(const QString &p)
{
    return QDir(p).canonicalPath();
}

// ShowPreview as the browser calls it: with the image's slide number.
bool showPreview(TfmMain &w, const QString &path)
{
    // indexOf gives -1 for a file that is not a slide, which the pane shows as a plain "Preview"
    // with no slide number.
    return w.pnPreview->ShowPreview(path, w.doc->slideFiles.indexOf(path));
}

} // namespace

// Drives a full TfmMain over real files in temporary folders, with a ScriptedPrompter whose
// recorded boxes the tests inspect.
class TestBrowser : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tickingAcrossTwoFolders();
    void limitWithSelectAllInFolderOf2000();
    void limitWhenTickingOneMore();
    void selectAllCaptionRules();
    void enterAndDoubleClickToggle();
    void spaceAndClickAreUserToggles();
    void preview_data();
    void preview();
    void previewSlideNumber();
    void previewFailures_data();
    void previewFailures();
    void previewSwitchedOff();
    void folderList();
    void vanishedFolderAndVolume();
    void emptyFolder();
    void unreadableFolder();
    void refreshKeepsTicksSelectionAndScroll();
    void refreshedAwaySelectionGoesToItsNeighbour();
    void watcherFollowsTheFolderOnDisk();
    void longNamesCanBeRead();

private:
    // Fresh for each test function: init creates it and cleanup drops it, so each case starts from
    // empty folders.
    std::unique_ptr<test::WindowFolders> m_dirs;
    // Canonical form of the pictures folder, to match the paths the window stores and lists.
    QString pics() const { return canon(m_dirs->pics()); }
};

void TestBrowser::init()
{
    m_dirs = std::make_unique<test::WindowFolders>();
}

void TestBrowser::cleanup()
{
    m_dirs.reset();
}

void TestBrowser::tickingAcrossTwoFolders()
{
    // Ticking works by file name within the shown folder while slides keep full paths, so a slide
    // from one folder shows as ticked under the same name, here differing in case, in another.
    const QString x = pics() + "/X", y = pics() + "/Y";
    QVERIFY(jpeg(x + "/a.jpg"));
    QVERIFY(jpeg(y + "/A.JPG"));
    QVERIFY(jpeg(y + "/b.jpg"));
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    w.Splitter3->dlb1->setDirectory(x);
    // Each new slide gets a single-space caption, and Begin is enabled once there is a slide.
    QVERIFY(userToggle(w, row(w, "a.jpg")));
    QVERIFY(w.doc->modified());
    QCOMPARE(w.doc->slideFiles.items(), QStringList{x + "/a.jpg"});
    QCOMPARE(w.doc->slideCaptions.items(), QStringList{" "});
    QVERIFY(w.btBegin->isEnabled());

    w.Splitter3->dlb1->setDirectory(y);
    QCOMPARE(w.Splitter3->clb1Items->names(), (QStringList{"A.JPG", "b.jpg"}));
    QVERIFY(w.Splitter3->clb1Items->isChecked(0)); // same name as the slide from X
    QVERIFY(!w.Splitter3->clb1Items->isChecked(1));
    // Unticking removes the slide of folder X.
    QVERIFY(userToggle(w, 0));
    QVERIFY(w.doc->slideFiles.isEmpty());
    QVERIFY(w.doc->slideCaptions.isEmpty());
    QCOMPARE(w.sbMain->sbPanel[0]->text(), QString("Slides: 0"));
    // Ticking again adds the file of folder Y at the end.
    QVERIFY(userToggle(w, 1));
    QVERIFY(userToggle(w, 0));
    QCOMPARE(w.doc->slideFiles.items(), (QStringList{y + "/b.jpg", y + "/A.JPG"}));
    QCOMPARE(w.doc->slideCaptions.items(), (QStringList{" ", " "}));
    QVERIFY(prompter.boxes.isEmpty());
}

void TestBrowser::limitWithSelectAllInFolderOf2000()
{
    // Four-digit zero padding makes the names sort numerically, img0000 to img1999.
    for (int i = 0; i < 2000; ++i)
        QVERIFY(test::writeFile(QString("%1/img%2.jpg").arg(pics()).arg(i, 4, 10, QChar('0')), ""));
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    QCOMPARE(w.Splitter3->clb1Items->count(), 2000);
    QCOMPARE(w.Splitter3->btSelAll->text(), QString("&Select All >>"));
    // Select All ticks in list order up to the 1500-slide cap, then shows one plain message; the
    // other 500 stay unticked, yet the caption still flips.
    w.Splitter3->btSelAll->click();
    QCOMPARE(prompter.texts(), QStringList{"Maximum Slides allowed: 1500"});
    QCOMPARE(prompter.boxes.at(0).kind, Prompter::Kind::Plain);
    QCOMPARE(w.doc->slideFiles.count(), 1500);
    QCOMPARE(w.doc->slideCaptions.count(), 1500);
    QCOMPARE(w.doc->slideFiles.at(0), pics() + "/img0000.jpg");
    QCOMPARE(w.doc->slideFiles.at(1499), pics() + "/img1499.jpg");
    QCOMPARE(w.Splitter3->clb1Items->count(), 2000);
    QVERIFY(w.Splitter3->clb1Items->isChecked(1499));
    for (int i = 1500; i < 2000; ++i)
        QVERIFY(!w.Splitter3->clb1Items->isChecked(i));
    QCOMPARE(w.Splitter3->btSelAll->text(), QString("&Unselect All >>"));
    QCOMPARE(w.sbMain->sbPanel[0]->text(), QString("Slides: 1500"));
    QVERIFY(w.doc->modified());
    QCOMPARE(w.Splitter3->clb1->selectedRow(), 0);
}

void TestBrowser::limitWhenTickingOneMore()
{
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    QVERIFY(jpeg(pics() + "/new.jpg"));
    // The document is filled to the cap with paths outside the listed folder before the window
    // shows, so no listed item starts ticked and the first user tick would be slide 1501.
    for (int i = 0; i < 1500; ++i) {
        w.doc->slideFiles.append(QString("/elsewhere/s%1.jpg").arg(i));
        w.doc->slideCaptions.append(" ");
    }
    w.show();
    QVERIFY(userToggle(w, 0));
    QCOMPARE(prompter.texts(), QStringList{"Maximum Slides allowed: 1500"});
    QCOMPARE(w.doc->slideFiles.count(), 1500);
    QVERIFY(!w.doc->slideFiles.contains(pics() + "/new.jpg"));
    QVERIFY(!w.Splitter3->clb1Items->isChecked(0)); // the listing again cleared it
}

void TestBrowser::selectAllCaptionRules()
{
    QVERIFY(jpeg(pics() + "/a.jpg"));
    QVERIFY(jpeg(pics() + "/b.jpg"));
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    // dlb1Change re-lists the current folder, which recomputes the Select All caption from the
    // ticks.
    w.Splitter3->dlb1Change();
    QCOMPARE(w.Splitter3->btSelAll->text(), QString("&Select All >>"));
    // Ticking every item one by one leaves the caption as it was ...
    QVERIFY(userToggle(w, 0));
    QVERIFY(userToggle(w, 1));
    QCOMPARE(w.Splitter3->btSelAll->text(), QString("&Select All >>"));
    // ... so the click selects all (nothing changes) and flips the caption.
    const QStringList slides = w.doc->slideFiles.items();
    w.Splitter3->btSelAll->click();
    QCOMPARE(w.doc->slideFiles.items(), slides);
    QCOMPARE(w.Splitter3->btSelAll->text(), QString("&Unselect All >>"));

    // A folder whose items are all ticked lists with "Unselect All".
    w.Splitter3->dlb1->setDirectory(QDir::rootPath());
    w.Splitter3->dlb1->setDirectory(pics());
    QCOMPARE(w.Splitter3->btSelAll->text(), QString("&Unselect All >>"));
    // Clearing the modified flag here lets the check after the click show that Unselect All set it
    // again.
    w.doc->saveFinished(true);
    w.Splitter3->btSelAll->click();
    QVERIFY(w.doc->slideFiles.isEmpty());
    QVERIFY(!w.Splitter3->clb1Items->isChecked(0) && !w.Splitter3->clb1Items->isChecked(1));
    QCOMPARE(w.Splitter3->btSelAll->text(), QString("&Select All >>"));
    QVERIFY(w.doc->modified());
    // Unticking changes no selection, so the preview stays on the first item.
    QCOMPARE(w.pnPreview->fileName(), QString("a.jpg"));
}

void TestBrowser::enterAndDoubleClickToggle()
{
    QVERIFY(jpeg(pics() + "/a.jpg"));
    QVERIFY(jpeg(pics() + "/b.jpg"));
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    // Nothing selected: only modified changes.
    w.Splitter3->clb1->clearSelection();
    QCOMPARE(w.Splitter3->clb1->selectedRow(), -1);
    // Return with no selection still sets modified but adds no slide.
    QTest::keyClick(w.Splitter3->clb1, Qt::Key_Return);
    QVERIFY(w.doc->modified());
    QVERIFY(w.doc->slideFiles.isEmpty());

    w.Splitter3->clb1->selectRow(1);
    QTest::keyClick(w.Splitter3->clb1, Qt::Key_Return);
    QCOMPARE(w.doc->slideFiles.items(), QStringList{pics() + "/b.jpg"});
    QVERIFY(w.Splitter3->clb1Items->isChecked(1));
    // doubleClicked is emitted directly with the row's index and toggles b.jpg back off.
    emit w.Splitter3->clb1->doubleClicked(w.Splitter3->clb1Items->index(1));
    QVERIFY(w.doc->slideFiles.isEmpty());
    QVERIFY(!w.Splitter3->clb1Items->isChecked(1));
}

void TestBrowser::spaceAndClickAreUserToggles()
{
    QVERIFY(jpeg(pics() + "/a.jpg"));
    QVERIFY(jpeg(pics() + "/b.jpg"));
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    // Mouse coordinates need the window laid out and on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.Splitter3->clb1->setFocus();
    w.Splitter3->clb1->selectRow(0);
    QTest::keyClick(w.Splitter3->clb1, Qt::Key_Space);
    QCOMPARE(w.doc->slideFiles.items(), QStringList{pics() + "/a.jpg"});
    QVERIFY(w.doc->modified());
    // A mouse click on the second item's box.
    const QRect r = w.Splitter3->clb1->visualRect(w.Splitter3->clb1Items->index(1));
    // The click lands in the middle of the indicator width, a few pixels in from the row's left
    // edge, at the row's vertical centre.
    const int box = w.Splitter3->clb1->style()->pixelMetric(QStyle::PM_IndicatorWidth);
    QTest::mouseClick(w.Splitter3->clb1->viewport(), Qt::LeftButton, {},
                      QPoint(r.left() + 3 + box / 2, r.center().y()));
    QCOMPARE(w.doc->slideFiles.items(), (QStringList{pics() + "/a.jpg", pics() + "/b.jpg"}));
    // The click selected the item and previewed it.
    QCOMPARE(w.pnPreview->fileName(), QString("b.jpg"));
    // A click on the empty space below the items keeps the selection.
    QTest::mouseClick(w.Splitter3->clb1->viewport(), Qt::LeftButton, {},
                      QPoint(r.center().x(), w.Splitter3->clb1->viewport()->height() - 3));
    QCOMPARE(w.Splitter3->clb1->selectedRow(), 1);
    QCOMPARE(w.pnPreview->fileName(), QString("b.jpg"));
}

void TestBrowser::preview_data()
{
    // Pairs of rows sit either side of a size boundary (1000x958 against 1000x960, 168x125 against
    // 167x125) to pin down rounding there; 100x100 is centred at its own size, not enlarged.
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<QRect>("shown");
    QTest::newRow("640x480") << 640 << 480 << QRect(17, 31, 167, 125);
    QTest::newRow("480x640") << 480 << 640 << QRect(54, 31, 94, 125);
    QTest::newRow("1000x958") << 1000 << 958 << QRect(17, 13, 167, 160);
    QTest::newRow("1000x960") << 1000 << 960 << QRect(36, 31, 130, 125);
    QTest::newRow("167x140") << 167 << 140 << QRect(26, 31, 149, 125);
    QTest::newRow("168x125") << 168 << 125 << QRect(17, 31, 167, 124);
    QTest::newRow("167x125") << 167 << 125 << QRect(17, 31, 167, 125);
    QTest::newRow("100x100") << 100 << 100 << QRect(51, 43, 100, 100);
}

void TestBrowser::preview()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(QRect, shown);
    // The image is written at the row's size and previewed without a slide number, so the label
    // reads just "Preview" and no caption is set.
    QVERIFY(jpeg(pics() + "/img.jpg", w, h));
    ScriptedPrompter prompter;
    TfmMain m(prompter, m_dirs->startup());
    m.show();
    QVERIFY(showPreview(m, pics() + "/img.jpg"));
    QCOMPARE(m.pnPreview->imageGeometry(), shown);
    QVERIFY(m.pnPreview->imageShown());
    // Decoded at the size shown: nothing is scaled again when drawn.
    QCOMPARE(m.pnPreview->picture().size(), shown.size());
    QCOMPARE(m.pnPreview->caption(), QString());
    QCOMPARE(m.pnPreview->fileName(), QString("img.jpg"));
    QCOMPARE(m.lbSlideNo->text(), QString("Preview"));
}

void TestBrowser::previewSlideNumber()
{
    // Two folders hold an x.jpg; only A's is ticked.
    QVERIFY(jpeg(pics() + "/A/x.jpg"));
    QVERIFY(jpeg(pics() + "/B/x.jpg"));
    QVERIFY(jpeg(pics() + "/A/y.jpg"));
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    w.Splitter3->dlb1->setDirectory(pics() + "/A");
    // y.jpg is ticked first, so x.jpg becomes slide #2.
    QVERIFY(userToggle(w, row(w, "y.jpg")));
    QVERIFY(userToggle(w, row(w, "x.jpg")));
    w.Splitter3->clb1->selectRow(row(w, "x.jpg"));
    QCOMPARE(w.lbSlideNo->text(), QString("Preview: Slide #2"));
    // Same name in another folder: ticked, but not this slide.
    w.Splitter3->dlb1->setDirectory(pics() + "/B");
    QVERIFY(w.Splitter3->clb1Items->isChecked(0));
    // The slide number follows the full path, and B/x.jpg is not in slideFiles.
    QCOMPARE(w.lbSlideNo->text(), QString("Preview"));
    QCOMPARE(w.pnPreview->fileName(), QString("x.jpg"));
}

void TestBrowser::previewFailures_data()
{
    QTest::addColumn<QString>("fixture"); // "" for a folder named x.jpg
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QSize>("shown");
    // The first five rows are expected to fail; the rest decode.
    QTest::newRow("text") << "text.jpg" << false << QSize();
    QTest::newRow("empty") << "empty.jpg" << false << QSize();
    QTest::newRow("png named jpg") << "png-named.jpg" << false << QSize();
    QTest::newRow("folder named x.jpg") << "" << false << QSize();
    QTest::newRow("missing file") << "missing" << false << QSize();
    // A cut-off file still counts as readable and shows at 160x120.
    QTest::newRow("truncated") << "truncated.jpg" << true << QSize(160, 120);
    QTest::newRow("cmyk") << "cmyk-160x120.jpg" << true << QSize(160, 120);
    QTest::newRow("progressive") << "progressive-160x120.jpg" << true << QSize(160, 120);
    QTest::newRow("gray") << "gray-160x120.jpg" << true << QSize(160, 120);
    QTest::newRow("arithmetic") << "arithmetic-160x120.jpg" << true << QSize(160, 120);
    // Stored sideways: shown upright, so the height decides.
    QTest::newRow("exif rotated") << "exif-orientation6-160x120.jpg" << true << QSize(94, 125);
}

void TestBrowser::previewFailures()
{
    QFETCH(QString, fixture);
    QFETCH(bool, readable);
    QFETCH(QSize, shown);
    // An empty fixture creates a folder named x.jpg, and "missing" creates nothing at that path.
    QString name = fixture.isEmpty() ? QString("x.jpg") : fixture;
    if (fixture.isEmpty())
        QVERIFY(QDir(pics()).mkdir(name));
    else if (fixture != "missing")
        QVERIFY(QFile::copy(test::fixturesDir() + "/" + fixture, pics() + "/" + name));
    // A known-good image to show after a failure.
    QVERIFY(jpeg(pics() + "/zz-good.jpg"));
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    // Clearing modified first lets the end check prove a preview never marks the document changed.
    w.doc->saveFinished(true);
    const QStringList slides = w.doc->slideFiles.items();
    const bool ok = showPreview(w, pics() + "/" + name);
    QCOMPARE(ok, readable);
    if (readable) {
        QCOMPARE(w.pnPreview->imageGeometry().size(), shown);
        QVERIFY(w.pnPreview->imageShown());
        QCOMPARE(w.pnPreview->caption(), QString());
    } else {
        // The failure text names the file, and no picture is kept.
        QCOMPARE(w.pnPreview->caption(), "Cannot read: " + name);
        QVERIFY(!w.pnPreview->imageShown());
        QVERIFY(w.pnPreview->picture().isNull());
        QCOMPARE(w.pnPreview->fileName(), name);
        // A good image afterwards shows normally and clears the text.
        QVERIFY(showPreview(w, pics() + "/zz-good.jpg"));
        QCOMPARE(w.pnPreview->caption(), QString());
        QVERIFY(w.pnPreview->imageShown());
        // Clearing after a failure leaves no stale "Cannot read: " text.
        QVERIFY(!showPreview(w, pics() + "/" + name));
        w.pnPreview->ClearPreview();
        QCOMPARE(w.pnPreview->caption(), QString());
        QVERIFY(w.pnPreview->imageShown());
        // ClearPreview returns the pane to its idle placeholder geometry and the No Preview
        // heading.
        QCOMPARE(w.pnPreview->imageGeometry(), QRect(18, 18, 167, 141));
        QCOMPARE(w.lbSlideNo->text(), QString("No Preview"));
    }
    QVERIFY(prompter.boxes.isEmpty());
    QVERIFY(!w.doc->modified());
    QCOMPARE(w.doc->slideFiles.items(), slides);
    QCOMPARE(QApplication::overrideCursor(), nullptr); // the hourglass is gone
}

void TestBrowser::previewSwitchedOff()
{
    QVERIFY(jpeg(pics() + "/a.jpg"));
    QVERIFY(jpeg(pics() + "/b.jpg"));
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    // EnablePreview1 toggles doc->previewOn; switching off clears the file name and shows the idle
    // placeholder.
    w.EnablePreview1->trigger();
    QVERIFY(!w.doc->previewOn);
    QCOMPARE(w.lbSlideNo->text(), QString("No Preview"));
    QCOMPARE(w.pnPreview->fileName(), QString());
    QCOMPARE(w.pnPreview->imageGeometry(), QRect(18, 18, 167, 141));
    // Selecting while off changes neither the label nor the preview, nor the document.
    w.Splitter3->clb1->selectRow(1);
    QCOMPARE(w.lbSlideNo->text(), QString("No Preview"));
    QCOMPARE(w.pnPreview->fileName(), QString());
    QVERIFY(!w.doc->modified());
    // On again: the selected item is previewed.
    w.EnablePreview1->trigger();
    QVERIFY(w.doc->previewOn);
    QCOMPARE(w.pnPreview->fileName(), QString("b.jpg"));
    // With nothing selected, the first item is selected and previewed.
    w.EnablePreview1->trigger();
    w.Splitter3->clb1->clearSelection();
    w.EnablePreview1->trigger();
    QCOMPARE(w.Splitter3->clb1->selectedRow(), 0);
    QCOMPARE(w.pnPreview->fileName(), QString("a.jpg"));
    QVERIFY(!w.doc->modified());
}

void TestBrowser::folderList()
{
    QVERIFY(QDir().mkpath(pics() + "/Zoo"));
    QVERIFY(QDir().mkpath(pics() + "/beach"));
    QVERIFY(jpeg(pics() + "/beach/sea.jpg"));
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    FolderList *d = w.Splitter3->dlb1;
    // Parents down to the current folder, then its sub-folders.
    const int current = d->currentRow();
    QCOMPARE(d->rowPath(current), pics());
    QCOMPARE(d->rowPath(current - 1), QFileInfo(pics()).path());
    QCOMPARE(d->rowPath(0), QDir::rootPath());
    QCOMPARE(d->rowPath(current + 1), pics() + "/beach");
    QCOMPARE(d->rowPath(current + 2), pics() + "/Zoo");
    // Only the two sub-folders follow the current row; the image file adds no row.
    QCOMPARE(d->count(), current + 3);
    // Enter on a row opens it.
    d->setCurrentRow(current + 1);
    // Opening also changes the process working directory, checked next.
    QTest::keyClick(d, Qt::Key_Return);
    QCOMPARE(d->directory(), pics() + "/beach");
    QCOMPARE(QDir::currentPath(), pics() + "/beach");
    QCOMPARE(w.Splitter3->clb1Items->names(), QStringList{"sea.jpg"});
    QCOMPARE(w.pnPreview->fileName(), QString("sea.jpg"));
    QVERIFY(w.Splitter3->btSelAll->isEnabled());
    // The parent row goes back up.
    d->openRow(d->currentRow() - 1);
    QCOMPARE(d->directory(), pics());
    QVERIFY(prompter.boxes.isEmpty());
}

void TestBrowser::vanishedFolderAndVolume()
{
    QVERIFY(QDir().mkpath(pics() + "/gone"));
    QVERIFY(jpeg(pics() + "/a.jpg"));
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    QVERIFY(userToggle(w, 0));
    w.doc->saveFinished(true);
    const QStringList slides = w.doc->slideFiles.items();
    // A sub-folder deleted behind the list's back.
    const int current = w.Splitter3->dlb1->currentRow();
    // The folder is deleted after listing, so its row remains until the list is rebuilt.
    QVERIFY(QDir(pics() + "/gone").removeRecursively());
    QTest::keyClick(w.Splitter3->dlb1, Qt::Key_Down);
    QCOMPARE(w.Splitter3->dlb1->currentRow(), current + 1);
    QTest::keyClick(w.Splitter3->dlb1, Qt::Key_Return);
    // Opening the stale row raises one error box naming the folder and leaves the directory
    // unchanged.
    QCOMPARE(prompter.boxes.size(), 1);
    QCOMPARE(prompter.boxes.at(0).kind, Prompter::Kind::Error);
    QVERIFY(prompter.boxes.at(0).text.contains("gone"));
    QCOMPARE(w.Splitter3->dlb1->directory(), pics());

    // A volume taken away after the drive box listed it.
    w.Splitter3->drlb1->setVolumeSource([] {
        return QList<Volume>{{QDir::rootPath(), ""}, {"/nonexistent-volume-xyz", "USB"}};
    });
    QCOMPARE(w.Splitter3->drlb1->count(), 2);
    // Choosing the missing volume gives the not-ready message, and root stays the current volume.
    emit w.Splitter3->drlb1->activated(1);
    QCOMPARE(prompter.boxes.size(), 2);
    QCOMPARE(prompter.boxes.at(1).text,
             QString("Drive not ready.  Be sure disk or media is inserted into drive."));
    QCOMPARE(w.Splitter3->dlb1->directory(), pics());
    QCOMPARE(w.Splitter3->drlb1->currentRoot(), QDir::rootPath());

    // The current folder itself disappears: the next listing is empty, no crash.
    const QString here = pics();
    // The working directory moves off the folder before it is deleted.
    QDir::setCurrent(QDir::rootPath());
    QVERIFY(QDir(here).removeRecursively());
    // Hiding and showing again re-lists the folder, which is now gone.
    w.hide();
    w.show();
    QCOMPARE(w.Splitter3->clb1Items->count(), 0);
    QVERIFY(!w.Splitter3->btSelAll->isEnabled());
    // Slides survive the folder's loss, and the document stays unmodified.
    QCOMPARE(w.doc->slideFiles.items(), slides);
    QVERIFY(!w.doc->modified());
    // A slide whose file is gone previews as unreadable.
    QVERIFY(!showPreview(w, slides.at(0)));
    QCOMPARE(w.pnPreview->caption(), QString("Cannot read: a.jpg"));
    QCOMPARE(w.lbSlideNo->text(), QString("Preview: Slide #1"));
}

void TestBrowser::emptyFolder()
{
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    // The startup folder holds no images: Select All, View and Caption are off and the pane is
    // idle, and re-listing keeps it so.
    QCOMPARE(w.Splitter3->clb1Items->count(), 0);
    QVERIFY(!w.Splitter3->btSelAll->isEnabled());
    QVERIFY(!w.btView->isEnabled());
    QVERIFY(!w.btCaption->isEnabled());
    QCOMPARE(w.lbSlideNo->text(), QString("No Preview"));
    w.Splitter3->dlb1Change();
    QVERIFY(!w.Splitter3->btSelAll->isEnabled());
    QCOMPARE(w.Splitter3->btSelAll->text(), QString("&Select All >>"));
}

void TestBrowser::unreadableFolder()
{
    // runTestFunctionAsNobody reruns only this function as another user; its exit code and PASS
    // line decide the result here, and the case is skipped when the switch cannot be made.
    if (::geteuid() == 0) {
        // Root reads every folder: the case runs again as an ordinary user.
        const test::UnprivilegedRun run = test::runTestFunctionAsNobody("unreadableFolder");
        if (!run.started)
            QSKIP(qPrintable("cannot switch to an unprivileged user here:\n" + run.output));
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(run.output.contains("PASS   : TestBrowser::unreadableFolder"), qPrintable(run.output));
        return;
    }
    const QString locked = pics() + "/locked";
    QVERIFY(jpeg(locked + "/a.jpg"));
    QVERIFY(jpeg(pics() + "/b.jpg"));
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    // Locked only after the window listed it, so the folder still appears as the sub-folder row
    // below the current one.
    QVERIFY(QFile::setPermissions(locked, QFile::WriteOwner));
    const int current = w.Splitter3->dlb1->currentRow();
    QCOMPARE(w.Splitter3->dlb1->rowPath(current + 1), locked);
    // activated is emitted directly, as a double-click would.
    emit w.Splitter3->dlb1->activated(w.Splitter3->dlb1->model()->index(current + 1, 0)); // a double-click
    // Rights come back before the checks, so a failing comparison does not leave a folder
    // QTemporaryDir cannot remove.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(prompter.boxes.size(), 1);
    QCOMPARE(prompter.boxes.at(0).kind, Prompter::Kind::Error);
    QCOMPARE(prompter.boxes.at(0).text,
             QString("Access to the folder %1 is denied.").arg(locked));
    QCOMPARE(w.Splitter3->dlb1->directory(), pics());
    QCOMPARE(w.Splitter3->clb1Items->names(), QStringList{"b.jpg"});
    QVERIFY(!w.doc->modified());
}

namespace {

// The name of the check list's selected row, or "".
QString selectedName(const TfmMain &w)
{
    // selectedRow is -1 when nothing is selected.
    const int r = w.Splitter3->clb1->selectedRow();
    return r < 0 ? QString() : w.Splitter3->clb1Items->name(r);
}

} // namespace

void TestBrowser::refreshKeepsTicksSelectionAndScroll()
{
    // Two-digit padding sorts img00 to img59 in numeric order.
    for (int i = 0; i < 60; ++i)
        QVERIFY(jpeg(pics() + QString("/img%1.jpg").arg(i, 2, 10, QChar('0'))));
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    // The window must be active for the Ctrl+R key click to reach its shortcut.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    ImageCheckList *list = w.Splitter3->clb1;
    QVERIFY(userToggle(w, "img05.jpg"));
    QVERIFY(userToggle(w, "img40.jpg"));
    list->selectRow(row(w, "img40.jpg"));
    // Scrolling img40 to the top gives a nonzero scroll value to compare after the refresh.
    list->scrollTo(w.Splitter3->clb1Items->index(row(w, "img40.jpg")), QAbstractItemView::PositionAtTop);
    const int scroll = list->verticalScrollBar()->value();
    QVERIFY(scroll > 0);
    QCOMPARE(w.pnPreview->fileName(), QString("img40.jpg"));

    // Elsewhere: a new image sorts in before the selection, one goes away.
    QVERIFY(jpeg(pics() + "/img00a.jpg"));
    QVERIFY(QFile::remove(pics() + "/img10.jpg"));
    // Ctrl+R refreshes (F5 begins the show).
    QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);

    const QStringList names = w.Splitter3->clb1Items->names();
    QVERIFY(names.contains("img00a.jpg"));
    QVERIFY(!names.contains("img10.jpg"));
    QCOMPARE(names.size(), 60);
    QVERIFY(w.Splitter3->clb1Items->isChecked(row(w, "img05.jpg")));
    QVERIFY(w.Splitter3->clb1Items->isChecked(row(w, "img40.jpg")));
    QCOMPARE(w.doc->slideFiles.count(), 2);
    QCOMPARE(selectedName(w), QString("img40.jpg"));
    // Scroll returns to the same value even though a row was added above and one removed.
    QCOMPARE(list->verticalScrollBar()->value(), scroll);
    QCOMPARE(w.pnPreview->fileName(), QString("img40.jpg"));
    QVERIFY(prompter.boxes.isEmpty());
}

void TestBrowser::refreshedAwaySelectionGoesToItsNeighbour()
{
    for (const char *n : {"a.jpg", "b.jpg", "c.jpg"})
        QVERIFY(jpeg(pics() + "/" + n));
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    // Selecting row 1 previews b.jpg.
    w.Splitter3->clb1->selectRow(1);
    QCOMPARE(w.pnPreview->fileName(), QString("b.jpg"));
    QVERIFY(QFile::remove(pics() + "/b.jpg"));
    w.Splitter3->Refresh1->trigger();
    // With b.jpg removed, the selection moves to c.jpg, now at row 1, and the preview follows.
    QCOMPARE(w.Splitter3->clb1Items->names(), (QStringList{"a.jpg", "c.jpg"}));
    QCOMPARE(selectedName(w), QString("c.jpg"));
    QCOMPARE(w.pnPreview->fileName(), QString("c.jpg"));

    // All gone: an empty list and the idle pane.
    QVERIFY(QFile::remove(pics() + "/a.jpg"));
    QVERIFY(QFile::remove(pics() + "/c.jpg"));
    w.Splitter3->Refresh1->trigger();
    // With every file gone the list is empty and the pane heading shows No Preview.
    QCOMPARE(w.Splitter3->clb1Items->count(), 0);
    QVERIFY(!w.Splitter3->btSelAll->isEnabled());
    QCOMPARE(w.pnPreview->heading(), QString("No Preview"));
    QVERIFY(prompter.boxes.isEmpty());
}

void TestBrowser::watcherFollowsTheFolderOnDisk()
{
    const QString trip = pics() + "/trip";
    QVERIFY(jpeg(trip + "/a.jpg"));
    QVERIFY(QDir().mkpath(trip + "/old"));
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    // Zero delay lets the watcher-driven re-list run without waiting; QTRY_COMPARE keeps
    // processing events until the value matches or its timeout runs out.
    w.Splitter3->setRefreshDelay(0);
    FolderList *folders = w.Splitter3->dlb1;
    folders->setDirectory(trip);
    QCOMPARE(w.Splitter3->clb1Items->names(), QStringList{"a.jpg"});
    // The last row of the folder list is the last sub-folder, here old.
    QCOMPARE(folders->rowPath(folders->count() - 1), trip + "/old");

    // Copied in and deleted elsewhere: the listing follows by itself.
    QVERIFY(jpeg(trip + "/b.jpg"));
    QTRY_COMPARE(w.Splitter3->clb1Items->names(), (QStringList{"a.jpg", "b.jpg"}));
    QVERIFY(QDir(trip + "/old").removeRecursively());
    // With old gone, the last row is trip itself.
    QTRY_COMPARE(folders->rowPath(folders->count() - 1), trip);

    // The shown folder itself deleted: its parent is shown instead.
    QVERIFY(QDir(trip).removeRecursively());
    // Deleting the shown folder moves the list to its parent, and no row for trip remains.
    QTRY_COMPARE(folders->directory(), pics());
    QCOMPARE(w.Splitter3->clb1Items->count(), 0);
    for (int r = 0; r < folders->count(); ++r)
        QVERIFY(folders->rowPath(r) != trip);
    QVERIFY(prompter.boxes.isEmpty());
}

void TestBrowser::longNamesCanBeRead()
{
    // Three repeats of the phrase make a name far wider than the preview label.
    const QString longName = QString("Holiday at the seaside with the whole family ").repeated(3) + "day 7.jpg";
    QVERIFY(jpeg(pics() + "/" + longName));
    QVERIFY(jpeg(pics() + "/short.jpg"));
    ScriptedPrompter prompter;
    TfmMain w(prompter, m_dirs->startup());
    w.show();
    CheckListModel *m = w.Splitter3->clb1Items;
    const int r = row(w, longName);
    // The list's tooltip carries the whole name.
    QCOMPARE(m->data(m->index(r), Qt::ToolTipRole).toString(), longName);

    w.Splitter3->clb1->selectRow(r);
    QCOMPARE(w.pnPreview->fileName(), longName);
    // Cut in the middle: the start and the extension stay.
    const QString shown = w.pnPreview->shownFileName();
    QVERIFY(shown.size() < longName.size());
    // U+2026 is the horizontal ellipsis that marks the cut.
    QVERIFY(shown.contains(QChar(0x2026)));
    QVERIFY(shown.startsWith("Holiday"));
    QVERIFY(shown.endsWith("day 7.jpg"));
    // The label is found by object name; its tooltip keeps the full name, and the shortened text
    // must fit its contents width.
    QLabel *label = w.pnPreview->findChild<QLabel *>("lbPreviewFile");
    QVERIFY(label);
    QCOMPARE(label->toolTip(), longName);
    QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width());

    w.Splitter3->clb1->selectRow(row(w, "short.jpg"));
    // A short name is shown unchanged.
    QCOMPARE(w.pnPreview->shownFileName(), QString("short.jpg"));
}

// QTEST_MAIN creates a QApplication, which the widgets in these tests need.
QTEST_MAIN(TestBrowser)
#include "tst_browser.moc"
