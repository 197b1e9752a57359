// SPDX-License-Identifier: GPL-3.0-or-later
// The caption editor's rules and the show window's caption rule.
#include "document/trim.h"
#include "show/showcaption.h"
#include "tools/captionrules.h"

#include <QtTest>

using namespace lumetra;

class TestCaptionRules : public QObject {
    Q_OBJECT
private slots:
    void findSlide_data()
    {
        QTest::addColumn<QStringList>("slides");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("found");

        const QStringList twoFolders{"/A/IMG1.jpg", "/B/1.jpg"};
        // The search takes the first slide whose whole path contains the item. /A/IMG1.jpg
        // contains 1.jpg, so slide 0 wins over the exact name in /B.
        QTest::newRow("an earlier path containing the name wins") << twoFolders << "1.jpg" << 0;
        QTest::newRow("exact name") << twoFolders << "IMG1.jpg" << 0;
        QTest::newRow("second slide") << QStringList{"/A/x.jpg", "/B/1.jpg"} << "1.jpg" << 1;
        // Matching is case-sensitive: photo.jpg is not found in /A/Photo.JPG.
        QTest::newRow("letter case counts") << QStringList{"/A/Photo.JPG", "/B/photo.jpg"} << "photo.jpg" << 1;
        QTest::newRow("nothing contains it") << QStringList{"/A/x.jpg"} << "y.jpg" << -1;
        // Folder names are part of the path searched.
        QTest::newRow("a folder name matches too") << QStringList{"/1.jpg/z.jpg", "/B/1.jpg"} << "1.jpg" << 0;
        // An empty item and an empty show both give -1.
        QTest::newRow("no item selected") << twoFolders << "" << -1;
        QTest::newRow("empty show") << QStringList{} << "1.jpg" << -1;
    }
    void findSlide()
    {
        QFETCH(QStringList, slides);
        QFETCH(QString, item);
        QFETCH(int, found);
        TextList files;
        files.setItems(slides);
        QCOMPARE(CaptionRules::findSlide(files, item), found);
    }

    void label()
    {
        // Slide indexes count from 0 and the label from 1: index 11 reads #12.
        QCOMPARE(CaptionRules::label(11), QStringLiteral("Caption for Slide #12"));
        QCOMPARE(CaptionRules::label(0), QStringLiteral("Caption for Slide #1"));
    }

    void boxAndStore_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("storedBack");
        // The box shows the stored text as it is unless that text is blank, which shows empty.
        // Storing trims codes 0 to 32 from both ends but keeps inner blanks.
        QTest::newRow("placeholder blank shows nothing") << " " << "" << "";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("blanks and tabs") << " \t " << "" << "";
        QTest::newRow("plain") << "Sunset" << "Sunset" << "Sunset";
        QTest::newRow("leading blanks shown, stored trimmed") << "   Dune" << "   Dune" << "Dune";
        QTest::newRow("control characters trimmed") << "\x01Sea\x1f" << "\x01Sea\x1f" << "Sea";
        QTest::newRow("inner blanks stay") << " a  b " << " a  b " << "a  b";
    }
    void boxAndStore()
    {
        QFETCH(QString, stored);
        QFETCH(QString, box);
        QFETCH(QString, storedBack);
        QCOMPARE(CaptionRules::boxText(stored), box);
        QCOMPARE(CaptionRules::storedText(CaptionRules::boxText(stored)), storedBack);
    }

    void trimLow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("nothing to trim") << "abc" << "abc";
        // With an explicit length of 8, the NUL at the front is kept and the final byte of the
        // literal is left out. The trim then removes every code from 0 to 32 at both ends and
        // keeps the inner blank.
        QTest::newRow("codes 0 to 32") << QString::fromLatin1("\0\x01 \x1f" "a b" "\x20\x0d", 8) << "a b";
        QTest::newRow("all blank") << "  \t\n" << "";
        // The no-break space is above code 32, so it stays.
        QTest::newRow("no-break space stays") << QString::fromUtf8("\u00a0x\u00a0") << QString::fromUtf8("\u00a0x\u00a0");
    }
    void trimLow()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(lumetra::trimLow(text), trimmed);
    }

    void slideCaption_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("captionsOn");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("text");
        QTest::newRow("shown trimmed") << "  Sunset " << true << true << "Sunset";
        // With captions on but a blank stored text, the bar hides and the text comes back
        // untrimmed.
        QTest::newRow("blank hides the bar even with captions on") << " " << true << false << " ";
        QTest::newRow("empty hides the bar") << "" << true << false << "";
        // With captions off, the bar hides and the text is returned as stored.
        QTest::newRow("captions off keeps the text untrimmed") << "  Sunset " << false << false << "  Sunset ";
    }
    void slideCaption()
    {
        QFETCH(QString, stored);
        QFETCH(bool, captionsOn);
        QFETCH(bool, visible);
        QFETCH(QString, text);
        // The caption checked is at index 1; index 0 is there so that it is not the first.
        const TextList captions{QStringLiteral("first"), stored};
        const SlideCaption c = lumetra::slideCaption(captions, 1, captionsOn);
        QVERIFY(c.found);
        QCOMPARE(c.visible, visible);
        QCOMPARE(c.text, text);
    }

    void slideCaptionMissing()
    {
        const TextList captions{QStringLiteral("only one")};
        QVERIFY(!lumetra::slideCaption(captions, 1, true).found);
        // An index past the end or below 0 is reported as not found.
        QVERIFY(!lumetra::slideCaption(captions, -1, true).found);
    }
};

QTEST_GUILESS_MAIN(TestCaptionRules)
#include "tst_captionrules.moc"
