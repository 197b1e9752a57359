// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/showdocument.h"

#include <QSignalSpy>
#include <QtTest>

using namespace lumetra;

namespace {

// Builds a folder listing by pairing each name with the mark at the same index; marks.value(i)
// gives false past the end of marks, so a short marks vector leaves the remaining names unchecked.
QVector<CheckItem> items(const QStringList &names, const QVector<bool> &marks)
{
    QVector<CheckItem> out;
    for (int i = 0; i < names.size(); ++i)
        out.append({names.at(i), marks.value(i)});
    return out;
}

// Gives every name the same mark, checked unless on is false.
QVector<CheckItem> allChecked(const QStringList &names, bool on = true)
{
    return items(names, QVector<bool>(names.size(), on));
}

// Pads the index to five digits, so 1499 gives "img01499.jpg"; the names stay distinct and sort in
// index order, which the limit tests rely on when they read the last slide kept.
QStringList numbered(int n, const QString &pattern = QStringLiteral("img%1.jpg"))
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out.append(pattern.arg(i, 5, 10, QLatin1Char('0')));
    return out;
}

} // namespace

class TestShowDocument : public QObject {
    Q_OBJECT
private slots:
    // With the default delay of 10 seconds, the timer interval is 10 * 1000 = 10000 ms and the
    // label reads ": 10 Sec".
    void startUpValues()
    {
        ShowDocument d;
        QCOMPARE(d.delay(), 10);
        QVERIFY(d.advance() && d.loop() && d.autoSize() && d.musicEnabled());
        QVERIFY(!d.modified());
        QCOMPARE(d.appTitle, QStringLiteral("Lumetra"));
        QCOMPARE(d.showTimerInterval(), 10000);
        QCOMPARE(d.delayLabel(), QStringLiteral(": 10 Sec"));
        QVERIFY(d.firstShow && d.previewOn);
    }

    // Each newly ticked file goes to the end of the slides, not to its place in the listing. The
    // first click adds b. The second adds a after it, giving b, a, and each new slide gets a
    // caption of one blank. syncSelection then keeps a, removes the unchecked b and appends c.
    void tickingAddsAtTheEndWithBlankCaption()
    {
        ShowDocument d;
        const QStringList names{"a.jpg", "b.jpg", "c.jpg"};
        // The false return goes with no trim here; the limit tests show true when the list was cut
        // back.
        QVERIFY(!d.clickCheck(items(names, {false, true, false}), "/p", {}));
        QVERIFY(d.modified());
        QVERIFY(!d.clickCheck(items(names, {true, true, false}), "/p", {}));
        QCOMPARE(d.slideFiles.items(), (QStringList{"/p/b.jpg", "/p/a.jpg"}));
        QCOMPARE(d.slideCaptions.items(), (QStringList{" ", " "}));
        QVERIFY(!d.syncSelection(items(names, {true, false, true}), "/p", {}));
        QCOMPARE(d.slideFiles.items(), (QStringList{"/p/a.jpg", "/p/c.jpg"}));
        QCOMPARE(d.slideNames.items(), (QStringList{"a.jpg", "c.jpg"}));
    }

    // a.jpg comes from X; in Y the item A.JPG shows checked, unchecking it
    // removes X's slide, checking again adds Y's file at the end.
    void nameMatchesAcrossFolders()
    {
        ShowDocument d;
        d.syncSelection(allChecked({"a.jpg", "z.jpg"}), "/X", {});
        d.slideCaptions.put(0, QStringLiteral("from X"));
        const QStringList listingY{"A.JPG", "b.jpg"};
        // Marks match by name only, ignoring case and folder, so Y's A.JPG shows as checked
        // because of X's a.jpg.
        QCOMPARE(d.checkMarks(listingY), (QVector<bool>{true, false}));
        // Unchecking in Y removes X's slide together with its "from X" caption, leaving only z's
        // blank caption.
        d.clickCheck(items(listingY, {false, false}), "/Y", {});
        QCOMPARE(d.slideFiles.items(), (QStringList{"/X/z.jpg"}));
        QCOMPARE(d.slideCaptions.items(), (QStringList{" "}));
        d.clickCheck(items(listingY, {true, false}), "/Y", {});
        QCOMPARE(d.slideFiles.items(), (QStringList{"/X/z.jpg", "/Y/A.JPG"}));
        QCOMPARE(d.slideCaptions.items(), (QStringList{" ", " "}));
    }

    // On this system ':' and '\' are ordinary characters of a file name.
    void namesWithColonOrBackslash()
    {
        ShowDocument d;
        const QStringList listing{"a:b.jpg", "c\\d.jpg", "e.jpg"};
        d.clickCheck(items(listing, {true, true, false}), "/x", {});
        d.clickCheck(items(listing, {true, true, true}), "/x", {});
        QCOMPARE(d.slideFiles.items(), (QStringList{"/x/a:b.jpg", "/x/c\\d.jpg", "/x/e.jpg"}));
        // Matching is on the whole name after the last '/'. "b.jpg" does not match "a:b.jpg" and
        // "d.jpg" does not match "c\d.jpg", so neither ':' nor '\' splits a name.
        QCOMPARE(d.checkMarks({"a:b.jpg", "b.jpg", "d.jpg", "c\\d.jpg"}),
                 (QVector<bool>{true, false, false, true}));
    }

    // The listing's " a.jpg " is trimmed and matches /p/a.jpg. The stored slide " b.jpg" keeps its
    // blank, so the listing's "b.jpg" finds nothing.
    void checkMarksTrimBlanksOfItemsOnly()
    {
        ShowDocument d;
        d.slideFiles.setItems({"/p/a.jpg", "/q/ b.jpg"});
        QCOMPARE(d.checkMarks({" a.jpg ", "b.jpg", "c.jpg"}), (QVector<bool>{true, false, false}));
    }

    // At 1500 slides one more click first appends a 1501st. The callback fires once while the
    // count is 1501, and the new slide and its caption are then dropped. The earlier 1500 stay,
    // and the new file shows unchecked.
    void limitWhenTickingOneMore()
    {
        ShowDocument d;
        const QStringList many = numbered(1500);
        d.syncSelection(allChecked(many), "/p", {});
        QCOMPARE(d.slideFiles.count(), 1500);
        int messages = 0;
        int countAtMessage = -1;
        const QStringList folder2{"new.jpg"};
        QVERIFY(d.clickCheck(allChecked(folder2), "/q", [&] {
            ++messages;
            countAtMessage = d.slideFiles.count();
        }));
        QCOMPARE(messages, 1);
        QCOMPARE(countAtMessage, 1501); // the message comes before the trim
        QCOMPARE(d.slideFiles.count(), 1500);
        QCOMPARE(d.slideCaptions.count(), 1500);
        QCOMPARE(d.slideFiles.at(1499), QStringLiteral("/p/img01499.jpg"));
        QCOMPARE(d.checkMarks(folder2), QVector<bool>{false});
        QCOMPARE(ShowDocument::limitMessage(), QStringLiteral("Maximum Slides allowed: 1500"));
    }

    // Selecting 2000 at once keeps items 0 through 1499 in listing order and calls the message
    // once. Marks show 1499 checked and 1500 unchecked.
    void selectAllOf2000KeepsFirst1500InListOrder()
    {
        ShowDocument d;
        const QStringList many = numbered(2000);
        int messages = 0;
        QVERIFY(d.syncSelection(allChecked(many), "/p", [&] { ++messages; }));
        QCOMPARE(messages, 1);
        QCOMPARE(d.slideFiles.count(), 1500);
        QCOMPARE(d.slideFiles.at(0), QStringLiteral("/p/img00000.jpg"));
        QCOMPARE(d.slideFiles.at(1499), QStringLiteral("/p/img01499.jpg"));
        const QVector<bool> marks = d.checkMarks(many);
        QCOMPARE(marks.count(true), 1500);
        QVERIFY(!marks.at(1500) && marks.at(1499));
    }

    // Captions can outnumber slides: here 10 slide captions are followed by 3 more. The new
    // slide's caption goes in at index 10, right after the slides' captions, so the total becomes
    // 13 + 1 = 14.
    void openedShowCaptionsStayAligned()
    {
        ShowDocument d;
        QStringList files, captions;
        for (int i = 0; i < 10; ++i) {
            files.append(QStringLiteral("/w/s%1.jpg").arg(i));
            captions.append(QStringLiteral("cap %1").arg(i));
        }
        captions << " " << " " << " "; // the three tracks' captions
        d.slideFiles.setItems(files);
        d.slideCaptions.setItems(captions);
        d.syncSelection(allChecked({"new.jpg"}), "/p", {});
        QCOMPARE(d.slideFiles.count(), 11);
        QCOMPARE(d.slideCaptions.count(), 14);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(d.slideCaptions.at(i), QStringLiteral("cap %1").arg(i));
        QCOMPARE(d.slideCaptions.at(10), QStringLiteral(" "));
        // Removing slide 3 removes its caption with it.
        d.syncSelection(items({"s3.jpg"}, {false}), "/w", {});
        QCOMPARE(d.slideFiles.count(), 10);
        QCOMPARE(d.slideCaptions.at(3), QStringLiteral("cap 4"));
    }

    // One pass that both appends and deletes gives the lists the described
    // item-by-item walk would give.
    void mixedPassMatchesStraightWalk()
    {
        // Trace: files b,a,c,A with captions B,a,C,A2 and one blank. Unchecking b removes slide 0
        // and B. d appends /z/d.jpg, and its blank caption goes before the trailing one.
        // Unchecking a removes the first case-insensitive match, index 0, with caption "a". e
        // appends. Unchecking A.JPG removes A, now index 1, with A2. This leaves c,d,e and
        // captions C followed by three blanks.
        ShowDocument d;
        d.slideFiles.setItems({"/x/b.jpg", "/x/a.jpg", "/y/c.jpg", "/x/A.jpg"});
        d.slideCaptions.setItems({"B", "a", "C", "A2", " "});
        // b unchecked (deletes 0), d checked (appends), a unchecked (deletes
        // the first "a"), e checked, A.JPG unchecked (deletes the second).
        d.syncSelection(items({"b.jpg", "d.jpg", "a.jpg", "e.jpg", "A.JPG"},
                              {false, true, false, true, false}),
                        "/z", {});
        QCOMPARE(d.slideFiles.items(), (QStringList{"/y/c.jpg", "/z/d.jpg", "/z/e.jpg"}));
        QCOMPARE(d.slideCaptions.items(), (QStringList{"C", " ", " ", " "}));
    }

    // All four options start true, so setting them true again changes nothing, emits nothing and
    // leaves the document unmodified. A real change sets modified. Advance and loop each emit
    // statusBarUpdate once. Music and auto-size emit only their own signal.
    void checkBoxHandlersRunOnChangeOnly()
    {
        ShowDocument d;
        QSignalSpy status(&d, &ShowDocument::statusBarUpdate);
        QSignalSpy advance(&d, &ShowDocument::advanceChanged);
        QSignalSpy music(&d, &ShowDocument::musicEnabledChanged);
        QSignalSpy fit(&d, &ShowDocument::autoSizeChanged);
        d.setAdvance(true);
        d.setLoop(true);
        d.setAutoSize(true);
        d.setMusicEnabled(true);
        QVERIFY(!d.modified());
        QCOMPARE(status.count() + advance.count() + music.count() + fit.count(), 0);

        d.setAdvance(false);
        QVERIFY(d.modified());
        QCOMPARE(advance.count(), 1);
        QCOMPARE(status.count(), 1);
        // Marks the document saved between steps, so the next modified() check reflects only the
        // following setter.
        d.saveFinished(true);
        d.setLoop(false);
        QVERIFY(d.modified());
        QCOMPARE(status.count(), 2);
        d.saveFinished(true);
        d.setMusicEnabled(false);
        QVERIFY(d.modified());
        QCOMPARE(music.count(), 1);
        QCOMPARE(status.count(), 2); // music does not touch the status bar
        d.saveFinished(true);
        d.setAutoSize(false);
        QVERIFY(d.modified());
        QCOMPARE(fit.count(), 1);
        QCOMPARE(status.count(), 2);
    }

    // The delay is held to 5..45 seconds: 0 and -7 become 5, and 60 becomes 45.
    void delayByCodeRunsNothingByUserSetsModified_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("kept");
        QTest::newRow("in range") << 30 << 30;
        QTest::newRow("low end") << 5 << 5;
        QTest::newRow("below") << 0 << 5;
        QTest::newRow("negative") << -7 << 5;
        QTest::newRow("high end") << 45 << 45;
        QTest::newRow("above") << 60 << 45;
    }
    // The interval is the kept delay times 1000, e.g. 45 * 1000 = 45000 ms for a given 60.
    void delayByCodeRunsNothingByUserSetsModified()
    {
        QFETCH(int, given);
        QFETCH(int, kept);
        ShowDocument d;
        QSignalSpy status(&d, &ShowDocument::statusBarUpdate);
        d.setDelay(given);
        QCOMPARE(d.delay(), kept);
        QVERIFY(!d.modified());
        QCOMPARE(status.count(), 0);
        QCOMPARE(d.showTimerInterval(), kept * 1000);

        // delayChange clamps the same way as setDelay but marks the document modified; for a given
        // 60 the label reads ": 45 Sec".
        ShowDocument u;
        u.delayChange(given);
        QCOMPARE(u.delay(), kept);
        QVERIFY(u.modified());
        QCOMPARE(status.count(), 0);
        QCOMPARE(u.delayLabel(), QStringLiteral(": %1 Sec").arg(kept));
    }

    // buttonStates takes an index and gives four flags that depend on it and on the slide count.
    // With no slides all four are false. With one slide at index 0 the first flag is false and the
    // rest true. With two slides at index 0 the first two are true and the last two false.
    void buttonsAndPackList()
    {
        ShowDocument d;
        QCOMPARE(d.buttonStates(0), (ButtonStates{false, false, false, false}));
        d.slideFiles.setItems({"/a.jpg"});
        QCOMPARE(d.buttonStates(1), (ButtonStates{false, true, true, true}));
        d.slideFiles.append("/b.jpg");
        QCOMPARE(d.buttonStates(0), (ButtonStates{true, true, false, false}));
        d.trackFiles.setItems({"/t1.mid", "/t2.mid"});
        // buildPackList lists the slides first and then the tracks, each in its own order.
        d.buildPackList();
        QCOMPARE(d.packFiles.items(), (QStringList{"/a.jpg", "/b.jpg", "/t1.mid", "/t2.mid"}));
    }

    // clearShow empties the show path, slides, tracks and captions. It keeps the recent-files list
    // and options such as loop, which stays false.
    void newKeepsOptionsAndRecent()
    {
        ShowDocument d;
        d.showFile = "/s.cjf";
        d.slideFiles.setItems({"/a.jpg"});
        d.slideCaptions.setItems({" "});
        d.trackFiles.setItems({"/t.mid"});
        d.recentFiles.setItems({"/s.cjf"});
        d.setLoop(false);
        d.clearShow();
        QVERIFY(d.showFile.isEmpty() && d.slideFiles.isEmpty() && d.trackFiles.isEmpty()
                && d.slideCaptions.isEmpty());
        QCOMPARE(d.recentFiles.count(), 1);
        QVERIFY(!d.loop());
    }
};

QTEST_GUILESS_MAIN(TestShowDocument)
#include "tst_showdocument.moc"
