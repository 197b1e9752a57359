// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/volumes.h"

#include <QDir>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>

namespace lumetra {

namespace {

bool underAny(const QString &root, std::initializer_list<const char *> prefixes)
{
    for (const char *p : prefixes)
        if (root == QLatin1String(p) || root.startsWith(QLatin1String(p) + QLatin1Char('/')))
            return true;
    return false;
}

// Mounts that hold no user files: kernel interfaces, memory-backed scratch
// space, read-only package images and container layers.
bool holdsNoPictures(const MountEntry &m)
{
    static const QSet<QByteArray> kernel = {
        "proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "securityfs", "pstore",
        "debugfs", "tracefs", "configfs", "fusectl", "mqueue", "hugetlbfs", "bpf", "autofs",
        "binfmt_misc", "efivarfs", "nsfs", "rpc_pipefs", "ramfs", "tmpfs", "squashfs",
        "overlay", "fuse.snapfuse", "fuse.lxcfs", "fuse.portal", "nfsd", "selinuxfs",
        "none", "",
    };
    if (kernel.contains(m.fileSystemType))
        return true;
    // Removable media are mounted under /run/media on many systems.
    if (m.root.startsWith(QLatin1String("/run/media/")))
        return false;
    return underAny(m.root, {"/proc", "/sys", "/dev", "/run", "/snap", "/boot", "/var/lib/snapd",
                             "/var/lib/docker", "/var/snap"});
}

} // namespace

QList<Volume> storageVolumes(const QList<MountEntry> &mounts)
{
    QList<Volume> out;
    QSet<QString> seen;
    for (const MountEntry &m : mounts) {
        if (m.root.isEmpty() || !m.ready || holdsNoPictures(m) || seen.contains(m.root))
            continue;
        seen.insert(m.root);
        out.append({m.root, m.label});
    }
    if (out.isEmpty())
        out.append({QDir::rootPath(), QString()});
    std::sort(out.begin(), out.end(),
              [](const Volume &a, const Volume &b) { return a.root < b.root; });
    return out;
}

QList<Volume> mountedVolumes()
{
    QList<MountEntry> mounts;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid())
            continue;
        mounts.append({v.rootPath(), v.name(), v.fileSystemType(), v.device(), v.isReady()});
    }
    return storageVolumes(mounts);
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
    // A chroot's mount table may not list the volume; a folder that exists
    // and can be listed is ready enough to browse.
    const QStorageInfo v(root);
    if (v.isValid())
        return v.isReady();
    return QDir(root).isReadable();
}

} // namespace lumetra
