// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/helpcontext.h"

#include <QRegularExpression>

namespace lumetra {

QList<int> helpContexts()
{
    using namespace HelpContext;
    // Ascending order, matching the HelpContext constants; None (0) is not in the list.
    return {MainWindow, Browser, SelectAudio, ShowOptions, ShowWindow, ArrangeOk, FileMenus,
            PrintScale, PrintSetup, Caption, ArrangeStep, ArrangePosition, TrackLibrary,
            TrackPreview, TrackGrid, PageLayout};
}

QString helpContextAnchor(int helpContext)
{
    // For example, 860 gives "context-860". The guide must carry an element with that id or name
    // for showContext or a pop-up to find the topic.
    return QStringLiteral("context-%1").arg(helpContext);
}

int helpContextOf(const QList<int> &chain)
{
    // Zero entries are skipped and the first non-zero one wins: {0, 0, 250} gives 250. An empty or
    // all-zero chain gives None.
    for (int n : chain)
        if (n != 0)
            return n;
    return HelpContext::None;
}

QStringList htmlAnchors(const QString &html)
{
    // Matches a start tag with an id or name attribute whose value is quoted. The backreference \1
    // makes the closing quote the same kind as the opening one, and capture 2 is the value;
    // unquoted values are not matched. It is static, so it is compiled once.
    static const QRegularExpression re(
        QStringLiteral(R"(<[A-Za-z][^>]*?\s(?:id|name)\s*=\s*(["'])(.*?)\1)"));
    QStringList anchors;
    for (auto it = re.globalMatch(html); it.hasNext();)
        anchors << it.next().captured(2);
    return anchors;
}

QString htmlTopic(const QString &html, const QString &anchor)
{
    if (anchor.isEmpty())
        return QString();
    // The anchor is escaped so its characters match literally. Capture 1 is the tag name and
    // capture 2 the quote kind.
    const QRegularExpression start(
        QStringLiteral(R"(<([A-Za-z][A-Za-z0-9]*)\b[^>]*?\s(?:id|name)\s*=\s*(["'])%1\2[^>]*>)")
            .arg(QRegularExpression::escape(anchor)));
    const QRegularExpressionMatch m = start.match(html);
    if (!m.hasMatch())
        return QString();
    const QString tag = m.captured(1);
    // The matching end tag: elements of the same name may nest inside.
    const QRegularExpression tags(
        QStringLiteral(R"(<(/?)%1\b[^>]*?(/?)>)").arg(QRegularExpression::escape(tag)),
        QRegularExpression::CaseInsensitiveOption);
    int depth = 1;
    // Counts depth from just after the start tag. An end tag lowers it, and a start tag that is
    // not self-closing raises it. For <div id=x><div>a</div></div>, the inner open gives 2, the
    // inner close 1, and the outer close 0, which returns the whole outer element.
    for (auto it = tags.globalMatch(html, m.capturedEnd()); it.hasNext();) {
        const QRegularExpressionMatch t = it.next();
        if (!t.captured(1).isEmpty())
            --depth;
        else if (t.captured(2).isEmpty())
            ++depth;
        if (depth == 0)
            return html.mid(m.capturedStart(), t.capturedEnd() - m.capturedStart());
    }
    // No matching end tag: the rest of the page from the start tag.
    return html.mid(m.capturedStart());
}

} // namespace lumetra
