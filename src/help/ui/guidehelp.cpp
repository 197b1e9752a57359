// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/ui/guidehelp.h"

#include "help/helpcontext.h"
#include "help/ui/helpwindow.h"
#include "platform/prompter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextBrowser>
#include <QUrl>
#include <QWhatsThis>

namespace lumetra {

namespace {

// Reads the whole file as UTF-8. On an open failure it returns false and leaves `html` untouched.
bool readText(const QString &path, QString *html)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *html = QString::fromUtf8(f.readAll());
    return true;
}

} // namespace

GuideHelp::GuideHelp(const QString &guidePath, Prompter &prompter)
    : m_path(guidePath)
    , m_prompter(prompter)
{
}

GuideHelp::~GuideHelp() = default;

// The guide is read from disk again on every request, so an edited guide shows on the next one. A
// failed read is reported here before the request is refused.
bool GuideHelp::readGuide(QString *html)
{
    if (readText(m_path, html))
        return true;
    m_prompter.message(Prompter::Kind::Error,
                       QCoreApplication::translate("Help", "Cannot open the user's guide \"%1\".").arg(m_path));
    return false;
}

bool GuideHelp::showAnchor(const QString &anchor)
{
    QString html;
    if (!readGuide(&html))
        return false;
    // An unknown anchor refuses the request quietly, before any window is made. An empty anchor
    // means the contents and skips the check.
    if (!anchor.isEmpty() && !htmlAnchors(html).contains(anchor))
        return false;
    // The window is created on the first successful request, and its contents URL is set only
    // then.
    if (!m_window) {
        m_window = std::make_unique<HelpWindow>();
        m_window->setContents(QUrl::fromLocalFile(m_path));
    }
    QUrl url = QUrl::fromLocalFile(m_path);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    m_window->showPage(url);
    return true;
}

void GuideHelp::closeWindow()
{
    if (m_window)
        m_window->close();
}

bool GuideHelp::showContents()
{
    return showAnchor(QString());
}

bool GuideHelp::jumpToTopic(const QString &topicId)
{
    // An empty topic ID is refused without reading the guide.
    return !topicId.isEmpty() && showAnchor(topicId);
}

bool GuideHelp::showContext(int helpContext)
{
    return helpContext != HelpContext::None && showAnchor(helpContextAnchor(helpContext));
}

bool GuideHelp::showContextPopup(int helpContext, const QPoint &globalPos)
{
    if (helpContext == HelpContext::None)
        return false;
    QString html;
    if (!readGuide(&html))
        return false;
    // A pop-up shows only the topic's own element, as rich text through QWhatsThis. An unreadable
    // guide is reported by readGuide.
    const QString topic = htmlTopic(html, helpContextAnchor(helpContext));
    if (topic.isEmpty())
        return false;
    QWhatsThis::showText(globalPos, topic);
    return true;
}

} // namespace lumetra
