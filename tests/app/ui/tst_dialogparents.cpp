// SPDX-License-Identifier: GPL-3.0-or-later
// The real prompter's boxes and dialogs belong to the window whose command
// shows them, also when one follows another within one command (no window is
// active between the two) and whichever window happens to be active.
#include "app/ui/appwindows.h"
#include "app/ui/mainwindow.h"
#include "document/showdocument.h"
#include "midifixtures.h"
#include "platform/ui/qtprompter.h"
#include "show/tracklibrary.h"
#include "showfile/cjfformat.h"
#include "testsupport.h"
#include "windowtest.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QtTest>

using namespace lumetra;

namespace {

// What one box or dialog was given when it was made.
struct Shown {
    QString kind; // "box" or "dialog"
    QWidget *parent;
    Qt::WindowModality modality;
};

} // namespace

class TestDialogParents : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QtPrompter::setRunForTests({}); }
    void followingDialogsBelongToTheWindow_data();
    void followingDialogsBelongToTheWindow();
    void hiddenWindowLeavesBoxesToTheProgram();
};

void TestDialogParents::followingDialogsBelongToTheWindow_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Open on a modified show, No, the Open dialog") << "open";
    QTest::newRow("Import, Overwrite? No, the Import dialog again") << "import again";
    QTest::newRow("Import, the information box") << "import";
    QTest::newRow("Save after another program changed the show, No, Save As") << "save changed";
}

void TestDialogParents::followingDialogsBelongToTheWindow()
{
    QFETCH(QString, command);
    test::WindowFolders dirs;
    QtPrompter prompter;
    AppWindows app(prompter, dirs.startup());
    TfmMain &w = app.fmMain();
    ShowDocument &doc = *w.doc;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // Answers, in order: for a box the button, for a dialog the file to pick
    // ("" cancels it).
    QList<QVariant> answers;
    QList<Shown> shown;
    QtPrompter::setRunForTests([&](QDialog &d) {
        shown.append({qobject_cast<QMessageBox *>(&d) ? "box" : "dialog", d.parentWidget(), d.windowModality()});
        const QVariant a = answers.isEmpty() ? QVariant() : answers.takeFirst();
        if (qobject_cast<QMessageBox *>(&d))
            return a.isValid() ? a.toInt() : int(QMessageBox::Ok);
        const QString pick = a.toString();
        if (pick.isEmpty())
            return int(QDialog::Rejected);
        auto &fd = static_cast<QFileDialog &>(d);
        fd.setDirectory(QFileInfo(pick).absolutePath());
        fd.selectFile(QFileInfo(pick).fileName());
        return int(QDialog::Accepted);
    });

    const QString music = dirs.pics() + "/music";
    int from = 0; // the boxes of the command itself start here
    if (command == "open") {
        doc.setLoop(false);
        answers = {int(QMessageBox::No), QString()};
    } else if (command == "import again" || command == "import") {
        QVERIFY(test::writeFile(music + "/Tune.mid", test::tinyMidi(0.3)));
        if (command == "import again")
            QVERIFY(test::writeFile(trackLibraryDir(doc.exeDir) + "/Tune.mid", test::tinyMidi(0.2)));
        answers = {music + "/Tune.mid"};
        if (command == "import again")
            answers += QVariantList{int(QMessageBox::No), QString()};
    } else {
        // Saved once by this copy, then saved over by another program.
        const QString slide = dirs.pics() + "/a.jpg";
        QVERIFY(test::jpeg(slide));
        doc.slideFiles.append(slide);
        doc.slideCaptions.append(" ");
        doc.setLoop(false);
        const QString show = dirs.pics() + "/show.cjf";
        answers = {show};
        w.SaveSildeShow1->trigger();
        QCOMPARE(doc.showFile, show);
        const QString theirs = dirs.pics() + "/theirs.cjf";
        QVERIFY(CombineFiles({slide}, theirs, TCjfHeader::make(1, 20, true, true, true, true), TextList{}));
        QVERIFY(QFile::remove(show) && QFile::rename(theirs, show));
        doc.setLoop(true);
        from = int(shown.size());
        answers = {int(QMessageBox::No), QString()};
    }

    // Another window is the active one: the boxes still belong to the
    // window of the command.
    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &other);

    if (command == "open")
        w.Open1->trigger();
    else if (command == "save changed")
        w.SaveSildeShow1->trigger();
    else
        w.ImportMusicFilemid1->trigger();

    const QStringList expected = command == "open"           ? QStringList{"box", "dialog"}
                                 : command == "import again" ? QStringList{"dialog", "box", "dialog"}
                                 : command == "import"       ? QStringList{"dialog", "box"}
                                                             : QStringList{"box", "dialog"};
    QStringList kinds;
    for (int i = from; i < shown.size(); ++i) {
        kinds.append(shown.at(i).kind);
        QCOMPARE(shown.at(i).parent, &w);
        QCOMPARE(shown.at(i).modality, Qt::WindowModal);
    }
    QCOMPARE(kinds, expected);
    QVERIFY(answers.isEmpty());
    if (command == "import")
        QCOMPARE(test::readFile(trackLibraryDir(doc.exeDir) + "/Tune.mid"), test::tinyMidi(0.3));
}

// While its window is hidden (a show runs in its place) or minimised, a box
// of that window's prompter is the program's: modal to all, and seen.
void TestDialogParents::hiddenWindowLeavesBoxesToTheProgram()
{
    QWidget window;
    QtPrompter root;
    const std::unique_ptr<Prompter> bound = root.forWindow(&window);
    QList<QWidget *> parents;
    QList<Qt::WindowModality> modalities;
    QtPrompter::setRunForTests([&](QDialog &d) {
        parents.append(d.parentWidget());
        modalities.append(d.windowModality());
        return int(QMessageBox::Ok);
    });
    bound->message(Prompter::Kind::Information, "hidden");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bound->message(Prompter::Kind::Information, "shown");
    window.showMinimized();
    QTRY_VERIFY(window.isMinimized());
    bound->message(Prompter::Kind::Information, "minimised");
    static_cast<Prompter &>(root).message(Prompter::Kind::Information, "the program's own");
    QCOMPARE(parents, (QList<QWidget *>{nullptr, &window, nullptr, nullptr}));
    QCOMPARE(modalities, (QList<Qt::WindowModality>{Qt::ApplicationModal, Qt::WindowModal, Qt::ApplicationModal,
                                                    Qt::ApplicationModal}));
}

QTEST_MAIN(TestDialogParents)
#include "tst_dialogparents.moc"
