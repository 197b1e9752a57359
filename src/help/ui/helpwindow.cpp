// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/ui/helpwindow.h"

#include "help/helplinks.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumetra {

namespace {

// An auto-raised tool button with its text beside a standard style icon; the object name lets the
// button be found by name.
QToolButton *toolButton(QWidget *parent, const char *name, const QString &text,
                        QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}

} // namespace

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(tr("Lumetra Help"));
    // The guide serves the program: left open, it never keeps the program
    // running once the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    btBack = toolButton(this, "btBack", tr("&Back"), QStyle::SP_ArrowBack);
    btForward = toolButton(this, "btForward", tr("&Forward"), QStyle::SP_ArrowForward);
    btContents = toolButton(this, "btContents", tr("&Contents"), QStyle::SP_DirHomeIcon);
    auto *findLabel = new QLabel(tr("F&ind:"), this);
    edFind = new QLineEdit(this);
    edFind->setObjectName(QStringLiteral("edFind"));
    edFind->setClearButtonEnabled(true);
    findLabel->setBuddy(edFind);
    btFindPrevious = toolButton(this, "btFindPrevious", tr("Previous"), QStyle::SP_ArrowUp);
    btFindNext = toolButton(this, "btFindNext", tr("Next"), QStyle::SP_ArrowDown);
    lbFind = new QLabel(this);
    lbFind->setObjectName(QStringLiteral("lbFind"));

    browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("browser"));
    // Links are followed here, by the rule of helpLink, never by the browser.
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);

    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(4, 2, 4, 2);
    tools->addWidget(btBack);
    tools->addWidget(btForward);
    tools->addWidget(btContents);
    tools->addSpacing(12);
    tools->addWidget(findLabel);
    tools->addWidget(edFind, 1);
    tools->addWidget(btFindPrevious);
    tools->addWidget(btFindNext);
    tools->addWidget(lbFind);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(tools);
    layout->addWidget(browser, 1);

    // Both start disabled; the backwardAvailable and forwardAvailable signals enable them as
    // history grows.
    btBack->setEnabled(false);
    btForward->setEnabled(false);
    connect(btBack, &QToolButton::clicked, browser, &QTextBrowser::backward);
    connect(btForward, &QToolButton::clicked, browser, &QTextBrowser::forward);
    connect(browser, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    connect(browser, &QTextBrowser::backwardAvailable, btBack, &QToolButton::setEnabled);
    connect(browser, &QTextBrowser::forwardAvailable, btForward, &QToolButton::setEnabled);
    // A new topic is where the next search starts.
    connect(browser, &QTextBrowser::sourceChanged, this, [this] {
        // Moves the cursor to the text shown at the viewport's top-left, which is the topic the
        // fragment scrolled to, so findInPage starts there.
        browser->setTextCursor(browser->cursorForPosition(QPoint(0, 0)));
    });
    connect(btContents, &QToolButton::clicked, this, [this] {
        // Does nothing until setContents has given a valid URL.
        if (m_contents.isValid())
            browser->setSource(m_contents);
    });
    connect(edFind, &QLineEdit::returnPressed, this, [this] { findInPage(); });
    // Editing the search text clears an old "Not found".
    connect(edFind, &QLineEdit::textChanged, lbFind, &QLabel::clear);
    connect(btFindNext, &QToolButton::clicked, this, [this] { findInPage(); });
    connect(btFindPrevious, &QToolButton::clicked, this, [this] { findInPage(true); });
    // QKeySequence::Find is the platform's standard find key; it selects the search text so typing
    // replaces it.
    auto *find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        edFind->setFocus();
        edFind->selectAll();
    });

    resize(680, 560);
}

// A fragment in the URL makes the browser scroll to that anchor. show, raise and activateWindow
// bring an already open window to the front too.
void HelpWindow::showPage(const QUrl &url)
{
    browser->setSource(url);
    show();
    raise();
    activateWindow();
}

void HelpWindow::followLink(const QUrl &link)
{
    // m_contents is the guide. If setContents was never called, it is not a local file and
    // helpLink answers Ignore for every link.
    const HelpLink h = helpLink(link, m_contents);
    switch (h.action) {
    case HelpLink::Action::Show:
        // The resolved URL is used, so a relative link stays within the guide's file.
        browser->setSource(h.url);
        break;
    case HelpLink::Action::OpenOutside:
        QDesktopServices::openUrl(h.url);
        break;
    case HelpLink::Action::Ignore:
        break;
    }
}

bool HelpWindow::findInPage(bool backwards)
{
    const QString text = edFind->text();
    if (text.isEmpty())
        return false;
    // A search starts where the reader is: the topic just opened, not the
    // top of the page, unless the last match is still in view.
    if (!browser->viewport()->rect().intersects(browser->cursorRect()))
        browser->setTextCursor(browser->cursorForPosition(QPoint(0, 0)));
    const QTextDocument::FindFlags flags =
        backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // find selects the match and moves the cursor to it, so the next search continues past it.
    bool found = browser->find(text, flags);
    if (!found) {
        // Wrap round to the other end of the page.
        QTextCursor c = browser->textCursor();
        c.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
        browser->setTextCursor(c);
        found = browser->find(text, flags);
    }
    // A success clears any earlier "Not found".
    lbFind->setText(found ? QString() : tr("Not found"));
    return found;
}

} // namespace lumetra
