#pragma once
#include <QListWidget>

namespace lumetra {

// The folder list (dlb1) in the classic style: the current folder's parents
// from the volume root down, the current folder, and its sub-folders indented
// one step further. A double-click or Enter on a row opens that folder.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget *parent = nullptr);

    QString directory() const { return m_dir; }
    // Moves to the folder: it becomes the process's current folder and the
    // list is rebuilt, then changed() is raised (only when the folder differs).
    // A folder that is gone or cannot be read raises IoError, and the list
    // keeps its folder.
    void setDirectory(const QString &path);
    // Rebuilds the rows of the current folder (sub-folders may have come or gone).
    void refresh();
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
    void fill();

    QString m_dir;
    QStringList m_rowPaths;
};

} // namespace lumetra
