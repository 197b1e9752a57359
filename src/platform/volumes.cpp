#include "platform/volumes.h"

#include <QDir>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>

namespace lumetra {

namespace {

bool isPseudo(const QStorageInfo &v)
{
    static const QSet<QByteArray> pseudo = {
        "proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "securityfs", "pstore",
        "debugfs", "tracefs", "configfs", "fusectl", "mqueue", "hugetlbfs", "bpf", "autofs",
        "binfmt_misc", "squashfs", "efivarfs", "nsfs", "rpc_pipefs", "ramfs",
    };
    if (pseudo.contains(v.fileSystemType()))
        return true;
    const QString root = v.rootPath();
    // Removable media are mounted under /run/media on many systems.
    if (root.startsWith(QLatin1String("/run/media/")))
        return false;
    for (const char *p : {"/proc", "/sys", "/dev", "/run", "/snap", "/boot"})
        if (root == QLatin1String(p) || root.startsWith(QLatin1String(p) + QLatin1Char('/')))
            return true;
    return false;
}

} // namespace

QList<Volume> mountedVolumes()
{
    QList<Volume> out;
    QSet<QString> seen;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady() || isPseudo(v))
            continue;
        if (seen.contains(v.rootPath()))
            continue;
        seen.insert(v.rootPath());
        out.append({v.rootPath(), v.name()});
    }
    std::sort(out.begin(), out.end(),
              [](const Volume &a, const Volume &b) { return a.root < b.root; });
    return out;
}

QString volumeRootOf(const QString &path)
{
    const QStorageInfo v(path);
    if (v.isValid() && !v.rootPath().isEmpty())
        return v.rootPath();
    return QDir::rootPath();
}

bool volumeReady(const QString &root)
{
    if (!QDir(root).exists())
        return false;
    const QStorageInfo v(root);
    return v.isValid() && v.isReady();
}

} // namespace lumetra
