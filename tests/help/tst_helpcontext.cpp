// SPDX-License-Identifier: GPL-3.0-or-later
// Help context numbers, the walk out through parents, the guide's topics.
#include "app/datafolders.h"
#include "testsupport.h"
#include "help/helpcontext.h"
#include "help/userguide.h"
#include "show/showkeys.h"

#include <QDir>
#include <QFile>
#include <QMetaEnum>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;

namespace {

// Reads the guide from the resources folder of the source tree, not from an installed copy. It
// returns an empty string when the file cannot be opened, which callers check with isEmpty before
// they search it.
QString shippedGuide()
{
    // The LUMETRA_SOURCE_DIR macro is a string literal, so it joins "/resources/" at compile time.
    // userGuideFileName() then supplies the file's name.
    QFile f(QStringLiteral(LUMETRA_SOURCE_DIR "/resources/") + userGuideFileName());
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// The keys a running show answers, as the guide names them: a Qt key code or
// the character typed (0 for none). F11 is the show window's own key.
struct GuideKey {
    int key;
    char16_t typed;
    // The text that must stand inside <kbd>…</kbd> in the show's topic. Entries may share a name,
    // as "N" does for both letter cases.
    const char *name;
};
// Letters are listed in both cases because the show is asked about the typed character. Escape
// appears twice, once as a key code and once as the typed character 27, since either form can
// reach the show.
constexpr GuideKey ShowKeys[] = {
    {0, u' ', "Space"},
    {0, u'N', "N"},
    {0, u'n', "N"},
    {Qt::Key_Right, 0, "Right arrow"},
    {Qt::Key_Down, 0, "Down arrow"},
    {Qt::Key_PageDown, 0, "Page Down"},
    {Qt::Key_MediaNext, 0, "Next track"},
    {0, u'B', "B"},
    {0, u'b', "B"},
    {Qt::Key_Left, 0, "Left arrow"},
    {Qt::Key_Up, 0, "Up arrow"},
    {Qt::Key_PageUp, 0, "Page Up"},
    {Qt::Key_MediaPrevious, 0, "Previous track"},
    {Qt::Key_Home, 0, "Home"},
    {Qt::Key_End, 0, "End"},
    {0, u'P', "P"},
    {0, u'p', "P"},
    {Qt::Key_MediaTogglePlayPause, 0, "Play/Pause"},
    {Qt::Key_MediaPlay, 0, "Play"},
    {Qt::Key_MediaPause, 0, "Pause"},
    {0, u'.', "."},
    {Qt::Key_Escape, 0, "Escape"},
    {0, 27, "Escape"},
    {Qt::Key_MediaStop, 0, "Stop"},
    {Qt::Key_F11, 0, "F11"},
};

// Searches the whole table for an entry whose key and typed character both match exactly. So
// (Qt::Key_Escape, 0) and (0, 27) are found by different entries.
bool inGuideKeys(int key, char16_t typed)
{
    for (const GuideKey &k : ShowKeys) {
        if (k.key == key && k.typed == typed)
            return true;
    }
    return false;
}

} // namespace

class TestHelpContext : public QObject {
    Q_OBJECT
private slots:
    // Each chain lists help context numbers from the focused control outward to its window, with 0
    // meaning no number. The expected topic is the first non-zero entry, or 0 when there is none.
    void walk_data()
    {
        QTest::addColumn<QList<int>>("chain");
        QTest::addColumn<int>("topic");
        // From the control outward to its window.
        QTest::newRow("the control's own") << QList<int>{845, 0, 0} << 845;
        QTest::newRow("the caption editor's OK: the window's") << QList<int>{0, 860} << 860;
        QTest::newRow("a label in a panel") << QList<int>{0, 930, 0} << 930;
        // Both 840 and 930 are set, but 840 sits closer to the control, at index 1, so it is
        // taken.
        QTest::newRow("nearest wins") << QList<int>{0, 840, 930} << 840;
        QTest::newRow("none has one") << QList<int>{0, 0, 0} << 0;
        QTest::newRow("nothing to walk") << QList<int>{} << 0;
    }
    void walk()
    {
        QFETCH(QList<int>, chain);
        QTEST(helpContextOf(chain), "topic");
    }

    void anchors()
    {
        QCOMPARE(helpContextAnchor(860), QString("context-860"));
        // The expected anchors come from an id and from a single-quoted name, in document order. A
        // data-id attribute is not an id, so "no" must not appear.
        const QString html = R"(<h2 id="INTRO">x</h2><a name='old'>y</a><div class="t" id="context-200">
                                <p data-id="no">z</p></div>)";
        QCOMPARE(htmlAnchors(html), (QStringList{"INTRO", "old", "context-200"}));
    }

    void topic_data()
    {
        // htmlTopic returns the element whose id equals the anchor, from its start tag to the end
        // tag that closes it. It returns an empty string when no element matches.
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("anchor");
        QTest::addColumn<QString>("topic");
        QTest::newRow("a plain element")
            << R"(<p>a</p><div id="t1"><p>one</p></div><div id="t2">two</div>)" << "t1"
            << R"(<div id="t1"><p>one</p></div>)";
        // The inner divs open and close inside the topic. Their end tags must not end it early, so
        // "tail" is kept and "after" is left out.
        QTest::newRow("same tags nested inside")
            << R"(<div id="t"><div>in</div><div>in2</div>tail</div><div>after</div>)" << "t"
            << R"(<div id="t"><div>in</div><div>in2</div>tail</div>)";
        QTest::newRow("upper-case end tag") << R"(<DIV id="t">x</DIV>rest)" << "t" << R"(<DIV id="t">x</DIV>)";
        // A self-closed <div/> opens nothing. If it counted as a start tag, the first </div> would
        // not close the topic.
        QTest::newRow("a self-closed same tag inside")
            << R"(<div id="t"><div/>x</div>y)" << "t" << R"(<div id="t"><div/>x</div>)";
        QTest::newRow("no such topic") << R"(<div id="t">x</div>)" << "u" << "";
        // The anchor must equal the whole id value. "context-200" is only a prefix of
        // "context-2000", so nothing is returned.
        QTest::newRow("a prefix is no match") << R"(<div id="context-2000">x</div>)" << "context-200" << "";
        // The anchor is matched as literal text. A "." that matched any character would wrongly
        // accept "aXb".
        QTest::newRow("regex characters in the anchor") << R"(<p id="a.b">x</p><p id="aXb">y</p>)" << "a.b"
                                                        << R"(<p id="a.b">x</p>)";
        // With no closing tag, the topic runs to the end of the text.
        QTest::newRow("unclosed runs to the end") << R"(<div id="t">x<p>y)" << "t" << R"(<div id="t">x<p>y)";
    }
    void topic()
    {
        QFETCH(QString, html);
        QFETCH(QString, anchor);
        QTEST(htmlTopic(html, anchor), "topic");
    }

    // The guide the program ships has the INTRO topic and one topic for every
    // help context number, each with a heading and some text for its pop-up.
    void shippedGuideHasEveryTopic()
    {
        const QString html = shippedGuide();
        QVERIFY(!html.isEmpty());
        const QStringList anchors = htmlAnchors(html);
        QVERIFY(anchors.contains(QLatin1String(IntroTopic)));
        QVERIFY(anchors.contains(QStringLiteral("contents")));
        // removeDuplicates changes its list and returns how many entries it dropped, so it works
        // on a copy of the const anchors. 0 means each anchor occurs once.
        QCOMPARE(QStringList(anchors).removeDuplicates(), 0);
        // For each number, the topic must be a div that holds a heading and at least one
        // paragraph. The failure message names the number.
        for (int n : helpContexts()) {
            const QString topic = htmlTopic(html, helpContextAnchor(n));
            QVERIFY2(topic.startsWith(QStringLiteral("<div")), qPrintable(QString::number(n)));
            QVERIFY2(topic.contains(QStringLiteral("<h")), qPrintable(QString::number(n)));
            QVERIFY2(topic.count(QStringLiteral("<p")) >= 1, qPrintable(QString::number(n)));
        }
        // Every link inside the guide leads to a topic it has.
        static const QRegularExpression link(QStringLiteral("href=\"\\#([^\"]+)\""));
        // Each in-page link written as href="#…" with double quotes is checked, and captured(1) is
        // the target without the "#".
        for (auto it = link.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            QVERIFY2(anchors.contains(target), qPrintable(target));
        }
    }

    // The show's topic (what F1 shows in a running show) names every key
    // the show answers, each as <kbd>name</kbd>.
    void showTopicNamesEveryKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("typed");
        QTest::addColumn<QString>("name");
        // The row tag adds the key and the typed character in hex. That keeps rows distinct where
        // names repeat, such as the two "N" entries.
        for (const GuideKey &k : ShowKeys)
            QTest::addRow("%s (%x, %x)", k.name, k.key, unsigned(k.typed)) << k.key << int(k.typed) << QString::fromLatin1(k.name);
    }
    void showTopicNamesEveryKey()
    {
        QFETCH(int, key);
        QFETCH(int, typed);
        QFETCH(QString, name);
        // F11 is the show window's own key, so showKeyFor is not asked about it. Its name must
        // still be in the topic.
        if (key != Qt::Key_F11)
            QVERIFY(showKeyFor(key, QChar(typed)) != ShowKey::None);
        const QString topic = htmlTopic(shippedGuide(), helpContextAnchor(HelpContext::ShowWindow));
        QVERIFY(!topic.isEmpty());
        // The name is HTML-escaped so that it is compared in the form the guide's markup holds.
        QVERIFY2(topic.contains(QStringLiteral("<kbd>%1</kbd>").arg(name.toHtmlEscaped())), qPrintable(name));
    }
    // Every key the show answers is in the table above, so a key the show
    // comes to answer is named in its topic too.
    void everyShowKeyIsInTheGuideTable()
    {
        // Tries every enumerator of Qt::Key with no typed character. Any key the show answers must
        // have a table entry with typed 0.
        const QMetaEnum keys = QMetaEnum::fromType<Qt::Key>();
        for (int i = 0; i < keys.keyCount(); ++i) {
            const int key = keys.value(i);
            if (showKeyFor(key, QChar()) != ShowKey::None)
                QVERIFY2(inGuideKeys(key, 0), keys.key(i));
        }
        // Tries every character from U+0001 to U+024F with key 0, which covers Basic Latin through
        // Latin Extended-B.
        for (char16_t c = 1; c < 0x250; ++c) {
            if (showKeyFor(0, QChar(c)) != ShowKey::None)
                QVERIFY2(inGuideKeys(0, c), qPrintable(QStringLiteral("the character U+%1").arg(int(c), 4, 16, QLatin1Char('0'))));
        }
    }

    void userGuide_data()
    {
        QTest::addColumn<bool>("contents");
        QTest::addColumn<bool>("jump");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QStringList>("boxes");
        // When contents is refused there is no jump and no box. A refused jump costs one error box
        // naming the help file.
        QTest::newRow("both succeed") << true << true << 2 << QStringList{};
        QTest::newRow("contents refused: silent, no jump") << false << true << 1 << QStringList{};
        QTest::newRow("jump refused") << true << false << 2 << QStringList{"Unable to open Lumetra.hlp."};
    }
    void userGuide()
    {
        QFETCH(bool, contents);
        QFETCH(bool, jump);
        test::ScriptedPrompter prompter;
        test::RecordingHelp help;
        help.contentsAnswer = contents;
        help.jumpAnswer = jump;
        openUserGuide(help, prompter);
        QTEST(int(help.requests.size()), "requests");
        // Every row starts with a contents request. Only when there is a second request is it
        // checked as the jump to INTRO.
        QCOMPARE(help.requests.first().kind, test::RecordingHelp::Kind::Contents);
        if (help.requests.size() > 1) {
            QCOMPARE(help.requests.at(1).kind, test::RecordingHelp::Kind::Jump);
            QCOMPARE(help.requests.at(1).topic, QString("INTRO"));
        }
        QTEST(prompter.texts(), "boxes");
        for (const auto &box : prompter.boxes)
            QCOMPARE(box.kind, Prompter::Kind::Error);
    }
};

// Runs without a GUI application, since these tests use no widgets.
QTEST_GUILESS_MAIN(TestHelpContext)
#include "tst_helpcontext.moc"
