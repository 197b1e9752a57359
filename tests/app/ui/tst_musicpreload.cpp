// SPDX-License-Identifier: GPL-3.0-or-later
// The synthesizer lets go after a while without music, and the first note of
// the next show would then wait for it to load. The main window asks the
// show's music device to get ready whenever a show with music may soon begin:
// a show with music opened, the window brought to the front again, the File
// menu opened, the Begin button pressed.
#include "app/ui/appwindows.h"
#include "app/ui/mainwindow.h"
#include "document/showdocument.h"
#include "fakemididevice.h"
#include "midifixtures.h"
#include "showfile/cjfformat.h"
#include "testsupport.h"
#include "windowtest.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using namespace lumetra;

class TestMusicPreload : public QObject {
    Q_OBJECT
private slots:
    void preparedWhenAShowMayBegin_data();
    void preparedWhenAShowMayBegin();
};

void TestMusicPreload::preparedWhenAShowMayBegin_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("show"); // "music", "music off", "no tracks"
    QTest::addColumn<bool>("prepared");
    QTest::newRow("a show with music opened") << "opened" << "music" << true;
    QTest::newRow("a show without tracks opened") << "opened" << "no tracks" << false;
    QTest::newRow("brought to the front again") << "front" << "music" << true;
    QTest::newRow("brought to the front, music off") << "front" << "music off" << false;
    QTest::newRow("brought to the front, no tracks") << "front" << "no tracks" << false;
    QTest::newRow("File menu opened") << "file menu" << "music" << true;
    QTest::newRow("Begin pressed") << "begin pressed" << "music" << true;
    QTest::newRow("Begin pressed, music off") << "begin pressed" << "music off" << false;
}

void TestMusicPreload::preparedWhenAShowMayBegin()
{
    QFETCH(QString, event);
    QFETCH(QString, show);
    QFETCH(bool, prepared);
    test::WindowFolders dirs;
    test::ScriptedPrompter prompter;
    test::FakeMidiDevice music, preview;
    AppWindows app(prompter, dirs.startup(), {&music, &preview});
    TfmMain &w = app.fmMain();
    ShowDocument &doc = *w.doc;

    // The show, saved as a file.
    const QString slide = dirs.pics() + "/a.jpg";
    const QString track = dirs.pics() + "/song.mid";
    QVERIFY(test::jpeg(slide));
    QVERIFY(test::writeTinyMidi(track, 0.3));
    QStringList files{slide};
    if (show != "no tracks")
        files << track;
    const QString file = dirs.pics() + "/show.cjf";
    QVERIFY(CombineFiles(files, file, TCjfHeader::make(int(files.size()), 10, show == "music", true, true, true),
                         TextList{}));

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWidget other;
    if (event == "front") {
        w.LoadShow(file);
        // Some time later: another window in front, then the main window again.
        other.show();
        other.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &other);
        music.prepared = 0;
        w.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &w);
    } else if (event == "opened") {
        music.prepared = 0;
        w.LoadShow(file);
    } else {
        w.LoadShow(file);
        music.prepared = 0;
        if (event == "file menu") {
            emit w.File1->aboutToShow();
        } else {
            QTest::mousePress(w.btBegin, Qt::LeftButton);
            QCOMPARE(music.prepared > 0, prepared);
            music.prepared = 0;
            return; // not released: no show begins
        }
    }
    QCOMPARE(doc.trackFiles.isEmpty(), show == "no tracks");
    QCOMPARE(music.prepared > 0, prepared);
    QCOMPARE(preview.prepared, 0);
}

QTEST_MAIN(TestMusicPreload)
#include "tst_musicpreload.moc"
