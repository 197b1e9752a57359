// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/folderlisting.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <numeric>
#include <vector>

namespace lumetra {

FolderState folderState(const QString &folder)
{
    const QFileInfo fi(folder);
    if (!fi.exists() || !fi.isDir())
        return FolderState::Missing;
    if (!fi.isReadable() || !fi.isExecutable())
        return FolderState::Unreadable;
    return FolderState::Ok;
}

FolderContents readFolder(const QString &folder)
{
    FolderContents c;
    // No name filter and no type filter: the iterator then needs no stat per
    // entry (the entry type comes with the name), and the extension test is
    // a plain string compare.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QFileInfo fi = it.nextFileInfo();
        const QString name = fi.fileName();
        if (name.size() > 4 && name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
            c.images.append(name);
        if (!name.startsWith(QLatin1Char('.')) && fi.isDir())
            c.subFolders.append(name);
    }
    sortNames(c.images);
    sortNames(c.subFolders);
    return c;
}

void sortNames(QStringList &names)
{
    if (names.size() < 2)
        return;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // One sort key per name, then plain compares of keys: far cheaper than
    // asking the collator at every comparison of a large folder.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(names.size());
    for (const QString &n : std::as_const(names))
        keys.push_back(collator.sortKey(n.toCaseFolded())); // the C locale's collator heeds case
    std::vector<int> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = keys[a].compare(keys[b]);
        if (c != 0)
            return c < 0;
        return names.at(a) < names.at(b);
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (int i : order)
        sorted.append(names.at(i));
    names.swap(sorted);
}

} // namespace lumetra
