// SPDX-License-Identifier: GPL-3.0-or-later
// The caption editor: what it shows, what every way of closing it stores,
// and the 75 typed characters.
#include "document/showdocument.h"
#include "help/ui/contexthelp.h"
#include "showfile/cjfrecords.h"
#include "testsupport.h"
#include "tools/ui/captiondialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace lumetra;

namespace {

// The document is declared before the dialog, so the dialog is bound to a built document. Each
// caption gets a slide named /p/0.jpg and so on; no files are written.
struct Rig {
    ShowDocument doc;
    TfmCaption dialog{doc};
    explicit Rig(const QStringList &captions)
    {
        for (int i = 0; i < captions.size(); ++i) {
            doc.slideFiles.append(QStringLiteral("/p/%1.jpg").arg(i));
            doc.slideCaptions.append(captions.at(i));
        }
    }
    // Shows the editor for a slide as the main window does (not modally: the
    // test is the user).
    bool open(int index)
    {
        // The index must be set before show(), since the box and label are filled for it at each
        // showing.
        dialog.editIndex = index;
        dialog.show();
        // Waits only for exposure, not activation; contextHelp waits for activation itself.
        return QTest::qWaitForWindowExposed(&dialog);
    }
};

// Types text into the box a character at a time, as a keyboard or an input
// method delivers it (a character of two UTF-16 halves comes whole).
void typeText(QLineEdit *edit, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate travels with the unit after it, so n = 2 for an emoji and 1 otherwise,
        // also for a lone high surrogate at the end.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        // Key_unknown with text delivers the character as typed input, not as a key code.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        // Skips the second half already sent; the loop's ++i then moves on.
        i += n - 1;
    }
}

} // namespace

class TestCaptionDialog : public QObject {
    Q_OBJECT
private slots:
    void looks()
    {
        Rig r({" "});
        QVERIFY(r.open(0));
        QCOMPARE(r.dialog.windowTitle(), QStringLiteral("Edit Caption"));
        QCOMPARE(r.dialog.size(), QSize(488, 60));
        QCOMPARE(r.dialog.btOK->text(), QStringLiteral("&OK"));
        // Not a default button, which matches Return leaving the dialog open in enterDoesNotClose.
        QVERIFY(!r.dialog.btOK->isDefault());
        QVERIFY(r.dialog.edCaption->font().bold());
        QCOMPARE(r.dialog.edCaption->width(), 477);
        // The caption box has the focus as soon as the dialog shows.
        QVERIFY(r.dialog.edCaption->hasFocus());
        r.dialog.close();
    }

    void shows_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("box");
        // A caption of one space shows as an empty box.
        QTest::newRow("blank caption shows an empty box") << " " << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("leading spaces shown untouched") << "   Dune" << "   Dune";
        // A caption loaded from a show may be longer than the 75 characters that can be typed, and
        // it is shown whole.
        QTest::newRow("80 characters from a file shown whole") << QString(80, QLatin1Char('x')) << QString(80, QLatin1Char('x'));
    }
    void shows()
    {
        QFETCH(QString, stored);
        QFETCH(QString, box);
        Rig r({"first", "second", stored});
        QVERIFY(r.open(2));
        // Index 2 is shown as slide #3: the label counts from one.
        QCOMPARE(r.dialog.lbCaption->text(), QStringLiteral("Caption for Slide #3"));
        QCOMPARE(r.dialog.edCaption->text(), box);
        r.dialog.close();
    }

    void labelNumber()
    {
        QStringList captions;
        for (int i = 0; i < 12; ++i)
            captions << QStringLiteral(" ");
        Rig r(captions);
        QVERIFY(r.open(11));
        // Index 11 gives "#12", a two-digit number.
        QCOMPARE(r.dialog.lbCaption->text(), QStringLiteral("Caption for Slide #12"));
        r.dialog.close();
    }

    void everyCloseStores_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Every way of closing stores the box's text with blanks trimmed from both ends.
        QTest::newRow("OK button") << "ok" << "  Sunset " << "Sunset";
        QTest::newRow("close box") << "close" << "Dune  " << "Dune";
        QTest::newRow("Escape stores too: there is no cancel") << "escape" << "Sea" << "Sea";
        // Spaces alone trim to the empty string.
        QTest::newRow("spaces only store the empty text") << "ok" << "    " << "";
        QTest::newRow("emptied box") << "close" << "" << "";
    }
    void everyCloseStores()
    {
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Rig r({"old one", "old two"});
        QVERIFY(r.open(1));
        // The box starts with "old two"; clearing it first makes the typed text the whole content.
        r.dialog.edCaption->clear();
        QTest::keyClicks(r.dialog.edCaption, typed);
        if (how == QLatin1String("ok"))
            QTest::mouseClick(r.dialog.btOK, Qt::LeftButton);
        else if (how == QLatin1String("close"))
            r.dialog.close();
        else
            QTest::keyClick(&r.dialog, Qt::Key_Escape);
        QVERIFY(!r.dialog.isVisible());
        QCOMPARE(r.doc.slideCaptions.at(1), stored);
        // Only the edited slide's caption changes.
        QCOMPARE(r.doc.slideCaptions.at(0), QStringLiteral("old one"));
    }

    void enterDoesNotClose()
    {
        Rig r({"x"});
        QVERIFY(r.open(0));
        // Return in the box leaves the dialog open.
        QTest::keyClick(r.dialog.edCaption, Qt::Key_Return);
        QVERIFY(r.dialog.isVisible());
        r.dialog.close();
    }

    void closingUntouchedStoresTrimmed()
    {
        Rig r({"   Dune  "});
        QVERIFY(r.open(0));
        r.dialog.close();
        // Closing without an edit still stores the caption trimmed.
        QCOMPARE(r.doc.slideCaptions.at(0), QStringLiteral("Dune"));
    }

    void the76thCharacterIsRefused()
    {
        Rig r({" "});
        QVERIFY(r.open(0));
        QTest::keyClicks(r.dialog.edCaption, QString(80, QLatin1Char('a')));
        // Characters past the 75th are dropped, 5 of the 80 here.
        QCOMPARE(r.dialog.edCaption->text().size(), 75);
        // Editing inside the limit still works.
        QTest::keyClick(r.dialog.edCaption, Qt::Key_Backspace);
        QTest::keyClicks(r.dialog.edCaption, QStringLiteral("bc"));
        // Backspace leaves 74, "b" makes 75, and "c" is refused.
        QCOMPARE(r.dialog.edCaption->text(), QString(74, QLatin1Char('a')) + QLatin1Char('b'));
        r.dialog.close();
        // All 75 characters reach the document.
        QCOMPARE(r.doc.slideCaptions.at(0).size(), 75);
    }

    // The box stops taking characters where the show file would be full, as
    // it stops at the 76th: what it shows is what a save keeps, whole.
    void typingStopsWhereTheFileIsFull_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("held");
        const QString tokyo = QString::fromUtf8("東京");
        const QString smile = QString::fromUtf8("\U0001F600"); // two UTF-16 halves, 4 bytes
        // Each of these characters is 3 bytes in UTF-8: 26 of them are 78 bytes, and a 27th would
        // make 81.
        QTest::newRow("3-byte characters: 26 of 40") << tokyo.repeated(20) << tokyo.repeated(13);
        // 40 two-byte letters make 80 bytes, which these rows show still fits.
        QTest::newRow("2-byte letters: 40 of 50") << QString::fromUtf8("é").repeated(50)
                                                  << QString::fromUtf8("é").repeated(40);
        // Each emoji is 4 bytes; 20 fill the 80 bytes, and the 21st is refused as a whole
        // character.
        QTest::newRow("emoji: 20 whole, never half of one") << smile.repeated(25) << smile.repeated(20);
        // The 75-character limit stops the letters at 75, and the emoji after them would be a 76th
        // character, so it is refused too.
        QTest::newRow("emoji after 77 bytes is refused whole") << QString(77, QLatin1Char('a')) + smile
                                                                << QString(75, QLatin1Char('a'));
        // 60 letters and 6 three-byte characters make 78 bytes; a 7th would make 81.
        QTest::newRow("mixed: stops before the character that would not fit")
            << QString(60, QLatin1Char('a')) + tokyo.repeated(5) << QString(60, QLatin1Char('a')) + tokyo.repeated(3);
    }
    void typingStopsWhereTheFileIsFull()
    {
        QFETCH(QString, typed);
        QFETCH(QString, held);
        Rig r({" "});
        QVERIFY(r.open(0));
        // Each emoji goes in as one event, so a refusal cannot keep half of it.
        typeText(r.dialog.edCaption, typed);
        QCOMPARE(r.dialog.edCaption->text(), held);
        r.dialog.close();
        QCOMPARE(r.doc.slideCaptions.at(0), held);
        // The held text also passes captionFits.
        QVERIFY(captionFits(held));
        // A save keeps every character the box took.
        TCjfEntry e;
        e.caption = held;
        // The caption read back from the record's bytes equals what the box held.
        QCOMPARE(TCjfEntry::fromBytes(e.toBytes().constData()).caption, held);
    }

    void longCaptionFromAFileStaysWholeUntilEdited()
    {
        const QString eighty = QString(40, QLatin1Char('x')) + QString(40, QLatin1Char('y'));
        Rig r({eighty});
        QVERIFY(r.open(0));
        // An 80-character caption from a file is shown without being cut.
        QCOMPARE(r.dialog.edCaption->text(), eighty);
        // Typing more is refused; shortening is allowed and not given back.
        r.dialog.edCaption->end(false);
        QTest::keyClicks(r.dialog.edCaption, QStringLiteral("z"));
        // Still over 75, so nothing is added.
        QCOMPARE(r.dialog.edCaption->text(), eighty);
        QTest::keyClick(r.dialog.edCaption, Qt::Key_Backspace);
        QTest::keyClicks(r.dialog.edCaption, QStringLiteral("z"));
        // After Backspace 79 characters remain, still over 75, so the "z" is refused again.
        QCOMPARE(r.dialog.edCaption->text(), eighty.left(79));
        r.dialog.close();
        QCOMPARE(r.doc.slideCaptions.at(0), eighty.left(79));

        // Untouched, it is stored back whole.
        Rig again({eighty});
        QVERIFY(again.open(0));
        again.dialog.close();
        // Left untouched, all 80 characters are stored back.
        QCOMPARE(again.doc.slideCaptions.at(0), eighty);
    }

    void theBoxIsRenewedAtEachShowing()
    {
        Rig r({"one", " "});
        QVERIFY(r.open(0));
        // The box selects its text when it gets the focus: End, then type on.
        QTest::keyClick(r.dialog.edCaption, Qt::Key_End);
        QTest::keyClicks(r.dialog.edCaption, QStringLiteral(" more"));
        r.dialog.close();
        // The edit of slide 1 reaches the document when the dialog closes.
        QCOMPARE(r.doc.slideCaptions.at(0), QStringLiteral("one more"));
        QVERIFY(r.open(1));
        // The second showing loads slide 2's blank caption, not the text of the first showing.
        QCOMPARE(r.dialog.edCaption->text(), QString());
        QCOMPARE(r.dialog.lbCaption->text(), QStringLiteral("Caption for Slide #2"));
        r.dialog.close();
        // The blank " " is stored back trimmed to empty.
        QCOMPARE(r.doc.slideCaptions.at(1), QString());
        QCOMPARE(r.doc.slideCaptions.at(0), QStringLiteral("one more"));
    }

    // F1 as a pop-up: the box has the window's topic, and "&OK", which has
    // no number of its own, takes the window's.
    void contextHelp()
    {
        Rig r({"one"});
        // Keeps each help request in requests, with its kind and context.
        test::RecordingHelp help;
        new ContextHelp(&r.dialog, help, ContextHelp::Style::Popup);
        QVERIFY(r.open(0));
        r.dialog.activateWindow();
        // Waits until the dialog is the active window, since F1 goes to the focused control.
        QTRY_COMPARE(QApplication::activeWindow(), &r.dialog);
        for (QWidget *control : {static_cast<QWidget *>(r.dialog.edCaption),
                                 static_cast<QWidget *>(r.dialog.btOK)}) {
            // Cleared for each control, so each F1 is counted alone.
            help.requests.clear();
            control->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(control, Qt::Key_F1);
            QCOMPARE(help.requests.size(), 1);
            QCOMPARE(help.requests.first().kind, test::RecordingHelp::Kind::Popup);
            // Both controls ask for the same context number, 860.
            QCOMPARE(help.requests.first().context, 860);
        }
        r.dialog.close();
    }
};

// The dialogs need a full QApplication, so QTEST_MAIN is used.
QTEST_MAIN(TestCaptionDialog)
#include "tst_captiondialog.moc"
