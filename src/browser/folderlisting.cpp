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

QStringList listJpegEntries(const QString &folder)
{
    QStringList names;
    // No name filter and no type filter: the iterator then needs no stat per
    // entry, and the extension test below is a plain string compare.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (name.size() > 4 && name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
            names.append(name);
    }
    sortNames(names);
    return names;
}

QStringList listSubFolders(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        names.append(it.fileName());
    }
    sortNames(names);
    return names;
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
