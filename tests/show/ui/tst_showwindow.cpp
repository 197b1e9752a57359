// SPDX-License-Identifier: GPL-3.0-or-later
// The show window driven as a user drives it: Begin Show, the timer with an
// interval the test shortens, keys, the pop-up menu, the fit of each slide,
// captions, unreadable slides, the read-ahead and full screen.
#include "document/showdocument.h"
#include "fakemididevice.h"
#include "imagefiles.h"
#include "platform/settingsnotice.h"
#include "show/slidefit.h"
#include "show/slidemotion.h"
#include "show/showsettings.h"
#include "show/ui/captionbar.h"
#include "show/ui/crossfade.h"
#include "show/ui/showimage.h"
#include "show/ui/showwindow.h"
#include "show/ui/slideloader.h"
#include "show/ui/slidestage.h"
#include "showrig.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSet>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include "platform/settingsnotice.h"

#include <QSettings>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

using namespace lumetra;

Q_DECLARE_METATYPE(lumetra::Motion)

namespace lumetra {
// A frame in a failure's message.
char *toString(const MotionFrame &f)
{
    const auto rect = [](const QRectF &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    return qstrdup(qPrintable(QStringLiteral("source %1 target %2").arg(rect(f.source), rect(f.target))));
}
} // namespace lumetra
using test::FakeMidiDevice;
using test::ScriptedPrompter;
using test::writeJpeg;

namespace {

struct Rig : test::ShowRig {
    QString status() const
    {
        return show.sbPanel[0]->text() + QLatin1Char('|') + show.sbPanel[1]->text()
            + QLatin1Char('|') + show.sbPanel[2]->text();
    }
    // Makes the image area exactly w x h (the caption bar hidden).
    bool setArea(int w, int h)
    {
        show.layout()->activate();
        const QSize delta = QSize(w, h) - show.ImageScroll->size();
        show.resize(show.size() + delta);
        show.layout()->activate();
        return QTest::qWaitFor([&] { return show.ImageScroll->size() == QSize(w, h); }, 5000);
    }
    QColor pixelAt(double fx, double fy) const
    {
        const QImage &img = show.jpgImage->picture();
        return img.pixelColor(int(fx * (img.width() - 1)), int(fy * (img.height() - 1)));
    }
};

// WCAG's contrast ratio of two colours: 1 for the same luminance, 21 for
// black on white; 4.5 is the least that reads as body text.
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class TestShowWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void beginShowWindow();
    void noImagesSelected();
    void manualStartIsPaused();
    void oneSlideShows_data();
    void oneSlideShows();
    void backOnTheFirstSlide();
    void nextPastTheEnd();
    void fitTable_data();
    void fitTable();
    void fittingOffScrollsBothWays();
    void exifRotatedStandsUpright();
    void captions();
    void hideCaptionSharesTheMainSwitch();
    void longTextsNeverWidenTheWindow_data();
    void longTextsNeverWidenTheWindow();
    void pKeyTogglesTheMainOption();
    void escapeVersusStopShow_data();
    void escapeVersusStopShow();
    void unreadableSlide();
    void popupMenu();
    void prefetchedSlideShowsAtOnce();
    void slideChangedOnDiskAfterPrefetch();
    void fullScreen();
    void keysDuringALongDecode();
    void closingDuringALargeDecodeWaitsForNone();
    void slideStaysUntilTheNextIsReady();
    void backIsServedFromMemory();
    void readAheadKeepsWhatAPresenterGoesBackTo_data();
    void readAheadKeepsWhatAPresenterGoesBackTo();
    void burstOfNextPresses();
    void presenterKeys_data();
    void presenterKeys();
    void blankScreen();
    void fullScreenHidesStatusBarAndPointer();
    void statusBarIsReadable_data();
    void statusBarIsReadable();
    void crossfade();
    void motionFollowsTheShow_data();
    void motionFollowsTheShow();
    void motionStaysOut_data();
    void motionStaysOut();
    void crossfadeBlendsMovingPictures_data();
    void crossfadeBlendsMovingPictures();
    void settingsFromTheMenu();
    void settingsThatCannotBeKeptAreSaidOnce();
    void shuffledShowNamesTheSlidesOwnNumber();

private:
    QTemporaryDir m_dir;
    QString file(const QString &name) const { return m_dir.filePath(name); }
};

void TestShowWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The user's settings go to a folder of the test's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    // No session bus here: the screen-saver inhibition does nothing, silently.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QVERIFY(writeJpeg(file("a.jpg"), 64, 48, Qt::red));
    QVERIFY(writeJpeg(file("b.jpg"), 64, 48, Qt::green));
    QVERIFY(writeJpeg(file("c.jpg"), 64, 48, Qt::blue));
}

void TestShowWindow::beginShowWindow()
{
    Rig r;
    r.doc.showFile = file("Trip.cjf");
    r.add(file("a.jpg"));
    r.add(file("b.jpg"));
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.show.isVisible());
    QVERIFY(!r.mainWindow.isVisible());
    QCOMPARE(r.show.windowTitle(), QStringLiteral("SlideShow - Trip"));
    QCOMPARE(r.show.size(), QSize(620, 475));
    QVERIFY(r.settled());
    QCOMPARE(r.status(), QStringLiteral("Playing|Slide: 1 of 2|a.jpg"));
    QVERIFY(r.show.jpgImage->isVisible());
    QVERIFY(!r.show.pnNoPicFound->isVisible());
    QVERIFY(r.timer.isActive());
    // The status bar runs along the top, the caption bar along the bottom.
    QCOMPARE(r.show.sbShowStatus->y(), 0);
    QVERIFY(r.prompter.boxes.isEmpty());
    r.show.close();
    QVERIFY(r.mainWindow.isVisible());

    // An untitled show.
    r.doc.showFile.clear();
    QVERIFY(r.show.btBeginClick());
    QCOMPARE(r.show.windowTitle(), QStringLiteral("SlideShow - Untitled"));
    r.show.close();
}

void TestShowWindow::noImagesSelected()
{
    Rig r;
    QVERIFY(!r.show.btBeginClick());
    QCOMPARE(r.prompter.texts(), QStringList{"No Images Selected!"});
    QVERIFY(!r.show.isVisible());
    QVERIFY(r.mainWindow.isVisible());
}

void TestShowWindow::manualStartIsPaused()
{
    Rig r;
    r.doc.setAdvance(false);
    r.add(file("a.jpg"));
    r.add(file("b.jpg"));
    r.add(file("c.jpg"));
    r.timer.setInterval(10);
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.settled());
    QCOMPARE(r.status(), QStringLiteral("Paused|Slide: 1 of 3|a.jpg"));
    QVERIFY(!r.timer.isActive());
    QTest::keyClick(&r.show, Qt::Key_N);
    QVERIFY(r.settled());
    QCOMPARE(r.status(), QStringLiteral("Paused|Slide: 2 of 3|b.jpg"));
    QVERIFY(!r.timer.isActive());
    r.show.close();
}

void TestShowWindow::oneSlideShows_data()
{
    QTest::addColumn<bool>("loop");
    QTest::newRow("not looping: ends one delay later") << false;
    QTest::newRow("looping: reloads every delay") << true;
}

void TestShowWindow::oneSlideShows()
{
    QFETCH(bool, loop);
    Rig r;
    r.doc.setLoop(loop);
    r.add(file("a.jpg"));
    r.timer.setInterval(20);
    QSignalSpy shown(&r.show, &TfmShow::slideShown);
    QVERIFY(r.show.btBeginClick());
    if (loop) {
        QTRY_VERIFY_WITH_TIMEOUT(shown.size() >= 3, 10000);
        for (const QList<QVariant> &s : shown)
            QCOMPARE(s.at(0).toInt(), 0);
        QVERIFY(r.show.isVisible());
        r.show.close();
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!r.show.isVisible(), 10000);
        QVERIFY(r.mainWindow.isVisible());
        QVERIFY(!r.timer.isActive());
        QCOMPARE(r.show.player().slideIndex(), 0);
        // The end of the show removes the picture.
        QVERIFY(r.show.jpgImage->picture().isNull());
        QCOMPARE(shown.size(), 1);
    }
}

void TestShowWindow::backOnTheFirstSlide()
{
    Rig r;
    r.doc.setLoop(false);
    r.add(file("a.jpg"));
    r.add(file("b.jpg"));
    r.add(file("c.jpg"));
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.settled());
    QTest::keyClick(&r.show, Qt::Key_B);
    QVERIFY(r.settled());
    QCOMPARE(r.status(), QStringLiteral("Playing|Slide: 3 of 3|c.jpg"));
    QVERIFY(test::near(r.pixelAt(0.5, 0.5), Qt::blue));
    QVERIFY(r.timer.isActive());
    // Not looping: the next step ends the show.
    QTest::keyClick(&r.show, Qt::Key_Space);
    QVERIFY(!r.show.isVisible());
    QVERIFY(r.mainWindow.isVisible());
}

void TestShowWindow::nextPastTheEnd()
{
    Rig r;
    r.doc.setLoop(false);
    r.add(file("a.jpg"));
    r.add(file("b.jpg"));
    QVERIFY(r.show.btBeginClick());
    r.show.Next1Click();
    QVERIFY(r.settled());
    QCOMPARE(r.status(), QStringLiteral("Playing|Slide: 2 of 2|b.jpg"));
    r.show.Next1Click();
    QVERIFY(!r.show.isVisible());
    QVERIFY(r.mainWindow.isVisible());
    QVERIFY(!r.timer.isActive());
    QCOMPARE(r.show.player().slideIndex(), 0);
}

void TestShowWindow::fitTable_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QRect>("placed");
    QTest::addColumn<bool>("scrollsDown");

    // The picture now fits both ways: the height's smaller factor decides
    // (it used to be the width's, 588 x 441 at top 0, and the area scrolled).
    QTest::newRow("1024x768: fits both ways, no scrolling")
        << QSize(612, 429) << QSize(1024, 768) << QRect(24, 3, 563, 422) << false;
    QTest::newRow("600x800") << QSize(612, 429) << QSize(600, 800) << QRect(148, 3, 316, 422) << false;
    QTest::newRow("320x240 keeps its size") << QSize(612, 429) << QSize(320, 240) << QRect(146, 94, 320, 240) << false;
    QTest::newRow("589x400: both overflows 0") << QSize(612, 406) << QSize(589, 400) << QRect(11, 3, 589, 400) << false;
    QTest::newRow("590x400 shrinks") << QSize(612, 406) << QSize(590, 400) << QRect(12, 4, 588, 398) << false;
}

void TestShowWindow::fitTable()
{
    QFETCH(QSize, area);
    QFETCH(QSize, image);
    QFETCH(QRect, placed);
    QFETCH(bool, scrollsDown);
    const QString path = file(QStringLiteral("fit-%1x%2.jpg").arg(image.width()).arg(image.height()));
    QVERIFY(writeJpeg(path, image.width(), image.height()));

    Rig r;
    r.add(path);
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.setArea(area.width(), area.height()));
    // Back in a show of one slide shows it again, fitted to this area.
    r.show.Back1Click();
    QVERIFY(r.settled());
    QVERIFY(!r.show.pnCaption->isVisible());
    QCOMPARE(r.show.jpgImage->geometry(), placed);
    // Decoded at the size shown.
    QCOMPARE(r.show.jpgImage->picture().size(), placed.size());
    QCOMPARE(r.show.ImageScroll->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, scrollsDown);
    QCOMPARE(r.show.ImageScroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    r.show.close();
}

void TestShowWindow::fittingOffScrollsBothWays()
{
    const QString path = file("natural-1024x768.jpg");
    QVERIFY(test::writeTwoToneJpeg(path, 1024, 768, Qt::red, Qt::blue));
    Rig r;
    r.doc.setAutoSize(false);
    r.add(path);
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.setArea(612, 429));
    r.show.Back1Click();
    QVERIFY(r.settled());
    QCOMPARE(r.show.jpgImage->geometry(), QRect(0, 0, 1024, 768));
    QCOMPARE(r.show.jpgImage->picture().size(), QSize(1024, 768));
    QVERIFY(!r.show.stretch());
    QCOMPARE(r.show.ImageScroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(r.show.ImageScroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(r.show.ImageScroll->horizontalScrollBar()->maximum() > 0);
    QVERIFY(r.show.ImageScroll->verticalScrollBar()->maximum() > 0);
    QVERIFY(test::near(r.pixelAt(0.1, 0.5), Qt::red));
    QVERIFY(test::near(r.pixelAt(0.9, 0.5), Qt::blue));
    r.show.close();
}

void TestShowWindow::exifRotatedStandsUpright()
{
    Rig r;
    r.add(test::fixturesDir() + QStringLiteral("/exif-orientation6-160x120.jpg"));
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.settled());
    QCOMPARE(r.show.jpgImage->size(), QSize(120, 160));
    QCOMPARE(r.show.jpgImage->picture().size(), QSize(120, 160));
    r.show.close();
}

void TestShowWindow::captions()
{
    Rig r;
    r.add(file("a.jpg"), QStringLiteral("  Sunset at the dune  "));
    r.add(file("b.jpg"), QStringLiteral("   "));
    r.add(file("c.jpg"), QString());
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.settled());
    QVERIFY(r.show.pnCaption->isVisible());
    QCOMPARE(r.show.pnCaption->text(), QStringLiteral("Sunset at the dune"));
    // The caption bar takes its room from the image area.
    QCOMPARE(r.show.ImageScroll->geometry().bottom() + 1, r.show.pnCaption->y());
    QCOMPARE(r.show.pnCaption->height(), 23);
    QVERIFY(r.show.pnCaption->font().bold());
    r.show.Next1Click();
    QVERIFY(r.settled());
    // A caption of blanks hides the bar even with captions on.
    QVERIFY(!r.show.pnCaption->isVisible());
    r.show.Next1Click();
    QVERIFY(r.settled());
    QVERIFY(!r.show.pnCaption->isVisible());
    r.show.close();
}

void TestShowWindow::hideCaptionSharesTheMainSwitch()
{
    Rig r;
    r.add(file("a.jpg"), QStringLiteral(" Dune "));
    r.add(file("b.jpg"), QStringLiteral("Sea"));
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.settled());
    const QRect before = r.show.jpgImage->geometry();
    r.show.popSlideMenuPopup();
    QCOMPARE(r.show.HideCaption1->text(), QStringLiteral("&Hide Caption"));
    r.show.HideCaption1->trigger();
    QVERIFY(!r.showCaptions.isChecked());
    QVERIFY(!r.show.pnCaption->isVisible());
    QCOMPARE(r.show.HideCaption1->text(), QStringLiteral("Show &Caption"));
    // The displayed image is not refitted.
    QCoreApplication::processEvents();
    QVERIFY(!r.show.isLoading());
    QCOMPARE(r.show.jpgImage->geometry(), before);
    // The next slide is shown without its caption, which the bar keeps untrimmed.
    r.show.Next1Click();
    QVERIFY(r.settled());
    QVERIFY(!r.show.pnCaption->isVisible());
    r.show.Back1Click();
    QVERIFY(r.settled());
    QCOMPARE(r.show.pnCaption->text(), QStringLiteral(" Dune "));
    r.show.popSlideMenuPopup();
    QCOMPARE(r.show.HideCaption1->text(), QStringLiteral("Show &Caption"));
    r.show.HideCaption1->trigger();
    QVERIFY(r.showCaptions.isChecked());
    QVERIFY(r.show.pnCaption->isVisible());
    QCOMPARE(r.show.pnCaption->text(), QStringLiteral(" Dune "));
    r.show.close();
    // The main window's switch keeps the choice for later shows.
    r.showCaptions.setChecked(false);
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.settled());
    QVERIFY(!r.show.pnCaption->isVisible());
    r.show.close();
}

void TestShowWindow::longTextsNeverWidenTheWindow_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("75 W in the caption") << QString(75, QLatin1Char('W')) << "a.jpg";
    QTest::newRow("80 W in the caption, as a file may hold")
        << QString(80, QLatin1Char('W')) << "a.jpg";
    QTest::newRow("a long file name, unreadable")
        << "Short" << QString(120, QLatin1Char('W')) + QStringLiteral(".jpg");
}

void TestShowWindow::longTextsNeverWidenTheWindow()
{
    QFETCH(QString, caption);
    QFETCH(QString, fileName);
    Rig r;
    r.add(file(fileName), caption);
    r.add(file("b.jpg"));
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.settled());
    QCoreApplication::processEvents();
    QCOMPARE(r.show.width(), 620);
    QVERIFY(r.show.minimumSizeHint().width() <= 620);
    QVERIFY(r.show.pnCaption->isVisible());
    QCOMPARE(r.show.pnCaption->text(), caption);
    QVERIFY(r.show.pnCaption->width() <= 620);
    // What the bar draws fits it: a caption too long for it ends in "…".
    const QString shown = r.show.pnCaption->shownText();
    QVERIFY(QFontMetrics(r.show.pnCaption->font()).horizontalAdvance(shown) < r.show.pnCaption->width());
    if (caption.size() > 40)
        QVERIFY2(shown.endsWith(QChar(0x2026)) && shown.size() < caption.size(), qPrintable(shown));
    else
        QCOMPARE(shown, caption);
    r.show.close();
}

void TestShowWindow::pKeyTogglesTheMainOption()
{
    Rig r;
    r.add(file("a.jpg"));
    r.add(file("b.jpg"));
    r.add(file("c.jpg"));
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.settled());
    r.doc.discardChanges();
    QTest::keyClick(&r.show, Qt::Key_P);
    QCOMPARE(r.show.sbPanel[0]->text(), QStringLiteral("Paused"));
    QVERIFY(!r.doc.advance());
    QVERIFY(r.doc.modified());
    QVERIFY(!r.timer.isActive());
    QVERIFY(!r.show.Pause1->isEnabled());
    QVERIFY(r.show.Resume1->isEnabled());
    QTest::keyClick(&r.show, 'p');
    QVERIFY(r.settled());
    QCOMPARE(r.status(), QStringLiteral("Playing|Slide: 2 of 3|b.jpg"));
    QVERIFY(r.doc.advance());
    QVERIFY(r.timer.isActive());
    // Running again: the next tick steps.
    r.timer.setInterval(10);
    r.timer.start();
    QTRY_COMPARE_WITH_TIMEOUT(r.show.displayedSlide(), 2, 10000);
    r.show.close();
}

void TestShowWindow::escapeVersusStopShow_data()
{
    QTest::addColumn<bool>("escape");
    QTest::addColumn<bool>("musicPlaying");
    QTest::addColumn<int>("slideIndex");
    QTest::addColumn<QString>("device");
    QTest::newRow("escape") << true << true << 0 << "close";
    QTest::newRow("escape, music already closed") << true << false << 0 << "close";
    QTest::newRow("stop show") << false << true << 2 << "close";
    QTest::newRow("stop show, music already closed") << false << false << 2 << "";
}

void TestShowWindow::escapeVersusStopShow()
{
    QFETCH(bool, escape);
    QFETCH(bool, musicPlaying);
    QFETCH(int, slideIndex);
    QFETCH(QString, device);
    Rig r;
    r.add(file("a.jpg"));
    r.add(file("b.jpg"));
    r.add(file("c.jpg"));
    r.doc.trackFiles.append(file("t1.mid"));
    QVERIFY(r.show.btBeginClick());
    QCOMPARE(r.device.current(), QStringLiteral("t1.mid"));
    r.show.Next1Click();
    QVERIFY(r.settled());
    if (!musicPlaying)
        r.device.close();
    QCoreApplication::sendPostedEvents();
    r.device.takeCalls();
    if (escape) {
        QTest::keyClick(&r.show, Qt::Key_Escape);
    } else {
        r.show.popSlideMenuPopup();
        r.show.StopShow1->trigger();
    }
    QVERIFY(!r.show.isVisible());
    QVERIFY(r.mainWindow.isVisible());
    QVERIFY(!r.timer.isActive());
    QCOMPARE(r.show.player().slideIndex(), slideIndex);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(r.device.takeCalls(), device);
    // Escape and Stop Show leave the picture in place.
    QVERIFY(!r.show.jpgImage->picture().isNull());
}

void TestShowWindow::unreadableSlide()
{
    Rig r;
    const QString missing = file("gone.jpg");
    const QString text = file("text.jpg");
    QVERIFY(test::writeFile(text, "not a picture"));
    r.add(missing, QStringLiteral("Lost"));
    r.add(text);
    r.add(file("a.jpg"));
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.settled());
    QVERIFY(r.show.pnNoPicFound->isVisible());
    QCOMPARE(r.show.pnNoPicFound->text(), QStringLiteral("Cannot read: ") + missing);
    QVERIFY(!r.show.jpgImage->isVisible());
    QCOMPARE(r.status(), QStringLiteral("Playing|Slide: 1 of 3|gone.jpg"));
    // The caption bar keeps its caption.
    QVERIFY(r.show.pnCaption->isVisible());
    QCOMPARE(r.show.pnCaption->text(), QStringLiteral("Lost"));
    r.show.Next1Click();
    QVERIFY(r.settled());
    QCOMPARE(r.show.pnNoPicFound->text(), QStringLiteral("Cannot read: ") + text);
    r.show.Next1Click();
    QVERIFY(r.settled());
    QVERIFY(!r.show.pnNoPicFound->isVisible());
    QVERIFY(r.show.jpgImage->isVisible());
    QVERIFY(r.prompter.boxes.isEmpty());
    r.show.close();
}

void TestShowWindow::popupMenu()
{
    Rig r;
    r.add(file("a.jpg"));
    r.add(file("b.jpg"));
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.settled());
    // A right click on the image opens the menu, with its states renewed.
    r.show.MusicOn1->setEnabled(true);
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), r.show.jpgImage->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(r.show.jpgImage, &click);
    QTRY_VERIFY(r.show.popSlideMenu->isVisible());
    QVERIFY(!r.show.MusicOn1->isEnabled()); // no tracks
    QCOMPARE(r.show.MusicOn1->text(), QStringLiteral("&Music Off"));
    QVERIFY(r.show.Pause1->isEnabled());
    QVERIFY(!r.show.Resume1->isEnabled());
    r.show.popSlideMenu->hide();

    // The same on the unreadable-slide panel, after options changed.
    r.doc.trackFiles.append(file("t1.mid"));
    r.show.Pause1Click();
    r.doc.setMusicEnabled(false);
    r.show.pnNoPicFound->show();
    QContextMenuEvent again(QContextMenuEvent::Mouse, QPoint(5, 5), r.show.pnNoPicFound->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(r.show.pnNoPicFound, &again);
    QTRY_VERIFY(r.show.popSlideMenu->isVisible());
    QVERIFY(r.show.MusicOn1->isEnabled());
    QCOMPARE(r.show.MusicOn1->text(), QStringLiteral("&Music On"));
    QVERIFY(!r.show.Pause1->isEnabled());
    QVERIFY(r.show.Resume1->isEnabled());
    r.show.popSlideMenu->hide();

    // Music On from the menu plays the track at trackIndex.
    r.device.takeCalls();
    r.show.MusicOn1->trigger();
    QVERIFY(r.doc.musicEnabled());
    QCOMPARE(r.show.MusicOn1->text(), QStringLiteral("&Music Off"));
    QCOMPARE(r.device.takeCalls(), QStringLiteral("close; open t1.mid; play"));
    r.show.MusicOn1->trigger();
    QVERIFY(!r.doc.musicEnabled());
    QCOMPARE(r.device.takeCalls(), QStringLiteral("close"));

    // Resume and Back from the menu.
    r.show.Resume1->trigger();
    QVERIFY(r.settled());
    QCOMPARE(r.status(), QStringLiteral("Playing|Slide: 2 of 2|b.jpg"));
    r.show.Back1->trigger();
    QVERIFY(r.settled());
    QCOMPARE(r.status(), QStringLiteral("Playing|Slide: 1 of 2|a.jpg"));
    r.show.close();
}

void TestShowWindow::prefetchedSlideShowsAtOnce()
{
    Rig r;
    r.add(file("a.jpg"));
    r.add(file("b.jpg"));
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.settled());
    // The next slide is read ahead once the first is on screen.
    r.show.loader().waitForIdle();
    QCoreApplication::sendPostedEvents();
    QSignalSpy shown(&r.show, &TfmShow::slideShown);
    r.show.Next1Click();
    // Shown before Next returned: no decode on the way.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().at(0).toInt(), 1);
    QCOMPARE(r.show.loader().prefetchHits, 1);
    QVERIFY(test::near(r.pixelAt(0.5, 0.5), Qt::green));
    r.show.close();
}

void TestShowWindow::slideChangedOnDiskAfterPrefetch()
{
    const QString b = file("changing.jpg");
    QVERIFY(writeJpeg(b, 64, 48, Qt::green));
    Rig r;
    r.add(file("a.jpg"));
    r.add(b);
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.settled());
    r.show.loader().waitForIdle();
    QCoreApplication::sendPostedEvents();
    // The file is replaced after it was read ahead.
    QVERIFY(writeJpeg(b, 80, 40, Qt::magenta));
    QFile f(b);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(5), QFileDevice::FileModificationTime));
    f.close();
    r.show.Next1Click();
    QVERIFY(r.settled());
    // The image read ahead was dropped, not shown (a refit of the first
    // slide to a late resize may drop another).
    QVERIFY(r.show.loader().prefetchMisses >= 1);
    QCOMPARE(r.show.jpgImage->picture().size(), QSize(80, 40));
    QVERIFY(test::near(r.pixelAt(0.5, 0.5), Qt::magenta));
    r.show.close();
}

void TestShowWindow::fullScreen()
{
    const QString path = file("full-1024x768.jpg");
    QVERIFY(writeJpeg(path, 1024, 768));
    Rig r;
    r.add(path);
    r.add(path);
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.setArea(612, 429));
    r.show.Back1Click();
    QVERIFY(r.settled());
    QCOMPARE(r.show.jpgImage->size(), QSize(563, 422));

    QTest::keyClick(&r.show, Qt::Key_F11);
    QVERIFY(r.show.isFullScreen());
    // The slide on screen is fitted to the full-screen area, by the same rule.
    QTRY_VERIFY_WITH_TIMEOUT(r.show.jpgImage->width() > 563 && !r.show.isLoading(), 10000);
    const QSize area = r.show.ImageScroll->size();
    QCOMPARE(area.width(), r.show.screen()->geometry().width());
    const SlidePlacement p = fitSlide(1024, 768, area.width(), area.height(), true);
    QCOMPARE(r.show.jpgImage->geometry(), QRect(p.left, p.top, p.width, p.height));

    // F11 again: back in the window.
    QTest::keyClick(&r.show, Qt::Key_F11);
    QVERIFY(!r.show.isFullScreen());
    QTRY_COMPARE_WITH_TIMEOUT(r.show.jpgImage->size(), QSize(563, 422), 10000);

    // A double click on the image; then Escape ends the show at once.
    QTest::mouseDClick(r.show.jpgImage, Qt::LeftButton);
    QVERIFY(r.show.isFullScreen());
    QTest::keyClick(&r.show, Qt::Key_Escape);
    QVERIFY(!r.show.isVisible());
    QVERIFY(r.mainWindow.isVisible());
    QCOMPARE(r.show.player().slideIndex(), 0);
    // The next show starts in a window.
    QVERIFY(r.show.btBeginClick());
    QVERIFY(!r.show.isFullScreen());
    r.show.close();
}

void TestShowWindow::keysDuringALongDecode()
{
    // A photo whose decode takes a while: keys and the menu are served
    // meanwhile, and the slide the user stepped to is the one that shows.
    const QString big = file("big-6000x4000.jpg");
    QImage img(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = qRgb((x * 7 + y) & 255, (x ^ y) & 255, (y * 3) & 255);
    }
    QVERIFY(img.save(big, "JPEG", 92));
    Rig r;
    r.doc.setAutoSize(false); // a full decode: the slowest kind
    r.add(big);
    r.add(file("b.jpg"));
    QVERIFY(r.show.btBeginClick());
    // The window answers while the photo decodes.
    QVERIFY(r.show.isLoading());
    QTest::keyClick(&r.show, Qt::Key_P);
    QCOMPARE(r.show.sbPanel[0]->text(), QStringLiteral("Paused"));
    QTest::keyClick(&r.show, Qt::Key_N);
    QVERIFY(r.settled());
    QCOMPARE(r.show.displayedSlide(), 1);
    QCOMPARE(r.show.jpgImage->picture().size(), QSize(64, 48));
    QVERIFY(test::near(r.pixelAt(0.5, 0.5), Qt::green));
    r.show.close();
}

namespace {
// A photo that takes a while to decode at its natural size.
bool writeSlowJpeg(const QString &path, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = qRgb((x * 7 + y) & 255, (x ^ y) & 255, (y * 3) & 255);
    }
    return img.save(path, "JPEG", 92);
}
} // namespace

void TestShowWindow::closingDuringALargeDecodeWaitsForNone()
{
    // A large photo at its natural size decodes for a second or two. The
    // show is closed and its window goes while that decode is under way:
    // the window does not wait for it, and the decode stops reading.
    const QString big = file("close-6000x4000.jpg");
    QVERIFY(writeSlowJpeg(big, 6000, 4000));
    Rig r;
    r.doc.setAutoSize(false); // a full decode: the slowest kind
    r.add(big);
    auto show = std::make_unique<TfmShow>(r.doc, r.prompter, r.timer, r.device, r.showCaptions);
    show->setMainWindow(&r.mainWindow);

    // The decode is held at its start until the window has gone, so that it
    // is under way however fast the machine is; then it runs for real. What
    // it shares with the test outlives both.
    struct Decode {
        QSemaphore started;
        QSemaphore gate;
        QSemaphore ended;
        std::atomic_bool wentOn{false};
        // Set after `result`, so that reading it after this flag is ordered
        // for the sanitizer too (it cannot see through QSemaphore).
        std::atomic_bool finished{false};
        SlideImage result;
    };
    const auto d = std::make_shared<Decode>();
    show->loader().setDecoder([d](const SlideRequest &request, qint64 maxPixels, const std::atomic_bool *stop) {
        d->started.release();
        // Past this line the decode goes on, let go or not: a window that
        // waited for it has seen it come here.
        d->gate.tryAcquire(1, 30000);
        d->wentOn = true;
        d->result = decodeSlide(request, maxPixels, stop);
        d->finished.store(true, std::memory_order_release);
        d->ended.release();
        return d->result;
    });
    const auto letGo = qScopeGuard([d] { d->gate.release(); });
    QVERIFY(show->btBeginClick());
    QVERIFY(d->started.tryAcquire(1, 10000));
    QVERIFY(show->isLoading());
    show->close();
    show.reset();
    // Gone while its decode was still held: nothing waited for it.
    QVERIFY(!d->wentOn);
    d->gate.release();
    QVERIFY(d->ended.tryAcquire(1, 60000));
    QVERIFY(d->finished.load(std::memory_order_acquire));
    // Told to stop: no picture came of it.
    QVERIFY(!d->result.ok);
    QVERIFY(d->result.image.isNull());
    QCoreApplication::processEvents(); // what it handed back goes nowhere
    QVERIFY(r.mainWindow.isVisible());
}

void TestShowWindow::slideStaysUntilTheNextIsReady()
{
    const QString big = file("slow-3000x2000.jpg");
    QVERIFY(writeSlowJpeg(big, 3000, 2000));
    Rig r;
    r.doc.setAutoSize(false);
    r.show.loader().prefetchEnabled = false; // the next slide is decoded when asked for
    r.add(file("a.jpg"), QStringLiteral("Red"));
    r.add(big, QStringLiteral("   "));
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.settled());
    QSignalSpy shown(&r.show, &TfmShow::slideShown);
    r.show.Next1Click();
    // While the next slide decodes, the one on screen stays as it was: its
    // picture, its caption and its status.
    QVERIFY(r.show.isLoading());
    QVERIFY(r.show.jpgImage->isVisible());
    QVERIFY(test::near(r.pixelAt(0.5, 0.5), Qt::red));
    QVERIFY(r.show.pnCaption->isVisible());
    QCOMPARE(r.show.pnCaption->text(), QStringLiteral("Red"));
    QCOMPARE(r.status(), QStringLiteral("Playing|Slide: 1 of 2|a.jpg"));
    QCOMPARE(r.show.displayedSlide(), 0);
    QVERIFY(r.settled());
    QCOMPARE(shown.size(), 1);
    QCOMPARE(r.show.displayedSlide(), 1);
    QCOMPARE(r.show.jpgImage->picture().size(), QSize(3000, 2000));
    QVERIFY(!r.show.pnCaption->isVisible());
    QCOMPARE(r.status(), QStringLiteral("Playing|Slide: 2 of 2|slow-3000x2000.jpg"));
    r.show.close();
}

void TestShowWindow::backIsServedFromMemory()
{
    Rig r;
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        r.add(file(QLatin1String(name)));
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.settled());
    r.show.Next1Click();
    QVERIFY(r.settled());
    // The slides either side are read ahead once the slide is on screen.
    r.show.loader().waitForIdle();
    QCoreApplication::sendPostedEvents();
    const int decodes = r.show.loader().decodes;
    for (int i = 0; i < 2; ++i) {
        QSignalSpy shown(&r.show, &TfmShow::slideShown);
        i == 0 ? r.show.Back1Click() : r.show.Next1Click();
        // On screen before the command returned: nothing was decoded.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(r.show.displayedSlide(), i == 0 ? 0 : 1);
    }
    QVERIFY(test::near(r.pixelAt(0.5, 0.5), Qt::green));
    QCOMPARE(r.show.loader().decodes, decodes);
    r.show.close();
}

void TestShowWindow::readAheadKeepsWhatAPresenterGoesBackTo_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QString>("steps"); // N: Next, B: Back, each after a pause
    for (const QSize area : {QSize(1920, 1080), QSize(3840, 2160)}) {
        const QByteArray size = QByteArray::number(area.width()) + 'x' + QByteArray::number(area.height());
        QTest::newRow(size + " back after a step") << area << QString("NB");
        QTest::newRow(size + " back twice, then on") << area << QString("NNBBNN");
        QTest::newRow(size + " to and fro") << area << QString("NNBNBNBN");
        QTest::newRow(size + " back past the first") << area << QString("BBNBN");
    }
}

void TestShowWindow::readAheadKeepsWhatAPresenterGoesBackTo()
{
    QFETCH(QSize, area);
    QFETCH(QString, steps);
    // Phone photos (4000 x 3000), each its own colour, shown full screen.
    const int count = 6;
    Rig r;
    for (int i = 0; i < count; ++i) {
        const QString path = file(QStringLiteral("phone%1.jpg").arg(i));
        if (!QFileInfo::exists(path))
            QVERIFY(writeJpeg(path, 4000, 3000, QColor::fromHsv(i * 60, 255, 220)));
        r.add(path);
    }
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.setArea(area.width(), area.height()));
    r.show.loader().setBudget(SlideLoader::budgetFor(area));
    QVERIFY(r.settled());
    // The pause between steps: the slides around the one on screen are read.
    const auto pause = [&] {
        for (int i = 0; i < 4; ++i) {
            r.show.loader().waitForIdle();
            QCoreApplication::sendPostedEvents();
        }
    };
    pause();
    for (qsizetype k = 0; k < steps.size(); ++k) {
        const int from = r.show.displayedSlide();
        const int to = steps.at(k) == 'N' ? (from + 1) % count : (from + count - 1) % count;
        const int hits = r.show.loader().prefetchHits;
        QSignalSpy shown(&r.show, &TfmShow::slideShown);
        steps.at(k) == 'N' ? r.show.Next1Click() : r.show.Back1Click();
        // On screen before the command returned: it was held.
        QVERIFY2(shown.size() == 1, qPrintable(QStringLiteral("step %1 waited for a decode").arg(k + 1)));
        QCOMPARE(r.show.displayedSlide(), to);
        QCOMPARE(r.show.loader().prefetchHits, hits + 1);
        QVERIFY(test::near(r.pixelAt(0.5, 0.5), QColor::fromHsv(to * 60, 255, 220)));
        pause();
        // Held: the slide on screen and both of its neighbours, the slide
        // just left among them.
        const QStringList held = r.show.loader().heldPaths();
        for (const int i : {to, (to + 1) % count, (to + count - 1) % count})
            QVERIFY2(held.contains(r.doc.slideFiles.at(i)),
                     qPrintable(QStringLiteral("step %1: slide %2 not held").arg(k + 1).arg(i + 1)));
        QVERIFY(r.show.loader().heldBytes() <= r.show.loader().budget());
    }
    r.show.close();
}

void TestShowWindow::burstOfNextPresses()
{
    Rig r;
    r.doc.setLoop(false);
    const QColor colours[3] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 12; ++i) {
        const QString path = file(QStringLiteral("burst%1.jpg").arg(i));
        QVERIFY(writeJpeg(path, 640, 480, colours[i % 3]));
        r.add(path);
    }
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.settled());
    r.show.loader().waitForIdle();
    QCoreApplication::sendPostedEvents();
    const int decodes = r.show.loader().decodes;
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(&r.show, Qt::Key_N);
    QVERIFY(r.settled());
    r.show.loader().waitForIdle();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(r.show.displayedSlide(), 10);
    QCOMPARE(r.status(), QStringLiteral("Playing|Slide: 11 of 12|burst10.jpg"));
    QVERIFY(test::near(r.pixelAt(0.5, 0.5), colours[10 % 3]));
    // The slides stepped past were never decoded. At most: the read-ahead
    // the first press started, the one decode under way when the later
    // presses came (its result dropped), the slide asked for last, and the
    // two read ahead around it.
    QVERIFY2(r.show.loader().decodes - decodes <= 5,
             qPrintable(QString::number(r.show.loader().decodes - decodes)));
    // What is held stays within the budget.
    QVERIFY(r.show.loader().heldCount() <= SlideLoader::MaxHeld);
    QVERIFY(r.show.loader().heldBytes() <= r.show.loader().budget());
    r.show.close();
}

void TestShowWindow::presenterKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("slide");
    // From the third of five slides.
    QTest::newRow("Right") << int(Qt::Key_Right) << 3;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 3;
    QTest::newRow("Down") << int(Qt::Key_Down) << 3;
    QTest::newRow("Left") << int(Qt::Key_Left) << 1;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 1;
    QTest::newRow("Home") << int(Qt::Key_Home) << 0;
    QTest::newRow("End") << int(Qt::Key_End) << 4;
    QTest::newRow("media Next") << int(Qt::Key_MediaNext) << 3;
    QTest::newRow("media Previous") << int(Qt::Key_MediaPrevious) << 1;
    QTest::newRow("B keeps its meaning") << int(Qt::Key_B) << 1;
}

void TestShowWindow::presenterKeys()
{
    QFETCH(int, key);
    Rig r;
    for (int i = 0; i < 5; ++i)
        r.add(file(QLatin1String(i % 2 ? "b.jpg" : "a.jpg")));
    QVERIFY(r.show.btBeginClick());
    r.show.Next1Click();
    r.show.Next1Click();
    QVERIFY(r.settled());
    QTest::keyClick(&r.show, Qt::Key(key));
    QVERIFY(r.settled());
    QTEST(r.show.displayedSlide(), "slide");
    QVERIFY(r.show.isVisible());
    QVERIFY(r.timer.isActive());
    r.show.close();
}

void TestShowWindow::blankScreen()
{
    Rig r;
    r.add(file("a.jpg"));
    r.add(file("b.jpg"));
    r.doc.trackFiles.append(file("t1.mid"));
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.settled());
    r.device.takeCalls();
    // A short delay, so that a timer running on in the dark would show.
    r.timer.start(250);
    QTest::keyClick(&r.show, '.');
    QVERIFY(r.show.isBlanked());
    // Black over the whole window; the music goes on, the show holds.
    const QImage shot = r.show.grab().toImage();
    QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(5, 5), QColor(Qt::black));
    QVERIFY(!r.timer.isActive());
    QTest::qWait(1000); // four delays
    QCOMPARE(r.show.displayedSlide(), 0);
    QCOMPARE(r.show.player().currentSlide(), 0);
    QCOMPARE(r.device.takeCalls(), QString());
    QTest::keyClick(&r.show, '.');
    QVERIFY(!r.show.isBlanked());
    QCOMPARE(r.show.displayedSlide(), 0);
    QVERIFY(test::near(r.show.grab().toImage().pixelColor(r.show.jpgImage->mapTo(&r.show, r.show.jpgImage->rect().center())), Qt::red));
    // The rest of the delay, then the next slide.
    QTRY_COMPARE_WITH_TIMEOUT(r.show.displayedSlide(), 1, 10000);
    QVERIFY(r.timer.isActive());
    // The show never ends blank.
    QTest::keyClick(&r.show, '.');
    QTest::keyClick(&r.show, Qt::Key_Escape);
    QVERIFY(r.show.btBeginClick());
    QVERIFY(!r.show.isBlanked());
    r.show.close();
}

void TestShowWindow::fullScreenHidesStatusBarAndPointer()
{
    Rig r;
    r.add(file("a.jpg"), QStringLiteral("Caption"));
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.settled());
    QTest::keyClick(&r.show, Qt::Key_F11);
    QVERIFY(r.show.isFullScreen());
    // Only the picture and its caption bar.
    QVERIFY(!r.show.sbShowStatus->isVisible());
    QCOMPARE(r.show.cursor().shape(), Qt::BlankCursor);
    QVERIFY(r.show.pnCaption->isVisible());
    QCOMPARE(r.show.ImageScroll->y(), 0);
    // The pointer moves: both come back, over the picture, and go again
    // once it rests.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), r.show.jpgImage->mapToGlobal(QPointF(10, 10)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(r.show.jpgImage, &move);
    QVERIFY(r.show.sbShowStatus->isVisible());
    QCOMPARE(r.show.sbShowStatus->y(), 0);
    QCOMPARE(r.show.ImageScroll->y(), 0);
    QVERIFY(r.show.cursor().shape() != Qt::BlankCursor);
    QCOMPARE(r.show.sbPanel[1]->text(), QStringLiteral("Slide: 1 of 1"));
    QTRY_VERIFY_WITH_TIMEOUT(!r.show.sbShowStatus->isVisible(), 10000);
    QCOMPARE(r.show.cursor().shape(), Qt::BlankCursor);
    // Leaving full screen brings both back, the status bar in its place.
    QTest::keyClick(&r.show, Qt::Key_F11);
    QVERIFY(!r.show.isFullScreen());
    QVERIFY(r.show.sbShowStatus->isVisible());
    QCOMPARE(r.show.cursor().shape(), Qt::ArrowCursor);
    r.show.layout()->activate();
    QCOMPARE(r.show.sbShowStatus->y(), 0);
    QCOMPARE(r.show.ImageScroll->y(), r.show.sbShowStatus->height());
    r.show.close();
}

void TestShowWindow::statusBarIsReadable_data()
{
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("in a window") << false;
    // The bar floats over the black picture area after a move of the pointer.
    QTest::newRow("full screen, after a mouse move") << true;
}

// The status bar's texts as painted: the ground of "Slide: 1 of 1" against
// its darkest or lightest stroke, and the colours the panels are given.
void TestShowWindow::statusBarIsReadable()
{
    QFETCH(bool, fullScreen);
    Rig r;
    r.add(file("a.jpg"));
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.settled());
    if (fullScreen) {
        QTest::keyClick(&r.show, Qt::Key_F11);
        QVERIFY(r.show.isFullScreen());
        QVERIFY(r.settled());
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), r.show.jpgImage->mapToGlobal(QPointF(10, 10)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(r.show.jpgImage, &move);
    }
    QVERIFY(r.show.sbShowStatus->isVisible());
    QLabel *panel = r.show.sbPanel[1];
    QCOMPARE(panel->text(), QStringLiteral("Slide: 1 of 1"));
    const QRect inside = panel->contentsRect().translated(panel->mapTo(&r.show, QPoint(0, 0)));
    const QImage shot = r.show.grab(inside).toImage();
    // The text ends well before the panel does: its right end is ground.
    const QColor ground = shot.pixelColor(shot.width() - 2, shot.height() / 2);
    double best = 1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            best = std::max(best, contrast(shot.pixelColor(x, y), ground));
    QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("text against %1: contrast %2").arg(ground.name()).arg(best)));
    const QPalette p = panel->palette();
    QVERIFY2(contrast(p.color(QPalette::WindowText), ground) >= 4.5, qPrintable(p.color(QPalette::WindowText).name()));
    if (fullScreen) {
        // The ground is the bar's own, not the black picture behind it.
        QVERIFY(r.show.sbShowStatus->autoFillBackground());
        QCOMPARE(ground, r.show.sbShowStatus->palette().color(QPalette::Window));
        QTest::keyClick(&r.show, Qt::Key_F11);
        // Back in a window, the desktop's colours again.
        QCOMPARE(r.show.sbShowStatus->palette().color(QPalette::WindowText),
                 QApplication::palette(r.show.sbShowStatus).color(QPalette::WindowText));
    }
    r.show.close();
}

void TestShowWindow::crossfade()
{
    Rig r;
    ShowSettings s;
    s.transition = Transition::Crossfade;
    s.crossfadeSeconds = 2.0;
    r.show.setSettings(s);
    r.show.loader().prefetchEnabled = false;
    r.add(file("a.jpg"));
    r.add(file("b.jpg"));
    r.add(file("c.jpg"));
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.settled());
    // The first slide of a show comes without a fade.
    QVERIFY(!r.show.crossfade().isRunning());
    r.timer.setInterval(600000);
    r.timer.start();
    r.show.Next1Click();
    const int remaining = r.timer.remainingTime();
    // Not before the next slide is ready.
    QVERIFY(r.show.isLoading());
    QVERIFY(!r.show.crossfade().isRunning());
    QVERIFY(r.settled());
    QVERIFY(r.show.crossfade().isRunning());
    QCOMPARE(r.show.crossfade().geometry(), r.show.ImageScroll->geometry());
    // Half way: both pictures show, the new one over the old.
    QTRY_VERIFY_WITH_TIMEOUT(r.show.crossfade().progress() > 0.3, 10000);
    r.show.crossfade().hold();
    const double t = r.show.crossfade().progress();
    const QImage shot = r.show.grab(r.show.crossfade().geometry()).toImage();
    const QColor mid = shot.pixelColor(r.show.jpgImage->geometry().center());
    QVERIFY2(mid.red() > 40 && mid.green() > 40, qPrintable(mid.name()));
    QVERIFY(qAbs(mid.green() / 255.0 - t) < 0.2);
    r.show.crossfade().resume();
    // The fade never moves the show's timing.
    QVERIFY(qAbs(r.timer.remainingTime() - remaining) < 5000);
    QVERIFY(r.timer.isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!r.show.crossfade().isRunning(), 10000);
    QVERIFY(r.show.crossfade().framesPainted() > 0);
    // A step during a fade ends it at once and fades on to the newer slide.
    r.show.Next1Click();
    QVERIFY(r.settled());
    QVERIFY(r.show.crossfade().isRunning());
    r.show.Back1Click();
    QVERIFY(r.settled());
    QCOMPARE(r.show.displayedSlide(), 1);
    QVERIFY(r.show.crossfade().isRunning());
    r.show.close();
    QVERIFY(!r.show.crossfade().isRunning());
}

void TestShowWindow::settingsFromTheMenu()
{
    {
        Rig r;
        r.add(file("a.jpg"));
        QVERIFY(r.show.btBeginClick());
        r.show.popSlideMenuPopup();
        // The show's own commands come first, in order; the user's settings after.
        const QList<QAction *> items = r.show.popSlideMenu->actions();
        QStringList texts;
        for (QAction *a : items)
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(texts.mid(0, 8), (QStringList{"&Pause", "&Resume", "&Back", "&Next", "&Hide Caption",
                                               "&Music Off", "&Stop Show", "-"}));
        QVERIFY(!r.show.Shuffle1->isChecked());
        // One screen: nothing to choose.
        QVERIFY(!r.show.ShowOnScreen1->menuAction()->isVisible());
        QVERIFY(r.show.Transition1->actions().first()->isChecked()); // None
        r.show.Shuffle1->trigger();
        r.show.Transition1->actions().at(4)->trigger(); // Crossfade, 1 s
        r.show.close();
    }
    // A new show window (the next run) reads them back.
    Rig again;
    QCOMPARE(again.show.settings().shuffle, true);
    QCOMPARE(again.show.settings().transition, Transition::Crossfade);
    QCOMPARE(again.show.settings().crossfadeSeconds, 1.0);
    QVERIFY(again.show.player().shuffle());
    again.show.popSlideMenuPopup();
    QVERIFY(again.show.Shuffle1->isChecked());
    QVERIFY(again.show.Transition1->actions().at(4)->isChecked());
    // Shuffle goes off again for the other tests.
    again.show.Shuffle1->trigger();
    again.show.Transition1->actions().first()->trigger();
    const ShowSettings off = ShowSettings::load(*userSettings());
    QVERIFY(!off.shuffle);
    QCOMPARE(off.transition, Transition::None);
}

// Where the settings cannot be written (the configuration folder cannot be
// made), the first change of a setting says so, naming the file; later
// changes say nothing more.
void TestShowWindow::settingsThatCannotBeKeptAreSaidOnce()
{
    resetSettingsNoticeForTests();
    QVERIFY(test::writeFile(file("plain"), "a file where the configuration folder should be"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, file("plain/config"));
    {
        Rig r;
        r.show.Shuffle1->trigger();
        r.show.Transition1->actions().at(4)->trigger();
        r.show.Shuffle1->trigger();
        QCOMPARE(r.prompter.boxes.size(), 1);
        QCOMPARE(r.prompter.boxes.first().kind, Prompter::Kind::Warning);
        QCOMPARE(r.prompter.boxes.first().text, settingsNotKeptText(userSettings()->fileName()));
        QVERIFY2(r.prompter.boxes.first().text.contains(file("plain/config/Lumetra/Lumetra.conf")),
                 qPrintable(r.prompter.boxes.first().text));
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, file("config"));
    resetSettingsNoticeForTests();
    // Where they can be written, nothing is said.
    Rig r;
    r.show.Shuffle1->trigger();
    r.show.Shuffle1->trigger();
    QVERIFY(r.prompter.boxes.isEmpty());
}

void TestShowWindow::shuffledShowNamesTheSlidesOwnNumber()
{
    Rig r;
    ShowSettings s;
    s.shuffle = true;
    r.show.setSettings(s);
    QStringList names;
    for (int i = 0; i < 6; ++i) {
        names << QStringLiteral("s%1.jpg").arg(i);
        QVERIFY(writeJpeg(file(names.last()), 32, 24, Qt::red));
        r.add(file(names.last()));
    }
    QVERIFY(r.show.btBeginClick());
    QSet<int> seen;
    for (int i = 0; i < 6; ++i) {
        if (i > 0)
            r.show.Next1Click();
        QVERIFY(r.settled());
        const int shown = r.show.displayedSlide();
        seen.insert(shown);
        QCOMPARE(r.status(), QStringLiteral("Playing|Slide: %1 of 6|%2").arg(shown + 1).arg(names.at(shown)));
    }
    QCOMPARE(seen.size(), 6);
    r.show.close();
}

namespace {
// A picture whose halves differ, so that where it is drawn from shows.
bool writeMotionJpeg(const QString &path, const QSize &size, const QColor &colour)
{
    return test::writeTwoToneJpeg(path, size.width(), size.height(), colour, colour.darker(200));
}

// What a decode shares with the test; it outlives both.
struct HeldDecode {
    QString path;             // the slide whose decode waits for the gate
    std::atomic_bool holding{true};
    QSemaphore gate;
};
} // namespace

void TestShowWindow::motionFollowsTheShow_data()
{
    QTest::addColumn<Motion>("motion");
    QTest::addColumn<QSize>("picture");

    QTest::newRow("gentle zoom") << Motion::Gentle << QSize(1600, 1200);
    QTest::newRow("strong zoom") << Motion::Strong << QSize(1600, 1200);
    QTest::newRow("panorama pans across") << Motion::Gentle << QSize(3200, 600);
    QTest::newRow("upright pans down") << Motion::Strong << QSize(600, 1500);
}

void TestShowWindow::motionFollowsTheShow()
{
    QFETCH(Motion, motion);
    QFETCH(QSize, picture);
    const QString tag = QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height());
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    QStringList paths;
    for (int i = 0; i < 3; ++i) {
        paths << file(QStringLiteral("move-%1-%2.jpg").arg(tag).arg(i));
        QVERIFY(writeMotionJpeg(paths.last(), picture, colours[i]));
    }
    const auto held = std::make_shared<HeldDecode>();
    held->path = paths.at(1);

    Rig r;
    r.showCaptions.setChecked(false); // the whole area is the picture's
    for (const QString &p : paths)
        r.add(p);
    ShowSettings s;
    s.motion = motion;
    r.show.setSettings(s);
    // The motion's clock is the test's: frames are compared, not timed.
    qint64 now = 0;
    r.show.stage().setClock([&now] { return now; });
    // The second slide's decode waits until the test lets it go.
    r.show.loader().setDecoder([held](const SlideRequest &request, qint64 maxPixels, const std::atomic_bool *stop) {
        if (request.path == held->path && held->holding)
            held->gate.tryAcquire(1, 20000);
        return decodeSlide(request, maxPixels, stop);
    });
    const auto letGo = qScopeGuard([&] {
        held->holding = false;
        held->gate.release(4);
        r.show.loader().waitForIdle();
    });

    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.setArea(800, 450));
    QCoreApplication::processEvents(); // the slide is fitted again to this area
    QVERIFY(r.settled());
    const int delay = r.doc.showTimerInterval();
    // The rule's frame for slide `index` at `elapsed`, and the frame drawn.
    const auto rule = [&](int index, qint64 elapsed) {
        MotionSlide m;
        m.picture = picture;
        m.area = r.show.ImageScroll->size();
        m.motion = motion;
        m.index = index;
        return slideMotionFrame(m, double(elapsed), double(delay));
    };
    const auto drawn = [&] {
        (void)r.show.jpgImage->grab();
        return r.show.stage().paintedFrame();
    };

    // It starts with the slide: the first frame is the rule's first.
    QCOMPARE(r.show.displayedSlide(), 0);
    QVERIFY(r.show.stage().isMoving());
    QCOMPARE(r.show.stage().motionElapsed(), qint64(0));
    QCOMPARE(drawn(), rule(0, 0));
    now = 2500;
    QVERIFY(rule(0, 2500) != rule(0, 0));
    QCOMPARE(drawn(), rule(0, 2500));

    // Pause holds it where it is.
    r.show.Pause1Click();
    now = 6000;
    QCOMPARE(drawn(), rule(0, 2500));

    // Resume steps on; until the next slide is ready the picture on screen
    // goes on from where it stood.
    r.show.Resume1Click();
    QVERIFY(r.show.isLoading());
    now = 7000;
    QCOMPARE(r.show.displayedSlide(), 0);
    QCOMPARE(drawn(), rule(0, 3500));

    // The next slide starts its own motion from its beginning.
    held->holding = false;
    held->gate.release();
    QVERIFY(r.settled());
    QCOMPARE(r.show.displayedSlide(), 1);
    QCOMPARE(drawn(), rule(1, 0));
    now = 9000;
    QCOMPARE(drawn(), rule(1, 2000));

    // Back and Next start the slide they bring from its beginning.
    r.show.Back1Click();
    QVERIFY(r.settled());
    QCOMPARE(r.show.displayedSlide(), 0);
    QCOMPARE(drawn(), rule(0, 0));
    now = 10000;
    r.show.Next1Click();
    QVERIFY(r.settled());
    QCOMPARE(r.show.displayedSlide(), 1);
    QCOMPARE(drawn(), rule(1, 0));
    // The show's timer knows nothing of it.
    QVERIFY(r.timer.isActive());
    r.show.close();
}

void TestShowWindow::motionStaysOut_data()
{
    QTest::addColumn<Motion>("motion");
    QTest::addColumn<bool>("fitting");

    QTest::newRow("none") << Motion::None << true;
    QTest::newRow("fitting off") << Motion::Strong << false;
}

void TestShowWindow::motionStaysOut()
{
    QFETCH(Motion, motion);
    QFETCH(bool, fitting);
    const QString path = file("still-1600x1200.jpg");
    QVERIFY(writeMotionJpeg(path, QSize(1600, 1200), Qt::red));
    Rig r;
    r.showCaptions.setChecked(false);
    r.doc.setAutoSize(fitting);
    r.add(path);
    r.add(path);
    ShowSettings s;
    s.motion = motion;
    r.show.setSettings(s);
    qint64 now = 0;
    r.show.stage().setClock([&now] { return now; });
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.setArea(800, 450));
    r.show.Back1Click();
    QVERIFY(r.settled());
    const SlidePlacement p = fitSlide(1600, 1200, 800, 450, fitting, ShowHeightMargin);
    for (int slide : {0, 1}) {
        QVERIFY(!r.show.stage().isMoving());
        QVERIFY(!r.show.jpgImage->isMoving());
        // Where and as large as the fit puts it, the same at any time.
        QCOMPARE(r.show.jpgImage->geometry(), QRect(p.left, p.top, p.width, p.height));
        const QImage first = r.show.jpgImage->grab().toImage();
        now += 5000;
        QCOMPARE(r.show.jpgImage->grab().toImage(), first);
        if (slide == 0) {
            r.show.Next1Click();
            QVERIFY(r.settled());
        }
    }
    r.show.close();
}

void TestShowWindow::crossfadeBlendsMovingPictures_data()
{
    QTest::addColumn<Motion>("motion");
    QTest::addColumn<bool>("moves");

    QTest::newRow("gentle") << Motion::Gentle << true;
    QTest::newRow("none") << Motion::None << false;
}

void TestShowWindow::crossfadeBlendsMovingPictures()
{
    QFETCH(Motion, motion);
    QFETCH(bool, moves);
    QStringList paths;
    const QColor colours[] = {Qt::red, Qt::blue};
    for (int i = 0; i < 2; ++i) {
        paths << file(QStringLiteral("fade-move-%1.jpg").arg(i));
        QVERIFY(writeMotionJpeg(paths.last(), QSize(1600, 1200), colours[i]));
    }
    Rig r;
    r.showCaptions.setChecked(false);
    for (const QString &p : paths)
        r.add(p);
    ShowSettings s;
    s.motion = motion;
    s.transition = Transition::Crossfade;
    s.crossfadeSeconds = 2.0;
    r.show.setSettings(s);
    qint64 now = 0;
    r.show.stage().setClock([&now] { return now; });
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.settled());
    now = 4000;
    r.show.Next1Click();
    QVERIFY(r.settled());
    QVERIFY(r.show.crossfade().isRunning());
    // The fade held half way: both pictures show; as the motion's time
    // goes on, both move under it.
    QTRY_VERIFY_WITH_TIMEOUT(r.show.crossfade().progress() > 0.3, 10000);
    r.show.crossfade().hold();
    const QImage before = r.show.crossfade().grab().toImage();
    now = 7000;
    const QImage after = r.show.crossfade().grab().toImage();
    QCOMPARE(before != after, moves);
    // Both of them: the fade's picture is the old slide's frame at its time
    // blended with the new one's at its own.
    if (moves) {
        const QPoint mid = r.show.jpgImage->geometry().center();
        const QColor c = after.pixelColor(mid);
        QVERIFY2(c.red() > 30 && c.blue() > 30, qPrintable(c.name()));
    }
    r.show.crossfade().resume();
    r.show.close();
}

QTEST_MAIN(TestShowWindow)
#include "tst_showwindow.moc"
