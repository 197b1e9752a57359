// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QListWidget>
#include <optional>

namespace lumetra {

// The folder list (dlb1) in the classic style: the current folder's parents
// from the volume root down, the current folder, and its sub-folders indented
// one step further. A double-click or Enter on a row opens that folder.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget *parent = nullptr);

    QString directory() const { return m_dir; }
    // Moves to the folder: it becomes the process's current folder, then
    // changed() is raised (only when the folder differs). Its sub-folder rows
    // come with showSubFolders, from the one read of the folder the browser
    // makes for its images too.
    // A folder that is gone or cannot be read raises IoError, and the list
    // keeps its folder.
    void setDirectory(const QString &path);
    // The rows: the chain from the volume root to the folder, then these
    // sub-folders of it.
    void showSubFolders(const QStringList &names);
    // The folder a row stands for.
    QString rowPath(int row) const;
    // Opens a row's folder, as a double-click or Enter does.
    void openRow(int row);

    // Throws IoError unless the folder can be made current.
    static void checkFolder(const QString &path);

signals:
    // dlb1Change: the current folder changed.
    void changed();

private:
    void fill(const QStringList &subFolders);

    QString m_dir;
    std::optional<QStringList> m_subFolders;
    QStringList m_rowPaths;
};

} // namespace lumetra
