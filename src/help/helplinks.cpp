// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/helplinks.h"

#include <QDir>

namespace lumetra {

namespace {

QString cleanLocalPath(const QUrl &url)
{
    // Both sides are compared after cleanPath, so "a/../guide.html" and "guide.html" in the same
    // folder count as the same file.
    return QDir::cleanPath(url.toLocalFile());
}

} // namespace

HelpLink helpLink(const QUrl &link, const QUrl &guide)
{
    HelpLink result;
    // An invalid link, or a guide that is not a local file, leaves Ignore with an empty url.
    if (!link.isValid() || !guide.isLocalFile())
        return result;
    // A relative link such as "#context-860" resolves to the guide's own file with that fragment.
    const QUrl url = guide.resolved(link);
    result.url = url;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (!url.host().isEmpty())
            result.action = HelpLink::Action::OpenOutside;
    } else if (scheme == QLatin1String("mailto")) {
        if (!url.path().isEmpty())
            result.action = HelpLink::Action::OpenOutside;
    } else if (url.isLocalFile() && url.host().isEmpty() && !url.hasQuery()
               && cleanLocalPath(url) == cleanLocalPath(guide)) {
        result.action = HelpLink::Action::Show;
    }
    return result;
}

} // namespace lumetra
