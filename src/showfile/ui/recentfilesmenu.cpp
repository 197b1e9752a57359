// SPDX-License-Identifier: GPL-3.0-or-later
#include "showfile/ui/recentfilesmenu.h"

#include <QMimeData>
#include <QUrl>

namespace lumetra {

RecentFilesMenu::RecentFilesMenu(const QString &title, QWidget *parent)
    : QMenu(title, parent)
{
    setObjectName(QStringLiteral("miRecent"));
}

void RecentFilesMenu::setPaths(const QStringList &paths)
{
    // clear() drops the previous items, so each call leaves exactly one item per path.
    clear();
    for (const QString &path : paths) {
        // The caption is the full path; '&' would otherwise mark a shortcut.
        QString caption = path;
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *item = addAction(caption);
        // The path is captured by value rather than read back from the caption, so the doubled
        // "&&" never reaches picked().
        connect(
            item, &QAction::triggered, this, [this, path] { emit picked(path); },
            Qt::QueuedConnection);
    }
    menuAction()->setEnabled(!paths.isEmpty());
}

QStringList droppedFiles(const QMimeData *data)
{
    QStringList paths;
    // URLs that are not local files, such as web links, are skipped, so the result may be shorter
    // than data->urls() or empty.
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

} // namespace lumetra
