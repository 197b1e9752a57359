// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's show commands reaching their windows through the window
// owner: Begin Show, Edit Slide Caption, Arrange Slides and Show Slide
// Captions, with the main window's own controls and timer.
#include "app/ui/appwindows.h"
#include "app/ui/mainwindow.h"
#include "browser/ui/imagebrowser.h"
#include "browser/ui/imagechecklist.h"
#include "browser/ui/optionspanel.h"
#include "common/ui/previewpanel.h"
#include "show/ui/querymusicselect.h"
#include "show/ui/showwindow.h"
#include "testsupport.h"
#include "tools/ui/arrangedialog.h"
#include "tools/ui/captiondialog.h"
#include "windowtest.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace lumetra;
using test::jpeg;
using test::ScriptedPrompter;

namespace {

// Runs `user` once the modal dialog is up (its nested loop is running), the
// way a person would act in it. The flag says, once the command returned,
// whether the dialog came up.
std::shared_ptr<bool> whenShown(QWidget &dialog, std::function<void()> user)
{
    auto shown = std::make_shared<bool>(false);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [&dialog, user, shown, poll] {
        if (dialog.isVisible()) {
            *shown = true;
            user();
            return;
        }
        QTimer::singleShot(5, *poll);
    };
    QTimer::singleShot(0, *poll);
    return shown;
}

// The program's windows over the test's folders: the main window shown,
// listing its folder.
struct Session {
    ScriptedPrompter prompter;
    AppWindows app;
    TfmMain &w;
    explicit Session(const StartupOptions &startup) : app(prompter, startup), w(app.fmMain())
    {
        w.show();
        w.Splitter3->dlb1Change();
    }
    // Ticks the named items as the user would.
    bool tick(std::initializer_list<const char *> names)
    {
        for (const char *name : names)
            if (!test::userToggle(w, name))
                return false;
        return true;
    }
};

} // namespace

class TestShowCommands : public QObject {
    Q_OBJECT
private slots:
    void init() { m_dirs = std::make_unique<test::WindowFolders>(); }
    void cleanup() { m_dirs.reset(); }
    void beginShowFromTheMainWindow();
    void noImagesSelectedCannotBeReached();
    void pausingUnchecksTheMainOption();
    void showSlideCaptionsIsShared();
    void captionCommandMessages();
    void captionOfAnUntickedImage();
    void captionLookUpBySubstring();
    void captionAtTheSlideLimit();
    void arrangeMarksModifiedAndRefreshesThePreview();

private:
    QString pics() const { return m_dirs->pics(); }
    std::unique_ptr<test::WindowFolders> m_dirs;
};

void TestShowCommands::beginShowFromTheMainWindow()
{
    QVERIFY(jpeg(pics() + "/a.jpg", Qt::red));
    QVERIFY(jpeg(pics() + "/b.jpg", Qt::green));
    Session session(m_dirs->startup());
    TfmMain &w = session.w;
    TfmShow &show = session.app.fmShow();
    QVERIFY(session.tick({"a.jpg", "b.jpg"}));
    w.doc->setLoop(false);
    QVERIFY(w.btBegin->isEnabled());
    // The test shortens the delay the timer runs at.
    w.ShowTimer->setInterval(20);
    // Music is on and no track is chosen: the advisory comes first, and the
    // show goes on without music.
    TfmQueryMusicSelect &advisory = session.app.fmQueryMusicSelect();
    auto advised = whenShown(advisory, [&advisory] { advisory.btContinue->click(); });
    QTest::mouseClick(w.btBegin, Qt::LeftButton);
    QVERIFY(*advised);
    QVERIFY(!advisory.isVisible());
    QVERIFY(show.isVisible());
    QVERIFY(!w.isVisible());
    QCOMPARE(show.windowTitle(), QStringLiteral("SlideShow - Untitled"));
    QVERIFY(w.ShowTimer->isActive());
    // The timer steps through both slides and ends the show.
    QTRY_VERIFY_WITH_TIMEOUT(!show.isVisible(), 10000);
    QVERIFY(w.isVisible());
    QVERIFY(!w.ShowTimer->isActive());
    QCOMPARE(session.prompter.unscripted, 0);
    QVERIFY(session.prompter.boxes.isEmpty());

    // The menu item does the same.
    w.ShowTimer->setInterval(60 * 60 * 1000);
    advised = whenShown(advisory, [&advisory] { advisory.btContinue->click(); });
    w.BeginSlideShow1->trigger();
    QVERIFY(*advised);
    QVERIFY(show.isVisible());
    QTest::keyClick(&show, Qt::Key_Escape);
    QVERIFY(w.isVisible());
}

void TestShowCommands::noImagesSelectedCannotBeReached()
{
    Session session(m_dirs->startup());
    TfmMain &w = session.w;
    // With no slides the command is disabled; its window still says why.
    QVERIFY(!w.BeginSlideShow1->isEnabled());
    QVERIFY(!session.app.fmShow().btBeginClick());
    QCOMPARE(session.prompter.texts(), QStringList{"No Images Selected!"});
}

void TestShowCommands::pausingUnchecksTheMainOption()
{
    QVERIFY(jpeg(pics() + "/a.jpg"));
    QVERIFY(jpeg(pics() + "/b.jpg"));
    Session session(m_dirs->startup());
    TfmMain &w = session.w;
    TfmShow &show = session.app.fmShow();
    QVERIFY(session.tick({"a.jpg", "b.jpg"}));
    w.doc->setMusicEnabled(false); // no advisory
    w.doc->saveFinished(true); // as if just saved
    w.BeginSlideShow1->trigger();
    QTest::keyClick(&show, Qt::Key_P);
    QVERIFY(!w.pnOptions->chkAdvance->isChecked());
    QVERIFY(w.doc->modified());
    QVERIFY(!w.ShowTimer->isActive());
    QTest::keyClick(&show, Qt::Key_P);
    QVERIFY(w.pnOptions->chkAdvance->isChecked());
    QVERIFY(w.ShowTimer->isActive());
    show.close();
    QVERIFY(w.isVisible());
}

void TestShowCommands::showSlideCaptionsIsShared()
{
    QVERIFY(jpeg(pics() + "/a.jpg"));
    QVERIFY(jpeg(pics() + "/b.jpg"));
    Session session(m_dirs->startup());
    TfmMain &w = session.w;
    TfmShow &show = session.app.fmShow();
    QVERIFY(session.tick({"a.jpg", "b.jpg"}));
    w.doc->slideCaptions.put(0, QStringLiteral("First"));
    w.doc->slideCaptions.put(1, QStringLiteral("Second"));
    QVERIFY(w.ShowCaptions1->isChecked());
    // The menu switch: the show hides captions.
    w.ShowCaptions1->trigger();
    QVERIFY(!w.ShowCaptions1->isChecked());
    w.doc->setMusicEnabled(false); // no advisory
    w.BeginSlideShow1->trigger();
    QVERIFY(QTest::qWaitFor([&] { return !show.isLoading(); }, 10000));
    QVERIFY(!show.pnCaption->isVisible());
    // The show's Show Caption sets the main window's check mark.
    show.popSlideMenuPopup();
    QCOMPARE(show.HideCaption1->text(), QStringLiteral("Show &Caption"));
    show.HideCaption1->trigger();
    QVERIFY(w.ShowCaptions1->isChecked());
    QVERIFY(show.pnCaption->isVisible());
    show.close();
}

void TestShowCommands::captionCommandMessages()
{
    Session session(m_dirs->startup());
    TfmMain &w = session.w;
    QCOMPARE(w.Splitter3->clb1Items->count(), 0);
    // The command is disabled with an empty list; reached anyway, it says why
    // and changes nothing.
    QVERIFY(!w.EditSlideCaption1->isEnabled());
    w.EditSlideCaption1->setEnabled(true);
    w.EditSlideCaption1->trigger();
    QCOMPARE(session.prompter.texts(), QStringList{"You must select an image before adding a caption"});
    QVERIFY(!w.doc->modified());
}

void TestShowCommands::captionOfAnUntickedImage()
{
    QVERIFY(jpeg(pics() + "/a.jpg"));
    QVERIFY(jpeg(pics() + "/b.jpg"));
    Session session(m_dirs->startup());
    TfmMain &w = session.w;
    TfmCaption &caption = session.app.fmCaption();
    QVERIFY(test::userToggle(w, "b.jpg"));
    w.doc->saveFinished(true);
    w.Splitter3->clb1->selectRow(test::row(w, "a.jpg"));
    QString label;
    const auto shown1 = whenShown(caption, [&] {
        label = caption.lbCaption->text();
        QTest::keyClicks(caption.edCaption, QStringLiteral("  Beach  "));
        caption.close();
    });
    w.EditSlideCaption1->trigger();
    QVERIFY(*shown1);
    // a.jpg joined the show as its last slide, ticked, with the caption typed.
    QCOMPARE(label, QStringLiteral("Caption for Slide #2"));
    QCOMPARE(w.doc->slideFiles.count(), 2);
    QVERIFY(w.doc->slideFiles.at(1).endsWith(QStringLiteral("/a.jpg")));
    QVERIFY(w.Splitter3->clb1Items->isChecked(test::row(w, "a.jpg")));
    QCOMPARE(w.doc->slideCaptions.at(1), QStringLiteral("Beach"));
    QVERIFY(w.doc->modified());
    QVERIFY(session.prompter.boxes.isEmpty());
}

void TestShowCommands::captionLookUpBySubstring()
{
    // Slides .../A/IMG1.jpg (1) and .../B/1.jpg (2); browsing B, the item
    // 1.jpg finds slide 1, whose path contains its name.
    QVERIFY(jpeg(pics() + "/A/IMG1.jpg"));
    QVERIFY(jpeg(pics() + "/B/1.jpg"));
    Session session(m_dirs->startup());
    TfmMain &w = session.w;
    TfmCaption &caption = session.app.fmCaption();
    w.Splitter3->browseTo(pics() + "/A");
    w.Splitter3->dlb1Change();
    QVERIFY(test::userToggle(w, "IMG1.jpg"));
    w.Splitter3->browseTo(pics() + "/B");
    w.Splitter3->dlb1Change();
    QVERIFY(test::userToggle(w, "1.jpg"));
    QCOMPARE(w.doc->slideFiles.count(), 2);
    w.Splitter3->clb1->selectRow(test::row(w, "1.jpg"));
    int edited = -1;
    const auto shown2 = whenShown(caption, [&] {
        edited = caption.editIndex;
        caption.close();
    });
    w.EditSlideCaption1->trigger();
    QVERIFY(*shown2);
    QCOMPARE(edited, 0);
}

void TestShowCommands::captionAtTheSlideLimit()
{
    QVERIFY(jpeg(pics() + "/new.jpg"));
    Session session(m_dirs->startup());
    TfmMain &w = session.w;
    for (int i = 0; i < 1500; ++i) {
        w.doc->slideFiles.append(QStringLiteral("/elsewhere/s%1.jpg").arg(i));
        w.doc->slideCaptions.append(QStringLiteral(" "));
    }
    w.Splitter3->dlb1Change();
    w.Splitter3->clb1->selectRow(0);
    w.EditSlideCaption1->trigger();
    QCOMPARE(session.prompter.texts(),
             (QStringList{"Maximum Slides allowed: 1500", "Error: Can't find Caption."}));
    QCOMPARE(w.doc->slideFiles.count(), 1500);
    QVERIFY(!w.Splitter3->clb1Items->isChecked(0));
    QVERIFY(w.doc->modified());
    QVERIFY(!session.app.fmCaption().isVisible());
}

void TestShowCommands::arrangeMarksModifiedAndRefreshesThePreview()
{
    QVERIFY(jpeg(pics() + "/a.jpg"));
    QVERIFY(jpeg(pics() + "/b.jpg"));
    QVERIFY(jpeg(pics() + "/c.jpg"));
    Session session(m_dirs->startup());
    TfmMain &w = session.w;
    TfmArrange &arrange = session.app.fmArrange();
    QVERIFY(session.tick({"a.jpg", "b.jpg", "c.jpg"}));
    w.Splitter3->clb1->selectRow(test::row(w, "a.jpg"));
    QCOMPARE(w.pnPreview->heading(), QStringLiteral("Preview: Slide #1"));
    w.doc->saveFinished(true);

    // Opening and closing without an exchange still marks the show changed.
    const auto shown3 = whenShown(arrange, [&] { arrange.close(); });
    w.ArrangeSlides1->trigger();
    QVERIFY(*shown3);
    QVERIFY(w.doc->modified());

    // A to position 3: the preview names its new slide number.
    w.doc->saveFinished(true);
    const auto shown4 = whenShown(arrange, [&] {
        QApplication::setActiveWindow(&arrange);
        arrange.edPos->setFocus(Qt::MouseFocusReason);
        arrange.edPos->selectAll();
        QTest::keyClicks(arrange.edPos, QStringLiteral("3"));
        QTest::mouseClick(arrange.btClose, Qt::LeftButton);
    });
    w.ArrangeSlides1->trigger();
    QVERIFY(*shown4);
    QVERIFY(!arrange.isVisible());
    QVERIFY(w.doc->slideFiles.at(2).endsWith(QStringLiteral("/a.jpg")));
    QVERIFY(w.doc->modified());
    QCOMPARE(w.pnPreview->heading(), QStringLiteral("Preview: Slide #3"));
    QCOMPARE(w.pnPreview->fileName(), QStringLiteral("a.jpg"));
}

QTEST_MAIN(TestShowCommands)
#include "tst_showcommands.moc"
