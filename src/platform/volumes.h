// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

namespace lumetra {

// A drive of the drive box: a mounted volume, shown by its root path and label.
struct Volume {
    QString root;
    QString label;
    bool operator==(const Volume &) const = default;
};

// One line of the mount table, as the system reports it.
struct MountEntry {
    QString root;
    QString label;
    QByteArray fileSystemType;
    QByteArray device;
    bool ready = true;
};

// The volumes a user keeps pictures on: real, ready file systems, each root
// once, sorted by root path. Kernel, memory and package-image mounts (proc,
// sysfs, cgroup, tmpfs, squashfs, snaps and the like) are left out. When
// nothing is left (a chroot or container whose mount table lists no volume),
// the root folder "/" is offered, so the drive box is never empty.
QList<Volume> storageVolumes(const QList<MountEntry> &mounts);

// The machine's volumes: storageVolumes() of its mount table.
QList<Volume> mountedVolumes();

// The root of the volume that holds the path ("/" when unknown).
QString volumeRootOf(const QString &path);

// The volume is still mounted and ready.
bool volumeReady(const QString &root);

} // namespace lumetra
