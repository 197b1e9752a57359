// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

namespace lumetra {

// Whether the browser can move to a folder.
enum class FolderState {
    Ok,
    Missing,    // gone (a volume taken away, a folder deleted)
    Unreadable, // there, but its entries cannot be listed
};
FolderState folderState(const QString &folder);

// One read of a folder: the names of its images and of its sub-folders.
struct FolderContents {
    QStringList images;
    QStringList subFolders;
};
// The browser reads a folder once for both lists. images: the entries whose
// names match *.jpg, ignoring case, of every kind (files, folders, links and
// hidden entries alike). subFolders: the sub-folders for the folder list,
// hidden ones (a leading dot) left out. Both sorted by name without regard to
// case. A folder that cannot be read lists nothing.
FolderContents readFolder(const QString &folder);

// Sorts names case-insensitively under the user's locale; names that differ
// only in case keep a fixed order.
void sortNames(QStringList &names);

} // namespace lumetra
