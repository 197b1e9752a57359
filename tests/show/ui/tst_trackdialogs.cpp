// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/ui/querymusicselect.h"
#include "show/ui/selectsongdialog.h"

#include "document/showdocument.h"
#include "midifixtures.h"
#include "fakemididevice.h"
#include "testsupport.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace lumetra;
using test::FakeMidiDevice;

namespace {

// The grid's rows that hold something: "#1 a.mid, #2 b.mid".
QString gridText(const TfmSelectSong &d)
{
    QStringList rows;
    // Walks every grid row, including the empty ones of the fixed fifteen, and keeps only rows
    // with a number or a name, so an empty grid gives an empty string and "#1 a.mid" means column
    // 0 then column 1.
    for (int r = 0; r < d.gridRowCount(); ++r)
        if (!d.cell(r, 0).isEmpty() || !d.cell(r, 1).isEmpty())
            rows << d.cell(r, 0) + QLatin1Char(' ') + d.cell(r, 1);
    return rows.join(QStringLiteral(", "));
}

// Names in the library list in the order the list shows them, so comparisons also check how the
// dialog sorts.
QStringList listed(const TfmSelectSong &d)
{
    QStringList names;
    for (int i = 0; i < d.lbxMusicFiles->count(); ++i)
        names << d.lbxMusicFiles->item(i)->text();
    return names;
}

// Acts in the track dialog whenever it shows: chooses a track, presses Ok.
class TrackDialogUser : public QObject {
public:
    // The filter sits on the track dialog itself. The advisory pointer is only read, to learn
    // whether the advisory was already hidden when the track dialog appeared.
    TrackDialogUser(TfmSelectSong *dialog, QDialog *advisory) : m_dialog(dialog), m_advisory(advisory)
    {
        dialog->installEventFilter(this);
    }
    int shown = 0;
    bool advisoryHidden = false;

protected:
    // On every Show this counts the showing, notes the advisory's state at that moment, and queues
    // the user's answer. The answer is queued, not given here, because the dialog is not fully
    // shown yet while its Show event is delivered.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            ++shown;
            advisoryHidden = !m_advisory->isVisible();
            // A zero timer runs inside whatever event loop is turning at the time, such as the
            // dialog's own exec. With m_dialog as the context, the lambda is dropped if the dialog
            // is destroyed first.
            QTimer::singleShot(0, m_dialog, [d = m_dialog] {
                d->AddTrack(QStringLiteral("a.mid"));
                d->btDone->click();
            });
        }
        // Returning false lets the Show event reach the dialog as usual. The filter only watches.
        return false;
    }

private:
    TfmSelectSong *m_dialog;
    QDialog *m_advisory;
};

} // namespace

// init and cleanup run around every test function and every data row, so each one gets a new
// document, fake device and dialog. Only the temporary directory lives across tests.
class TestTrackDialogs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void looksAsDesigned();
    void showingListsTheLibraryAndTheShowsTracks();
    void emptyLibraryOffersNothing();
    void doubleClickAndEnterAddTracks();
    void dragFromTheListDropsAtTheEnd();
    void gridGrowsBeyondFifteenAndClears();
    void previewFollowsTheSelection_data();
    void previewFollowsTheSelection();
    void previewThatCannotOpenReturnsToPreview();
    void okStopsThePreviewTheCloseBoxDoesNot();
    void everyCloseUpdatesTheStatusBar();
    void advisory_data();
    void advisory();

private:
    // The dialog is expected to use exeDir plus "AudioTracks" as its library, as looksAsDesigned
    // checks against audioDir.
    QString library() const { return m_dir.filePath(QStringLiteral("AudioTracks")); }
    // Failures are ANDed into m_made, so one bad file stays visible until init resets it. Callers
    // check it with QVERIFY(m_made) after making files.
    void makeLibrary(const QStringList &names)
    {
        for (const QString &n : names)
            m_made &= test::writeTinyMidi(library() + QLatin1Char('/') + n, 0.2);
    }

    // Shared by all tests for the object's lifetime, which is why init clears the library folder
    // inside it.
    QTemporaryDir m_dir;
    bool m_made = true;
    ShowDocument *m_doc = nullptr;
    FakeMidiDevice *m_device = nullptr;
    TfmSelectSong *m_dialog = nullptr;
};

void TestTrackDialogs::init()
{
    // Clears the files left by the previous test so each test starts from an empty library.
    // Creating the dialog is then what recreates the folder.
    QDir(library()).removeRecursively();
    m_made = true;
    m_doc = new ShowDocument;
    // exeDir must be set before the dialog is built, because the dialog takes its library folder
    // from it at construction.
    m_doc->exeDir = m_dir.path();
    m_device = new FakeMidiDevice;
    m_dialog = new TfmSelectSong(*m_doc, m_doc->exeDir, *m_device);
}

void TestTrackDialogs::cleanup()
{
    // The dialog goes first: it was built on references to the document and the device and must
    // not outlive them.
    delete m_dialog;
    delete m_device;
    delete m_doc;
}

void TestTrackDialogs::looksAsDesigned()
{
    TfmSelectSong &d = *m_dialog;
    QVERIFY(QFileInfo(library()).isDir()); // made when the dialog was created
    QCOMPARE(d.audioDir, library());
    QCOMPARE(d.windowTitle(), QStringLiteral("Select Audio Tracks"));
    QCOMPARE(d.size(), QSize(391, 296));
    QCOMPARE(d.Label1->text(), QStringLiteral("Selected Tracks"));
    QCOMPARE(d.Label2->text(), QStringLiteral("Available Audio Tracks"));
    QCOMPARE(d.btReset->text(), QStringLiteral("&Clear Selections"));
    QCOMPARE(d.btPreview->text(), QStringLiteral("&Preview"));
    QCOMPARE(d.btClxPreview->text(), QStringLiteral("&Stop"));
    QCOMPARE(d.btDone->text(), QStringLiteral("&Ok"));
    QVERIFY(d.btClxPreview->isHidden());
    // Fifteen rows exist even with no tracks; gridGrowsBeyondFifteenAndClears checks that this is
    // the minimum.
    QCOMPARE(d.gridRowCount(), 15);
    QCOMPARE(d.stgTracks->columnCount(), 3);
    QCOMPARE(d.stgTracks->columnWidth(0), 35);
    QCOMPARE(d.stgTracks->columnWidth(1), 139);
    QCOMPARE(d.stgTracks->columnWidth(2), 106);
    QCOMPARE(d.stgTracks->focusPolicy(), Qt::NoFocus);
    QCOMPARE(d.trackCount(), 0);
}

void TestTrackDialogs::showingListsTheLibraryAndTheShowsTracks()
{
    // Three names with different case and a ".MID" extension, plus a non-MIDI file. This checks
    // case-insensitive filtering and sorting: A, b, w.
    makeLibrary({QStringLiteral("waltz.mid"), QStringLiteral("Anthem.mid"), QStringLiteral("blues.MID")});
    QVERIFY(test::writeFile(library() + QStringLiteral("/cover.jpg"), "x"));
    QVERIFY(m_made);
    // These tracks lie outside the library and need not exist, yet the grid still numbers them and
    // shows only their file names.
    m_doc->trackFiles.setItems({m_dir.filePath(QStringLiteral("work/x.mid")),
                                m_dir.filePath(QStringLiteral("work/y.mid"))});
    m_dialog->show();
    QCOMPARE(listed(*m_dialog), (QStringList{QStringLiteral("Anthem.mid"), QStringLiteral("blues.MID"),
                                             QStringLiteral("waltz.mid")}));
    QCOMPARE(m_dialog->lbxMusicFiles->currentRow(), 0);
    QCOMPARE(m_dialog->focusWidget(), m_dialog->lbxMusicFiles);
    QVERIFY(m_dialog->btPreview->isEnabled());
    QCOMPARE(gridText(*m_dialog), QStringLiteral("#1 x.mid, #2 y.mid"));
    QCOMPARE(m_device->takeCalls(), QString()); // showing plays nothing

    // A track chosen now is numbered after the show's own.
    m_dialog->AddTrack(QStringLiteral("waltz.mid"));
    QCOMPARE(gridText(*m_dialog), QStringLiteral("#1 x.mid, #2 y.mid, #3 waltz.mid"));
    // The document stores the full library path, while the grid shows just the name.
    QCOMPARE(m_doc->trackFiles.at(2), library() + QStringLiteral("/waltz.mid"));

    // Imported since: listed at the next showing, in its place.
    m_dialog->accept();
    // Minuet sorts between blues and waltz, so it should appear third (index 2), because the list
    // is read again at each showing.
    makeLibrary({QStringLiteral("Minuet.mid")});
    m_dialog->show();
    QCOMPARE(listed(*m_dialog).at(2), QStringLiteral("Minuet.mid"));
    QCOMPARE(gridText(*m_dialog), QStringLiteral("#1 x.mid, #2 y.mid, #3 waltz.mid"));
}

void TestTrackDialogs::emptyLibraryOffersNothing()
{
    m_dialog->show();
    QCOMPARE(m_dialog->lbxMusicFiles->count(), 0);
    QVERIFY(!m_dialog->btPreview->isEnabled());
    // With no current item, each way of choosing or previewing (double-click, Return, Preview)
    // must do nothing, leave the document unmodified and keep the dialog open.
    m_dialog->lbxMusicFilesDblClick();
    QTest::keyClick(m_dialog->lbxMusicFiles, Qt::Key_Return);
    m_dialog->btPreviewClick();
    QCOMPARE(m_dialog->trackCount(), 0);
    QVERIFY(m_doc->trackFiles.isEmpty());
    QVERIFY(!m_doc->modified());
    QCOMPARE(m_device->takeCalls(), QString());
    QVERIFY(m_dialog->isVisible());
}

void TestTrackDialogs::doubleClickAndEnterAddTracks()
{
    makeLibrary({QStringLiteral("a.mid"), QStringLiteral("b.mid")});
    QVERIFY(m_made);
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
    QListWidget *list = m_dialog->lbxMusicFiles;
    const QRect second = list->visualItemRect(list->item(1));
    // The single click makes the second item current first, so the double-click acts on b.mid.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(gridText(*m_dialog), QStringLiteral("#1 b.mid"));
    QVERIFY(m_doc->modified());

    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    // Return and Enter each add the current item. Duplicates are allowed, so a.mid appears twice,
    // numbered #2 and #3.
    QTest::keyClick(list, Qt::Key_Enter);
    QCOMPARE(gridText(*m_dialog), QStringLiteral("#1 b.mid, #2 a.mid, #3 a.mid"));
    QVERIFY(m_dialog->isVisible()); // Enter chose a track, it did not close the dialog
    QCOMPARE(m_doc->trackFiles.items(),
             (QStringList{library() + QStringLiteral("/b.mid"), library() + QStringLiteral("/a.mid"),
                          library() + QStringLiteral("/a.mid")}));
}

void TestTrackDialogs::dragFromTheListDropsAtTheEnd()
{
    makeLibrary({QStringLiteral("a.mid"), QStringLiteral("b.mid"), QStringLiteral("c.mid")});
    QVERIFY(m_made);
    m_doc->trackFiles.setItems({library() + QStringLiteral("/a.mid"), library() + QStringLiteral("/a.mid"),
                                library() + QStringLiteral("/a.mid")});
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
    QListWidget *list = m_dialog->lbxMusicFiles;

    // A press on an item names the drag; a press below the items does not.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    QCOMPARE(m_dialog->dragName, QStringLiteral("c.mid"));
    // A point 30 pixels below the last item, checked to be empty, so the press lands on no item.
    const QPoint below(5, list->visualItemRect(list->item(2)).bottom() + 30);
    QVERIFY(!list->itemAt(below));
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, below);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, below);
    // A press on empty space leaves the name from the earlier press in place rather than clearing
    // it.
    QCOMPARE(m_dialog->dragName, QStringLiteral("c.mid"));

    // Only the library list is a source the grid takes.
    QVERIFY(m_dialog->stgTracksDragOver(list));
    QVERIFY(!m_dialog->stgTracksDragOver(m_dialog->btDone));
    QVERIFY(!m_dialog->stgTracksDragOver(nullptr));
    // Dropped on the fifth row: it becomes track 4, in the fourth row.
    m_dialog->stgTracksDragDrop(list);
    // Three tracks already exist, so the dropped name is appended as #4 in the fourth row,
    // whatever row it was dropped on.
    QCOMPARE(gridText(*m_dialog), QStringLiteral("#1 a.mid, #2 a.mid, #3 a.mid, #4 c.mid"));

    // A drop from elsewhere (here another program: no source) is refused.
    QMimeData mime;
    mime.setText(QStringLiteral("c.mid"));
    QWidget *grid = m_dialog->stgTracks->viewport();
    // A drag-enter built by hand has no source widget, as with a drag from another program, so the
    // grid must not accept it.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(grid, &enter);
    QVERIFY(!enter.isAccepted());
    // The drop is sent anyway, and the count staying at 4 shows the grid ignores it.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(grid, &drop);
    QCOMPARE(m_dialog->trackCount(), 4);
}

void TestTrackDialogs::gridGrowsBeyondFifteenAndClears()
{
    m_dialog->show();
    for (int i = 0; i < 15; ++i)
        m_dialog->AddTrack(QStringLiteral("t.mid"));
    // Fifteen tracks fill the fifteen rows exactly without adding one.
    QCOMPARE(m_dialog->gridRowCount(), 15);
    // The sixteenth track adds a row, which gets the next number, "#16".
    m_dialog->AddTrack(QStringLiteral("u.mid"));
    QCOMPARE(m_dialog->gridRowCount(), 16);
    QCOMPARE(m_dialog->cell(15, 0), QStringLiteral("#16"));
    QCOMPARE(m_dialog->cell(15, 1), QStringLiteral("u.mid"));
    QCOMPARE(m_dialog->cell(0, 0), QStringLiteral("#1")); // in the fixed top row
    QCOMPARE(m_dialog->cell(15, 2), QString());

    // The modified flag is cleared first, so the check at the end proves that Clear itself marks
    // the document modified.
    m_doc->discardChanges();
    m_dialog->btReset->click();
    QCOMPARE(m_dialog->gridRowCount(), 15);
    QCOMPARE(gridText(*m_dialog), QString());
    QVERIFY(m_doc->trackFiles.isEmpty());
    QVERIFY(m_doc->modified());
}

void TestTrackDialogs::previewFollowsTheSelection_data()
{
    // Each row moves the selection a different way. Both must restart the preview the same way.
    QTest::addColumn<bool>("byMouse"); // else by the Down key
    QTest::newRow("key") << false;
    QTest::newRow("mouse") << true;
}

void TestTrackDialogs::previewFollowsTheSelection()
{
    QFETCH(bool, byMouse);
    makeLibrary({QStringLiteral("a.mid"), QStringLiteral("b.mid")});
    QVERIFY(m_made);
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
    QListWidget *list = m_dialog->lbxMusicFiles;
    m_dialog->btPreview->click();
    // The fake device logs its calls as one "; "-joined string. Each comparison covers the calls
    // since the last takeCalls.
    QCOMPARE(m_device->takeCalls(), QStringLiteral("open a.mid; play"));
    QCOMPARE(m_dialog->previewPath, library() + QStringLiteral("/a.mid"));
    // While a preview plays, Stop takes the place of Preview.
    QVERIFY(m_dialog->btPreview->isHidden());
    QVERIFY(!m_dialog->btClxPreview->isHidden());

    // The selection moves: the preview follows.
    const QPoint second = list->visualItemRect(list->item(1)).center();
    if (byMouse)
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    else
        QTest::keyClick(list, Qt::Key_Down);
    // Moving to another item closes the playing file before opening and playing the new one.
    QCOMPARE(m_device->takeCalls(), QStringLiteral("close; open b.mid; play"));
    QCOMPARE(m_device->current(), QStringLiteral("b.mid"));
    // The track that plays: nothing changes.
    if (byMouse)
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    else
        list->setCurrentRow(1);
    // Selecting the item that is already playing must make no device calls.
    QCOMPARE(m_device->takeCalls(), QString());

    m_dialog->btClxPreview->click();
    QCOMPARE(m_device->takeCalls(), QStringLiteral("close"));
    QVERIFY(!m_dialog->btPreview->isHidden());
    list->setCurrentRow(0); // no preview: selecting plays nothing
    QCOMPARE(m_device->takeCalls(), QString());
    QVERIFY(m_doc->trackFiles.isEmpty()); // listening chooses nothing
}

void TestTrackDialogs::previewThatCannotOpenReturnsToPreview()
{
    makeLibrary({QStringLiteral("a.mid"), QStringLiteral("bad.mid")});
    QVERIFY(m_made);
    // Opening any name in this set fails, so the preview of bad.mid cannot start.
    m_device->failing.insert(QStringLiteral("bad.mid"));
    m_dialog->show();
    m_dialog->btPreview->click();
    QCOMPARE(m_device->takeCalls(), QStringLiteral("open a.mid; play"));
    m_dialog->lbxMusicFiles->setCurrentRow(1);
    // Trace: a.mid is closed, bad.mid fails to open, and the device is closed again. The buttons
    // return to Preview, and the mode ends Closed.
    QCOMPARE(m_device->takeCalls(), QStringLiteral("close; open bad.mid failed; close"));
    QVERIFY(!m_dialog->btPreview->isHidden());
    QVERIFY(m_dialog->btClxPreview->isHidden());
    QCOMPARE(m_device->mode(), MidiDevice::Mode::Closed);
}

void TestTrackDialogs::okStopsThePreviewTheCloseBoxDoesNot()
{
    makeLibrary({QStringLiteral("a.mid")});
    QVERIFY(m_made);
    m_dialog->show();
    m_dialog->btPreview->click();
    // Closing by the close box only hides the dialog: the preview keeps playing and Stop stays
    // offered.
    m_dialog->close(); // the close box
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_device->mode(), MidiDevice::Mode::Playing);
    m_dialog->show(); // and the next showing offers Stop
    QVERIFY(m_dialog->btPreview->isHidden());
    QVERIFY(!m_dialog->btClxPreview->isHidden());

    // Discards the calls made so far, so the next comparison sees only what Ok does.
    m_device->takeCalls();
    m_dialog->btDone->click();
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QCOMPARE(m_device->takeCalls(), QStringLiteral("close"));
    QCOMPARE(m_device->mode(), MidiDevice::Mode::Closed);
    QVERIFY(!m_dialog->btPreview->isHidden());
}

void TestTrackDialogs::everyCloseUpdatesTheStatusBar()
{
    // The spy counts emissions across the whole test, so each close must add exactly one: by Ok,
    // by the close box, and by Escape.
    QSignalSpy spy(m_doc, &ShowDocument::statusBarUpdate);
    m_dialog->show();
    m_dialog->btDone->click();
    QCOMPARE(spy.count(), 1);
    m_dialog->show();
    m_dialog->close();
    QCOMPARE(spy.count(), 2);
    m_dialog->show();
    QTest::keyClick(m_dialog, Qt::Key_Escape);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(spy.count(), 3);
}

void TestTrackDialogs::advisory_data()
{
    // The button column holds the object name looked up with findChild. An empty name stands for
    // the close box.
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("opensTracks");
    QTest::newRow("select") << QStringLiteral("btSelect") << true;
    QTest::newRow("continue") << QStringLiteral("btContinue") << false;
    QTest::newRow("close box") << QString() << false;
}

void TestTrackDialogs::advisory()
{
    QFETCH(QString, button);
    QFETCH(bool, opensTracks);
    makeLibrary({QStringLiteral("a.mid")});
    QVERIFY(m_made);
    // The advisory is built on the track dialog, which its Select button is expected to open.
    TfmQueryMusicSelect advisory(*m_dialog);
    QCOMPARE(advisory.windowTitle(), QStringLiteral("Advisory"));
    // Only lower bounds on the size are checked.
    QVERIFY(advisory.width() >= 308 && advisory.height() >= 77);
    QCOMPARE(advisory.Label1->text(), QStringLiteral("Music tracks have been enabled, but no music tracks have"));
    QCOMPARE(advisory.Label2->text(),
             QStringLiteral("been selected.  You may select tracks now, or continue without"));
    QCOMPARE(advisory.Label3->text(), QStringLiteral("musical effects."));
    QCOMPARE(advisory.btSelect->text(), QStringLiteral("Select &Music Tracks"));
    QCOMPARE(advisory.btContinue->text(), QStringLiteral("&Continue without Music"));

    // While the advisory waits, the test acts as the user: a button, or the
    // close box. Whenever the track dialog shows, the user chooses a track
    // there and presses Ok.
    TrackDialogUser user(m_dialog, &advisory);
    // exec blocks, so the user's answer is queued to run once the advisory's event loop is
    // turning.
    QTimer::singleShot(0, &advisory, [&] {
        if (button.isEmpty())
            advisory.close();
        else
            advisory.findChild<QPushButton *>(button)->click();
    });
    // Music is turned on before the advisory runs, and every row expects it to stay on whatever
    // the user picks.
    m_doc->setMusicEnabled(true);
    advisory.exec();
    QVERIFY(!advisory.isVisible());
    // Only Select opens the track dialog, once. By then the advisory is already hidden, and the
    // queued choice adds one track. Continue and the close box add none.
    QCOMPARE(user.shown, opensTracks ? 1 : 0);
    QCOMPARE(user.advisoryHidden, opensTracks);
    QCOMPARE(m_doc->trackFiles.count(), opensTracks ? 1 : 0);
    QVERIFY(m_doc->musicEnabled());
}

// QTEST_MAIN creates the application object and runs every private slot of TestTrackDialogs in
// declaration order.
QTEST_MAIN(TestTrackDialogs)
#include "tst_trackdialogs.moc"
