// SPDX-License-Identifier: GPL-3.0-or-later
// The help system over the user's guide: the four requests and their
// failures, one help window across requests, its navigation and search, and
// F1 in windows and menus.
#include "app/datafolders.h"
#include "help/ui/contexthelp.h"
#include "help/ui/guidehelp.h"
#include "help/ui/helpwindow.h"
#include "platform/ui/qtprompter.h"
#include "show/showplayer.h"
#include "showrig.h"
#include "testsupport.h"
#include "windowclick.h"
#include "help/helpcontext.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace lumetra;
using test::RecordingHelp;
using test::ScriptedPrompter;

namespace {

// Finds Qt's own What's This pop-up by its class name QWhatsThat among visible top-level widgets.
// Returns null when none is showing.
QWidget *whatsThisPopup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (QByteArray(w->metaObject()->className()) == "QWhatsThat" && w->isVisible())
            return w;
    return nullptr;
}

// Every scheme here is routed to Opener in linksInTheGuide. This includes schemes that must never
// be opened, so any attempt to open one would show up in opened.
const char *const OpenerSchemes[] = {"http", "https", "mailto", "javascript", "data", "ftp"};

} // namespace

// Records the links handed to the desktop's opener.
class Opener : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // setUrlHandler finds this slot by the name "open", so its name and QUrl parameter must stay
    // as they are.
    void open(const QUrl &url) { opened << url; }
};

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void requests_data();
    void requests();
    void oneWindowAcrossRequests();
    void backForwardContents();
    void searchInPage();
    void missingGuide();
    void popup();
    void f1InWindow();
    void f1OnMenuItem();
    void linksInTheGuide_data();
    void linksInTheGuide();
    void usableBehindBoxes_data();
    void usableBehindBoxes();
    void showTopicNamesEveryMenuItem();

private:
    // Each test gets a fresh folder holding a copy of the guide, so a test may delete or rewrite
    // the copy freely.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<GuideHelp> m_help;
    QString m_guide;
};

void TestHelp::init()
{
    // Creates the folder, copies the shipped guide into it under its usual file name, and builds a
    // GuideHelp on that path and the scripted prompter.
    m_dir = std::make_unique<QTemporaryDir>();
    m_guide = m_dir->filePath(userGuideFileName());
    QVERIFY(QFile::copy(QStringLiteral(LUMETRA_SOURCE_DIR "/resources/") + userGuideFileName(), m_guide));
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_help = std::make_unique<GuideHelp>(m_guide, *m_prompter);
}

void TestHelp::cleanup()
{
    // m_help goes first because it was built on *m_prompter and reads the guide in m_dir.
    m_help.reset();
    m_prompter.reset();
    m_dir.reset();
}

void TestHelp::requests_data()
{
    QTest::addColumn<QString>("request"); // contents, jump or context
    QTest::addColumn<QString>("topic");
    QTest::addColumn<int>("context");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("fragment");
    // The rows cover each request kind. A jump with no name, context 0 and an unknown number are
    // all refused, and the fragment is what the window's URL must end with.
    QTest::newRow("contents") << "contents" << "" << 0 << true << "";
    QTest::newRow("jump to INTRO") << "jump" << "INTRO" << 0 << true << "INTRO";
    QTest::newRow("jump to an unknown topic") << "jump" << "NOPE" << 0 << false << "";
    QTest::newRow("jump to nothing") << "jump" << "" << 0 << false << "";
    QTest::newRow("context 860") << "context" << "" << 860 << true << "context-860";
    QTest::newRow("context 200") << "context" << "" << 200 << true << "context-200";
    QTest::newRow("an unknown number") << "context" << "" << 12345 << false << "";
    QTest::newRow("no number") << "context" << "" << 0 << false << "";
}

void TestHelp::requests()
{
    QFETCH(QString, request);
    QFETCH(QString, topic);
    QFETCH(int, context);
    QFETCH(bool, done);
    QFETCH(QString, fragment);
    bool result = false;
    if (request == "contents")
        result = m_help->showContents();
    else if (request == "jump")
        result = m_help->jumpToTopic(topic);
    else
        result = m_help->showContext(context);
    QCOMPARE(result, done);
    // A refused topic is the caller's to report: no box from here.
    QVERIFY(m_prompter->boxes.isEmpty());
    // A window exists and is visible exactly when the request succeeded.
    QCOMPARE(m_help->window() != nullptr && m_help->window()->isVisible(), done);
    if (done) {
        const QUrl source = m_help->window()->browser->source();
        // The window loads the guide from the path given to GuideHelp, and the title check
        // confirms the page really loaded.
        QCOMPARE(source.toLocalFile(), m_guide);
        QCOMPARE(source.fragment(), fragment);
        QVERIFY(m_help->window()->browser->toPlainText().contains("Lumetra User's Guide"));
    }
}

void TestHelp::oneWindowAcrossRequests()
{
    QVERIFY(m_help->showContents());
    HelpWindow *first = m_help->window();
    // After being closed, the same window must come back for each later request. Only one
    // HelpWindow may exist among the top-level widgets.
    first->close();
    QVERIFY(m_help->jumpToTopic("INTRO"));
    QCOMPARE(m_help->window(), first);
    QVERIFY(first->isVisible());
    QVERIFY(m_help->showContext(845));
    QCOMPARE(m_help->window(), first);
    QCOMPARE(first->browser->source().fragment(), QString("context-845"));
    int windows = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        windows += qobject_cast<HelpWindow *>(w) != nullptr;
    QCOMPARE(windows, 1);
}

void TestHelp::backForwardContents()
{
    QVERIFY(m_help->showContents());
    QVERIFY(m_help->jumpToTopic("INTRO"));
    QVERIFY(m_help->showContext(250));
    HelpWindow *w = m_help->window();
    // History holds contents, INTRO and context-250. Back is enabled and Forward is not until Back
    // is used.
    QVERIFY(w->btBack->isEnabled());
    QVERIFY(!w->btForward->isEnabled());
    QTest::mouseClick(w->btBack, Qt::LeftButton);
    QCOMPARE(w->browser->source().fragment(), QString("INTRO"));
    QVERIFY(w->btForward->isEnabled());
    QTest::mouseClick(w->btForward, Qt::LeftButton);
    QCOMPARE(w->browser->source().fragment(), QString("context-250"));
    QTest::mouseClick(w->btContents, Qt::LeftButton);
    // Contents shows the guide with no fragment, which is its top.
    QCOMPARE(w->browser->source().fragment(), QString());
    QCOMPARE(w->browser->source().toLocalFile(), m_guide);
    // A link in the page leads to its topic.
    w->browser->setSource(QUrl("#context-930"));
    QCOMPARE(w->browser->source().fragment(), QString("context-930"));
}

void TestHelp::searchInPage()
{
    QVERIFY(m_help->showContents());
    HelpWindow *w = m_help->window();
    // findInPage selects the match. Find Next then moves the cursor past the first match.
    w->edFind->setText("Escape");
    QVERIFY(w->findInPage());
    QCOMPARE(w->browser->textCursor().selectedText(), QString("Escape"));
    const int first = w->browser->textCursor().position();
    QTest::mouseClick(w->btFindNext, Qt::LeftButton);
    QVERIFY(w->browser->textCursor().position() > first);
    // Backwards from the first match wraps round to the last one.
    QTextCursor c = w->browser->textCursor();
    // With the cursor at the start, a forward search finds the first match. A backward search from
    // there wraps to the last match, which lies after the first.
    c.setPosition(0);
    w->browser->setTextCursor(c);
    QVERIFY(w->findInPage());
    QVERIFY(w->findInPage(true));
    QVERIFY(w->browser->textCursor().position() > first);
    // The label stays empty while searches succeed.
    QVERIFY(w->lbFind->text().isEmpty());
    // Searching after a jump starts at the topic shown, not at the top.
    QVERIFY(m_help->showContext(845));
    w->edFind->setText("printer");
    QVERIFY(w->findInPage());
    const int inContents = w->browser->document()->find("Choosing a printer").position();
    QVERIFY(inContents > 0);
    QVERIFY(w->browser->textCursor().position() > inContents);
    w->edFind->setText("zqxwv not there");
    QVERIFY(!w->findInPage());
    // A search that finds nothing returns false and sets the label.
    QCOMPARE(w->lbFind->text(), QString("Not found"));
}

// A guide that cannot be read: every request is refused, and the help
// system says why in an error box; no window opens.
void TestHelp::missingGuide()
{
    // Each of the four requests shows its own error box naming the missing path, which is why
    // exactly four boxes are expected.
    QVERIFY(QFile::remove(m_guide));
    QVERIFY(!m_help->showContents());
    QVERIFY(!m_help->jumpToTopic("INTRO"));
    QVERIFY(!m_help->showContext(860));
    QVERIFY(!m_help->showContextPopup(860, QPoint(10, 10)));
    QCOMPARE(m_prompter->boxes.size(), 4);
    for (const auto &box : m_prompter->boxes) {
        QCOMPARE(box.kind, Prompter::Kind::Error);
        QCOMPARE(box.text, QString("Cannot open the user's guide \"%1\".").arg(m_guide));
    }
    QCOMPARE(m_help->window(), nullptr);
}

void TestHelp::popup()
{
    QVERIFY(!whatsThisPopup());
    // An unknown number or 0 shows no pop-up and returns false.
    QVERIFY(!m_help->showContextPopup(12345, QPoint(20, 20)));
    QVERIFY(!m_help->showContextPopup(0, QPoint(20, 20)));
    QVERIFY(!whatsThisPopup());
    QVERIFY(m_help->showContextPopup(860, QPoint(20, 20)));
    // QTRY_VERIFY keeps processing events until the pop-up shows or the timeout passes.
    QTRY_VERIFY(whatsThisPopup());
    // A pop-up opens no help window.
    QCOMPARE(m_help->window(), nullptr);
    QVERIFY(m_prompter->boxes.isEmpty());
}

// F1 in a window without the help button: the topic of the focused control
// or of the nearest parent with a number, in the help window.
void TestHelp::f1InWindow()
{
    // Window 200 holds panel 240 with an unnumbered button, a button with its own 230, and an
    // unnumbered line edit.
    RecordingHelp help;
    QWidget window;
    setHelpContext(&window, 200);
    auto *panel = new QWidget(&window);
    setHelpContext(panel, 240);
    auto *inPanel = new QPushButton("in panel", panel);
    auto *own = new QPushButton("own", &window);
    setHelpContext(own, 230);
    auto *plain = new QLineEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(panel);
    layout->addWidget(own);
    layout->addWidget(plain);
    (new QVBoxLayout(panel))->addWidget(inPanel);
    new ContextHelp(&window, help, ContextHelp::Style::Window);
    // The Window style adds no help button to the title bar. F1 is the only way in.
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    window.show();
    // Waiting until the window is active lets the key clicks reach the focused control.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // The button in the panel takes the panel's 240, the own button takes 230, and the line edit
    // falls back to the window's 200.
    const std::pair<QWidget *, int> cases[] = {{inPanel, 240}, {own, 230}, {plain, 200}};
    for (const auto &[control, topic] : cases) {
        // Cleared on each pass, so exactly one request must come from this F1.
        help.requests.clear();
        control->setFocus();
        QTest::keyClick(control, Qt::Key_F1);
        QCOMPARE(help.requests.size(), 1);
        QCOMPARE(help.requests.first().kind, RecordingHelp::Kind::Context);
        QCOMPARE(help.requests.first().context, topic);
    }
    // No number anywhere: nothing at all.
    setHelpContext(&window, 0);
    help.requests.clear();
    plain->setFocus();
    QTest::keyClick(plain, Qt::Key_F1);
    QVERIFY(help.requests.isEmpty());
}

// F1 on a highlighted menu item takes the item's own number.
void TestHelp::f1OnMenuItem()
{
    RecordingHelp help;
    QWidget window;
    setHelpContext(&window, 200);
    auto *contextHelp = new ContextHelp(&window, help, ContextHelp::Style::Window);
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QMenu menu(&window);
    QAction *numbered = menu.addAction("&Open Slide Show");
    setHelpContext(numbered, 290);
    QAction *bare = menu.addAction("&About...");
    // The menu is handed to ContextHelp so that F1 pressed inside it is seen.
    contextHelp->watchMenu(&menu);
    menu.popup(window.mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    menu.setActiveAction(numbered);
    QTest::keyClick(&menu, Qt::Key_F1);
    QCOMPARE(help.requests.size(), 1);
    QCOMPARE(help.requests.first().context, 290);
    menu.setActiveAction(bare);
    QTest::keyClick(&menu, Qt::Key_F1);
    // The count stays at 1: an item without a number sends nothing and does not fall back to the
    // window's 200.
    QCOMPARE(help.requests.size(), 1);
    menu.close();
}

void TestHelp::linksInTheGuide_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("action"); // show, outside or nothing
    // The expected value is the fragment shown for "show" and the link handed to the opener for
    // "outside".
    QTest::addColumn<QString>("url");    // the topic shown, or the link opened outside
    QTest::newRow("a topic of the guide") << "Go to the topic" << "show" << "topic";
    QTest::newRow("a web page") << "Our web page" << "outside" << "https://example.org/lumetra";
    QTest::newRow("an e-mail address") << "Write to us" << "outside" << "mailto:help@example.org";
    QTest::newRow("a script") << "Run a script" << "nothing" << "";
    QTest::newRow("a data page") << "A data page" << "nothing" << "";
    QTest::newRow("a file of the machine") << "The password file" << "nothing" << "";
    QTest::newRow("another page beside the guide") << "Another page" << "nothing" << "";
}

// A link the reader clicks: the guide's own topics show in the help window,
// web pages and e-mail addresses go to the desktop's opener, and nothing else
// goes anywhere.
void TestHelp::linksInTheGuide()
{
    QFETCH(QString, text);
    QFETCH(QString, action);
    QFETCH(QString, url);
    QString filler;
    // Sixty filler paragraphs put the topic heading well below the links.
    for (int i = 0; i < 60; ++i)
        filler += QStringLiteral("<p>Filler line %1.</p>").arg(i);
    const QString html = QStringLiteral(
        "<html><body><h1 id=\"contents\">Guide</h1>"
        "<p><a href=\"#topic\">Go to the topic</a></p>"
        "<p><a href=\"https://example.org/lumetra\">Our web page</a></p>"
        "<p><a href=\"mailto:help@example.org\">Write to us</a></p>"
        "<p><a href=\"javascript:alert(1)\">Run a script</a></p>"
        "<p><a href=\"data:text/html,hello\">A data page</a></p>"
        "<p><a href=\"file:///etc/passwd\">The password file</a></p>"
        "<p><a href=\"other.html\">Another page</a></p>%1"
        "<h2 id=\"topic\">The topic</h2><p>Here.</p></body></html>").arg(filler);
    // Replaces the copied guide with this page. other.html is written beside it so that a followed
    // relative link would find a real page.
    QVERIFY(test::writeFile(m_guide, html.toUtf8()));
    QVERIFY(test::writeFile(m_dir->filePath("other.html"), "<html><body>Other</body></html>"));
    Opener opener;
    // Every listed scheme goes to opener.open. The scope guard removes the handlers on any way
    // out, including a failed check.
    for (const char *scheme : OpenerSchemes)
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &opener, "open");
    const auto unset = qScopeGuard([] {
        for (const char *scheme : OpenerSchemes)
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    });

    QVERIFY(m_help->showContents());
    HelpWindow *w = m_help->window();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Finds the link's text and places a position two characters into it. The click lands at the
    // centre of that spot on the viewport.
    QTextCursor link = w->browser->document()->find(text);
    QVERIFY(!link.isNull());
    link.setPosition(link.selectionStart() + 2);
    const QPoint at = w->browser->cursorRect(link).center();
    QTest::mouseClick(w->browser->viewport(), Qt::LeftButton, Qt::NoModifier, at);

    const QUrl source = w->browser->source();
    // After the click the guide is still shown. Its fragment changes only for "show", and the
    // opener got exactly one link only for "outside".
    QCOMPARE(source.toLocalFile(), m_guide);
    QCOMPARE(source.fragment(), action == "show" ? url : QString());
    QCOMPARE(opener.opened, action == "outside" ? QList<QUrl>{QUrl(url)} : QList<QUrl>{});
}

void TestHelp::usableBehindBoxes_data()
{
    QTest::addColumn<bool>("fileDialog");
    QTest::newRow("a message box") << false;
    QTest::newRow("a file dialog") << true;
}

// While a box or a file dialog of a window is open, the help window still
// answers clicks; the window the box belongs to does not.
void TestHelp::usableBehindBoxes()
{
    // Showing the box below runs its own event loop. The zero-delay timer therefore fires while
    // the box is open.
    QFETCH(bool, fileDialog);
    QVERIFY(m_help->jumpToTopic("INTRO"));
    HelpWindow *help = m_help->window();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QWidget owner;
    auto *button = new QPushButton("Press", &owner);
    (new QVBoxLayout(&owner))->addWidget(button);
    owner.show();
    owner.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &owner);
    QSignalSpy pressed(button, &QPushButton::clicked);

    bool boxSeen = false;
    QString fragmentAfter = "not clicked";
    QTimer::singleShot(0, this, [&] {
        // When no modal widget is active, boxSeen stays false and the test fails at the check
        // after the box.
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        boxSeen = true;
        // Clicks the help window's Contents button and then the owner's button while the box is
        // up. Rejecting the box afterwards lets the prompter call return.
        test::clickThroughWindow(help->btContents);
        fragmentAfter = help->browser->source().fragment();
        test::clickThroughWindow(button);
        static_cast<QDialog *>(box)->reject();
    });
    // Parenting the prompter to owner makes the box belong to that window.
    QtPrompter prompter(&owner); // the owner's box
    if (fileDialog)
        prompter.openFile({QStringLiteral("Open"), QStringLiteral("*.jpg"), m_dir->path(), {}, {}});
    else
        prompter.message(Prompter::Kind::Information, QStringLiteral("A box."), Prompter::Buttons::Ok);
    QVERIFY(boxSeen);
    // An empty fragment shows Contents took effect. No clicked signal shows the owner's button
    // ignored its click.
    QCOMPARE(fragmentAfter, QString()); // "Contents" went to the top of the guide
    QCOMPARE(pressed.count(), 0);
}

// The show's topic (F1 in a running show) names every item of the show's
// menu, each as <b>item</b>, with either caption of the items that change
// theirs; a new item of the menu fails this until the guide describes it.
void TestHelp::showTopicNamesEveryMenuItem()
{
    // Reads the copy made in init, which matches the shipped guide.
    QFile f(m_guide);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString topic = htmlTopic(QString::fromUtf8(f.readAll()), helpContextAnchor(HelpContext::ShowWindow));
    QVERIFY(!topic.isEmpty());
    test::ShowRig r;
    // Both captions of each item that changes its text are added, besides whatever the menu holds
    // now.
    QStringList items{captionItemCaption(true), captionItemCaption(false), musicItemCaption(true),
                      musicItemCaption(false)};
    for (const QAction *a : r.show.popSlideMenu->actions()) {
        if (!a->isSeparator())
            items.append(a->text());
    }
    // At least twelve items guards against an empty menu making the loop below check nothing.
    QVERIFY(items.size() >= 12);
    for (QString item : items) {
        // Drops the "&" mnemonic markers, so "&Open Slide Show" is sought as "Open Slide Show".
        item.remove(QLatin1Char('&'));
        QVERIFY2(topic.contains(QStringLiteral("<b>%1</b>").arg(item.toHtmlEscaped())), qPrintable(item));
    }
}

// Needs a full application because the tests create widgets and windows.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
