// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QMenu>

class QMimeData;

namespace lumetra {

// The Recent Files menu (miRecent): one item per show, captioned with its full
// path, disabled while the list is empty. A pick arrives queued, because
// opening a show rebuilds this menu, the picked item included.
class RecentFilesMenu : public QMenu {
    Q_OBJECT
public:
    explicit RecentFilesMenu(const QString &title, QWidget *parent = nullptr);

    void setPaths(const QStringList &paths);

signals:
    void picked(const QString &path);
};

// The local files of a drag or drop, in order (the first is opened).
QStringList droppedFiles(const QMimeData *data);

} // namespace lumetra
