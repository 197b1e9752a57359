#pragma once
#include <QList>
#include <QString>

namespace lumetra {

// A drive of the drive box: a mounted volume, shown by its root path and label.
struct Volume {
    QString root;
    QString label;
    bool operator==(const Volume &) const = default;
};

// The mounted volumes that hold real, ready file systems, sorted by root path.
// Kernel and package-image mounts (proc, sysfs, squashfs and the like) are
// left out.
QList<Volume> mountedVolumes();

// The root of the volume that holds the path ("/" when unknown).
QString volumeRootOf(const QString &path);

// The volume is still mounted and ready.
bool volumeReady(const QString &root);

} // namespace lumetra
