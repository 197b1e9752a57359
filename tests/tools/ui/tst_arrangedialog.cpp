// SPDX-License-Identifier: GPL-3.0-or-later
// The arrange dialog: stepping, typed positions, the preview and its failure
// text, driven with keys and clicks.
#include "common/ui/previewpanel.h"
#include "document/showdocument.h"
#include "imagefiles.h"
#include "tools/ui/arrangedialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;

namespace {

// Bundles a temporary folder, a document and the dialog bound to it. Members are built in order,
// so the document exists before the dialog, and the folder with its files outlives both.
struct Rig {
    QTemporaryDir dir;
    ShowDocument doc;
    TfmArrange dialog{doc};

    // Slides named by letters, each with the caption "cap" and its letter.
    bool make(const QString &letters)
    {
        for (const QChar c : letters) {
            const QString path = dir.filePath(QString(c) + QStringLiteral(".jpg"));
            // Returns false at the first failed write, for the caller's QVERIFY.
            if (!test::writeJpeg(path, 64, 48))
                return false;
            // Files and captions grow together, so index i of each belongs to the same slide.
            doc.slideFiles.append(path);
            doc.slideCaptions.append(QStringLiteral("cap ") + c);
        }
        return true;
    }
    bool open()
    {
        dialog.show();
        // Key clicks and focus checks need the dialog to be the active window; the result tells
        // whether it became so.
        QApplication::setActiveWindow(&dialog);
        return QTest::qWaitForWindowActive(&dialog);
    }
    QString order() const
    {
        QString s;
        for (const QString &f : doc.slideFiles.items())
            s += f.at(f.size() - 5);
        return s;
    }
    QString captionOrder() const
    {
        QString s;
        for (int i = 0; i < doc.slideFiles.count(); ++i)
            s += doc.slideCaptions.at(i).right(1);
        return s;
    }
    // Types into the position box and leaves it with Tab.
    void typePosition(const QString &text)
    {
        dialog.edPos->setFocus(Qt::MouseFocusReason);
        dialog.edPos->selectAll();
        // Selecting all and deleting empties the box even when the text to type is empty.
        QTest::keyClick(dialog.edPos, Qt::Key_Delete);
        QTest::keyClicks(dialog.edPos, text);
        // Leaving the box is what applies the typed position; typing alone does nothing, as
        // typingAloneAndEnterDoNothing shows.
        QTest::keyClick(dialog.edPos, Qt::Key_Tab);
    }
    // Gives the preview's bare file name, e.g. "A.jpg".
    QString shown() const { return dialog.pnPreview->fileName(); }
};

} // namespace

class TestArrangeDialog : public QObject {
    Q_OBJECT
private slots:
    void opens()
    {
        Rig r;
        QVERIFY(r.make("ABCDE"));
        QVERIFY(r.open());
        QCOMPARE(r.dialog.windowTitle(), QStringLiteral("Arrange Slides"));
        QCOMPARE(r.dialog.size(), QSize(224, 319));
        // The label holds the slide count.
        QCOMPARE(r.dialog.lbPos2->text(), QStringLiteral("of 5"));
        QCOMPARE(r.dialog.edPos->text(), QStringLiteral("1"));
        QCOMPARE(r.shown(), QStringLiteral("A.jpg"));
        QCOMPARE(r.dialog.arrangeIndex, 0);
        // On opening, the forward button has the focus, not the position box.
        QVERIFY(r.dialog.btForward->hasFocus());
        QVERIFY(r.dialog.pnPreview->imageShown());
        r.dialog.close();
    }

    void exchangeCWithE()
    {
        Rig r;
        QVERIFY(r.make("ABCDE"));
        QVERIFY(r.open());
        QTest::mouseClick(r.dialog.btForward, Qt::LeftButton);
        QTest::mouseClick(r.dialog.btForward, Qt::LeftButton);
        // Two steps forward from position 1 reach position 3.
        QCOMPARE(r.dialog.edPos->text(), QStringLiteral("3"));
        QCOMPARE(r.shown(), QStringLiteral("C.jpg"));
        r.typePosition(QStringLiteral("5"));
        // Typing 5 exchanges positions 3 and 5; it does not move C there, so only C and E trade
        // places.
        QCOMPARE(r.order(), QStringLiteral("ABEDC"));
        // Captions travel with their slides.
        QCOMPARE(r.captionOrder(), QStringLiteral("ABEDC"));
        QCOMPARE(r.dialog.edPos->text(), QStringLiteral("5"));
        // The preview keeps showing C, now at position 5, and arrangeIndex follows it to 4,
        // counted from zero.
        QCOMPARE(r.shown(), QStringLiteral("C.jpg"));
        QCOMPARE(r.dialog.arrangeIndex, 4);
        // ">>" then wraps to A at position 1.
        QTest::mouseClick(r.dialog.btForward, Qt::LeftButton);
        QCOMPARE(r.shown(), QStringLiteral("A.jpg"));
        QCOMPARE(r.dialog.edPos->text(), QStringLiteral("1"));
        r.dialog.close();
    }

    void typedPositions_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("focusBack");

        // The displayed slide is B (position 2).
        QTest::newRow("blanks around") << "  4  " << "ADCBE" << "  4  " << false;
        // The '$' form is read as a number: $3 exchanges B with position 3.
        QTest::newRow("hexadecimal") << "$3" << "ACBDE" << "$3" << false;
        QTest::newRow("same position") << "2" << "ABCDE" << "2" << false;
        // Positions outside 1 to 5 change nothing and put the displayed slide's position, 2, back
        // in the box.
        QTest::newRow("zero resets the box") << "0" << "ABCDE" << "2" << false;
        QTest::newRow("negative resets the box") << "-3" << "ABCDE" << "2" << false;
        QTest::newRow("above the count resets the box") << "6" << "ABCDE" << "2" << false;
        // Text that is no number stays in the box, and the focus goes back to it.
        QTest::newRow("letters keep the focus") << "abc" << "ABCDE" << "abc" << true;
        QTest::newRow("empty keeps the focus") << "" << "ABCDE" << "" << true;
    }
    void typedPositions()
    {
        QFETCH(QString, typed);
        QFETCH(QString, order);
        QFETCH(QString, box);
        QFETCH(bool, focusBack);
        Rig r;
        QVERIFY(r.make("ABCDE"));
        QVERIFY(r.open());
        QTest::mouseClick(r.dialog.btForward, Qt::LeftButton);
        r.typePosition(typed);
        QCOMPARE(r.order(), order);
        QCOMPARE(r.dialog.edPos->text(), box);
        // Lets pending events run before the focus is read.
        QCoreApplication::processEvents();
        QCOMPARE(r.dialog.edPos->hasFocus(), focusBack);
        // In every row the preview stays on B, whether or not B moved.
        QCOMPARE(r.shown(), QStringLiteral("B.jpg"));
        r.dialog.close();
    }

    void typingAloneAndEnterDoNothing()
    {
        Rig r;
        QVERIFY(r.make("ABC"));
        QVERIFY(r.open());
        r.dialog.edPos->setFocus(Qt::MouseFocusReason);
        r.dialog.edPos->selectAll();
        // Typing over the selected "1" leaves just "3".
        QTest::keyClicks(r.dialog.edPos, QStringLiteral("3"));
        QTest::keyClick(r.dialog.edPos, Qt::Key_Return);
        QVERIFY(r.dialog.isVisible());
        QCOMPARE(r.order(), QStringLiteral("ABC"));
        // A click on OK moves the focus: the exchange happens, then the dialog closes.
        QTest::mouseClick(r.dialog.btClose, Qt::LeftButton);
        // Positions 1 and 3 traded: A and C.
        QCOMPARE(r.order(), QStringLiteral("CBA"));
        QVERIFY(!r.dialog.isVisible());
    }

    void clickingStepAfterTyping()
    {
        Rig r;
        QVERIFY(r.make("ABCD"));
        QVERIFY(r.open());
        r.dialog.edPos->setFocus(Qt::MouseFocusReason);
        r.dialog.edPos->selectAll();
        QTest::keyClicks(r.dialog.edPos, QStringLiteral("3"));
        // The press on ">>" takes the focus (exchange A and C), the release steps on.
        QTest::mouseClick(r.dialog.btForward, Qt::LeftButton);
        // The exchange runs first and moves the displayed A to position 3, so the step lands on
        // position 4, which holds D.
        QCOMPARE(r.order(), QStringLiteral("CBAD"));
        QCOMPARE(r.shown(), QStringLiteral("D.jpg"));
        QCOMPARE(r.dialog.edPos->text(), QStringLiteral("4"));
        r.dialog.close();
    }

    void wrapAround()
    {
        Rig r;
        QVERIFY(r.make("ABC"));
        QVERIFY(r.open());
        // Back from position 1 wraps to the last slide.
        QTest::mouseClick(r.dialog.btBack, Qt::LeftButton);
        QCOMPARE(r.shown(), QStringLiteral("C.jpg"));
        QCOMPARE(r.dialog.edPos->text(), QStringLiteral("3"));
        QTest::mouseClick(r.dialog.btForward, Qt::LeftButton);
        QCOMPARE(r.shown(), QStringLiteral("A.jpg"));
        QCOMPARE(r.dialog.edPos->text(), QStringLiteral("1"));
        // Stepping never changes the order.
        QCOMPARE(r.order(), QStringLiteral("ABC"));
        r.dialog.close();
    }

    void eachShowingStartsAtSlideOne()
    {
        Rig r;
        QVERIFY(r.make("ABC"));
        QVERIFY(r.open());
        QTest::mouseClick(r.dialog.btForward, Qt::LeftButton);
        r.dialog.close();
        QVERIFY(r.open());
        // Closing and showing the dialog again resets the index, the box and the preview to the
        // first slide.
        QCOMPARE(r.dialog.arrangeIndex, 0);
        QCOMPARE(r.dialog.edPos->text(), QStringLiteral("1"));
        QCOMPARE(r.shown(), QStringLiteral("A.jpg"));
        r.dialog.close();
    }

    void missingFileCanStillBeExchanged()
    {
        Rig r;
        QVERIFY(r.make("ABC"));
        // The slide stays in the list after its file is gone.
        QVERIFY(QFile::remove(r.doc.slideFiles.at(1)));
        QVERIFY(r.open());
        QTest::mouseClick(r.dialog.btForward, Qt::LeftButton);
        // An unreadable file shows a caption with its name instead of a picture.
        QCOMPARE(r.dialog.pnPreview->caption(), QStringLiteral("Cannot read: B.jpg"));
        QCOMPARE(r.shown(), QStringLiteral("B.jpg"));
        QVERIFY(!r.dialog.pnPreview->imageShown());
        r.typePosition(QStringLiteral("1"));
        // B and A trade places; B stays on display, so its text stays too.
        QCOMPARE(r.order(), QStringLiteral("BAC"));
        QCOMPARE(r.dialog.pnPreview->caption(), QStringLiteral("Cannot read: B.jpg"));
        // A readable slide clears the text.
        QTest::mouseClick(r.dialog.btForward, Qt::LeftButton);
        QCOMPARE(r.dialog.pnPreview->caption(), QString());
        QVERIFY(r.dialog.pnPreview->imageShown());
        r.dialog.close();
    }

    void previewSizes_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QRect>("placed");
        // Fits the preview area unscaled, so it keeps 100 x 100.
        QTest::newRow("100x100 keeps its size") << QSize(100, 100) << QRect(51, 43, 100, 100);
        // Scaled to 167 wide, the height is 300 × 167 / 400 = 125.25, truncated to 125.
        QTest::newRow("400x300: the width decides") << QSize(400, 300) << QRect(17, 31, 167, 125);
        // Scaled to 125 high, the width is 300 × 125 / 600 = 62.5, truncated to 62.
        QTest::newRow("300x600: the height decides") << QSize(300, 600) << QRect(70, 31, 62, 125);
    }
    void previewSizes()
    {
        QFETCH(QSize, image);
        QFETCH(QRect, placed);
        Rig r;
        const QString path = r.dir.filePath(QStringLiteral("p.jpg"));
        QVERIFY(test::writeJpeg(path, image.width(), image.height()));
        r.doc.slideFiles.append(path);
        r.doc.slideCaptions.append(QStringLiteral(" "));
        // LoadPreview is called on the hidden dialog; its result tells whether the file was read.
        QVERIFY(r.dialog.LoadPreview(path));
        QCOMPARE(r.dialog.pnPreview->imageGeometry(), placed);
        // Decoded at the size shown.
        QCOMPARE(r.dialog.pnPreview->picture().size(), placed.size());
    }
};

// Uses QTEST_MAIN, not the GUI-less form, because the dialogs need a QApplication.
QTEST_MAIN(TestArrangeDialog)
#include "tst_arrangedialog.moc"
