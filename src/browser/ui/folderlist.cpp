// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/ui/folderlist.h"

#include "browser/folderlisting.h"
#include "common/ui/icons.h"
#include "platform/exceptionguard.h"
#include "platform/ioerror.h"
#include "platform/volumes.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QStyledItemDelegate>

namespace lumetra {

namespace {

// The item data role that holds a row's depth in the folder chain.
constexpr int IndentRole = Qt::UserRole + 1;
// Pixels per depth step: a row at depth 2 is drawn 24 px to the right.
constexpr int IndentStep = 12;

// Draws each row shifted right by its depth, as the classic list does.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        // Trimming the rect from the left moves icon and text right together.
        o.rect.adjust(index.data(IndentRole).toInt() * IndentStep, 0, 0, 0);
        QStyledItemDelegate::paint(p, o, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // The width hint grows by the same indent, so it matches what paint draws.
        s.rwidth() += index.data(IndentRole).toInt() * IndentStep;
        return s;
    }
};

} // namespace

FolderList::FolderList(QWidget *parent)
    : QListWidget(parent)
{
    setItemDelegate(new IndentDelegate(this));
    setUniformItemSizes(true);
    setIconSize(QSize(16, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A double-click or Enter on a row arrives here. openRow runs inside guarded because
    // setDirectory can throw IoError.
    connect(this, &QListWidget::activated, this,
            [this](const QModelIndex &index) { guarded([&] { openRow(index.row()); }); });
}

void FolderList::checkFolder(const QString &path)
{
    switch (folderState(path)) {
    case FolderState::Ok:
        return;
    case FolderState::Missing:
        throw IoError(3, tr("The folder %1 cannot be found.")
                             .arg(QDir::toNativeSeparators(path)));
    case FolderState::Unreadable:
        throw IoError(5, tr("Access to the folder %1 is denied.")
                             .arg(QDir::toNativeSeparators(path)));
    }
}

void FolderList::setDirectory(const QString &path)
{
    // The path is made absolute and cleaned, so forms like "a/../b" or a trailing separator
    // compare equal to m_dir. checkFolder throws before any state changes, so a bad folder leaves
    // the folder, the process's current folder and the rows as they were.
    const QString dir = QDir::cleanPath(QDir(path).absolutePath());
    checkFolder(dir);
    const bool same = dir == m_dir;
    m_dir = dir;
    // The folder is made current even when it is the same folder.
    QDir::setCurrent(dir);
    if (!same) {
        // The rows wait for the folder's one read (showSubFolders).
        m_subFolders.reset();
        fill({});
        emit changed();
    }
}

void FolderList::showSubFolders(const QStringList &names)
{
    // Rebuilt only when they differ: a rebuild scrolls back to the current row.
    if (m_subFolders == names)
        return;
    m_subFolders = names;
    fill(names);
}

QString FolderList::rowPath(int row) const
{
    // An out-of-range row gives an empty path, which openRow ignores.
    return row >= 0 && row < m_rowPaths.size() ? m_rowPaths.at(row) : QString();
}

void FolderList::openRow(int row)
{
    const QString path = rowPath(row);
    if (path.isEmpty())
        return;
    setDirectory(path);
}

void FolderList::fill(const QStringList &subFolders)
{
    clear();
    m_rowPaths.clear();
    if (m_dir.isEmpty())
        return;

    // The chain from the volume root down to the current folder.
    QString root = volumeRootOf(m_dir);
    // When the volume root is not a prefix of the folder, the chain runs up to the filesystem root
    // instead.
    if (!m_dir.startsWith(root))
        root = QDir::rootPath();
    QStringList chain;
    // Walks upward with QFileInfo::path, prepending each folder so the chain reads from the root
    // down. It stops at the volume root, the filesystem root, or where the parent equals the
    // folder itself. For example, "/srv/img/trips" under root "/" gives "/", "/srv", "/srv/img",
    // "/srv/img/trips".
    for (QString p = m_dir;; p = QFileInfo(p).path()) {
        chain.prepend(p);
        if (p == root || p == QDir::rootPath() || QFileInfo(p).path() == p)
            break;
    }

    const QIcon open = Icons::folderOpen();
    const QIcon closed = Icons::folderClosed();
    int depth = 0;
    for (const QString &p : std::as_const(chain)) {
        // The first row shows the whole root path; every deeper row shows only its last name.
        const QString text = depth == 0 ? QDir::toNativeSeparators(p) : QFileInfo(p).fileName();
        auto *item = new QListWidgetItem(open, text);
        item->setData(IndentRole, depth);
        item->setToolTip(QDir::toNativeSeparators(p));
        addItem(item);
        m_rowPaths.append(p);
        ++depth;
    }
    // The current folder is the last chain row; its sub-folders follow one depth step deeper.
    const int current = int(m_rowPaths.size()) - 1;
    for (const QString &name : subFolders) {
        auto *item = new QListWidgetItem(closed, name);
        item->setData(IndentRole, depth);
        addItem(item);
        m_rowPaths.append(QDir(m_dir).filePath(name));
    }
    // The current row is set and scrolled into view after every rebuild, which is why
    // showSubFolders avoids needless rebuilds.
    setCurrentRow(current);
    scrollToItem(item(current));
}

} // namespace lumetra
