// SPDX-License-Identifier: GPL-3.0-or-later
// Which links the help window follows, opens outside, or ignores.
#include "help/helplinks.h"

#include <QtTest>

using namespace lumetra;

// Lets HelpLink::Action be a test column and be read back with QFETCH.
Q_DECLARE_METATYPE(lumetra::HelpLink::Action)

class TestHelpLinks : public QObject {
    Q_OBJECT
private slots:
    // Each link is resolved against the guide's file URL. Fragments and the guide itself are
    // shown, web and e-mail links are opened outside, and everything else is ignored with no URL
    // checked.
    void links_data()
    {
        using A = HelpLink::Action;
        QTest::addColumn<QString>("link");
        QTest::addColumn<A>("action");
        QTest::addColumn<QString>("resolved"); // for the ones followed
        // Matches the local file URL that links() builds from "/opt/lumetra/LUMETRA USERS
        // GUIDE.html", spaces included.
        const QString guide = "file:///opt/lumetra/LUMETRA USERS GUIDE.html";
        QTest::newRow("a topic of the page") << "#context-860" << A::Show << guide + "#context-860";
        // The %20 escapes decode to the spaces in the guide's file name, so the relative name
        // resolves to the guide itself.
        QTest::newRow("the guide by name") << "LUMETRA%20USERS%20GUIDE.html#INTRO" << A::Show
                                           << guide + "#INTRO";
        QTest::newRow("the guide, absolute") << guide + "#INTRO" << A::Show << guide + "#INTRO";
        // The "x/.." pair cancels out, leaving the guide's own path.
        QTest::newRow("the guide through ..") << "file:///opt/lumetra/x/../LUMETRA USERS GUIDE.html"
                                              << A::Show << "file:///opt/lumetra/LUMETRA USERS GUIDE.html";
        QTest::newRow("a web page") << "https://example.org/lumetra" << A::OpenOutside
                                    << "https://example.org/lumetra";
        QTest::newRow("plain http") << "http://example.org/" << A::OpenOutside << "http://example.org/";
        // The scheme is expected in lower case in the URL handed outside.
        QTest::newRow("letter case of the scheme") << "HTTPS://example.org/" << A::OpenOutside
                                                   << "https://example.org/";
        QTest::newRow("an e-mail address") << "mailto:help@example.org" << A::OpenOutside
                                           << "mailto:help@example.org";
        // An http link with no host cannot be opened outside, so it is ignored.
        QTest::newRow("http without a host") << "http:relative" << A::Ignore << "";
        QTest::newRow("a script") << "javascript:alert(1)" << A::Ignore << "";
        QTest::newRow("a data page") << "data:text/html,<b>x</b>" << A::Ignore << "";
        QTest::newRow("another file") << "file:///etc/passwd" << A::Ignore << "";
        QTest::newRow("a file beside the guide") << "other.html" << A::Ignore << "";
        QTest::newRow("a file up from the guide") << "../../etc/passwd" << A::Ignore << "";
        // A query makes the resolved URL differ from the guide, so it is not shown.
        QTest::newRow("the guide with a query") << "?x=1" << A::Ignore << "";
        // A host on a file URL points away from this machine's copy of the guide.
        QTest::newRow("the guide on another host") << "file://server/opt/lumetra/LUMETRA USERS GUIDE.html"
                                                   << A::Ignore << "";
        QTest::newRow("ftp") << "ftp://example.org/file" << A::Ignore << "";
        QTest::newRow("a resource of the program") << "qrc:/icons/x.png" << A::Ignore << "";
    }
    void links()
    {
        QFETCH(QString, link);
        QFETCH(HelpLink::Action, action);
        QFETCH(QString, resolved);
        const QUrl guide = QUrl::fromLocalFile("/opt/lumetra/LUMETRA USERS GUIDE.html");
        const HelpLink h = helpLink(QUrl(link), guide);
        QCOMPARE(h.action, action);
        // Shown URLs are compared after their path segments are normalised, so a result still
        // carrying "x/.." passes as the guide.
        if (action == HelpLink::Action::Show)
            QCOMPARE(h.url.adjusted(QUrl::NormalizePathSegments), QUrl(resolved));
        else if (action == HelpLink::Action::OpenOutside)
            QCOMPARE(h.url, QUrl(resolved));
    }
};

QTEST_GUILESS_MAIN(TestHelpLinks)
#include "tst_helplinks.moc"
