// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/freespace.h"
#include "platform/volumes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;

using Mounts = QList<MountEntry>;
using Roots = QStringList;
// Registering the list type lets QFETCH carry a whole mount table per data row.
Q_DECLARE_METATYPE(Mounts)

namespace {

// Reduces the volumes to their roots in the order returned, so each row compares both which
// volumes are kept and their order.
Roots roots(const QList<Volume> &volumes)
{
    Roots r;
    for (const Volume &v : volumes)
        r.append(v.root);
    return r;
}

MountEntry mount(const char *root, const char *type, bool ready = true)
{
    // Only root, type and readiness vary between rows. The second field stays empty, the device is
    // always "/dev/x", and readiness defaults to true.
    return {QString::fromLatin1(root), QString(), QByteArray(type), QByteArray("/dev/x"), ready};
}

} // namespace

class TestVolumes : public QObject {
    Q_OBJECT
private slots:
    void filter_data();
    void filter();
    void listsReadyRealVolumes();
    void rootOfAPath();
    void freeSpaceOfMissingFolder();
};

void TestVolumes::filter_data()
{
    QTest::addColumn<Mounts>("mounts");
    QTest::addColumn<Roots>("listed");
    // Of nine mounts only the ext4 "/" and btrfs "/home" survive. Kernel, tmpfs and cgroup types
    // drop out, and so does the vfat "/boot/efi".
    QTest::newRow("desktop") << Mounts{mount("/", "ext4"), mount("/proc", "proc"),
                                       mount("/sys", "sysfs"), mount("/dev", "devtmpfs"),
                                       mount("/dev/shm", "tmpfs"), mount("/run", "tmpfs"),
                                       mount("/sys/fs/cgroup", "cgroup2"), mount("/home", "btrfs"),
                                       mount("/boot/efi", "vfat")}
                             << Roots{"/", "/home"};
    // The expected roots are in path order, not table order, so "/run/media/ann/CAMERA" comes
    // last. The tmpfs under "/run/user" is dropped.
    QTest::newRow("removable media and network shares")
        << Mounts{mount("/", "ext4"), mount("/run/media/ann/CAMERA", "vfat"),
                  mount("/media/usb", "exfat"), mount("/mnt/nas", "nfs4"),
                  mount("/run/user/1000", "tmpfs")}
        << Roots{"/", "/media/usb", "/mnt/nas", "/run/media/ann/CAMERA"};
    // The overlay root, the squashfs snap and the ext4 mount under docker's folder are all
    // dropped. "/" is absent here because its entry is overlay, while an empty table would still
    // offer it.
    QTest::newRow("snaps and containers")
        << Mounts{mount("/", "overlay"), mount("/snap/core/123", "squashfs"),
                  mount("/var/lib/docker/overlay2/x", "ext4"), mount("/data", "xfs"),
                  mount("/tmp", "tmpfs")}
        << Roots{"/data"};
    // The not-ready CD is left out, and the second "/home" does not add a duplicate.
    QTest::newRow("not ready, and the same root twice")
        << Mounts{mount("/", "ext4"), mount("/mnt/cd", "iso9660", false), mount("/home", "ext4"),
                  mount("/home", "ext4")}
        << Roots{"/", "/home"};
    // A chroot's mount table lists no volume: the root is still offered.
    QTest::newRow("empty mount table") << Mounts{} << Roots{"/"};
    // When filtering leaves nothing, "/" is still offered, as with an empty table.
    QTest::newRow("only kernel mounts") << Mounts{mount("/proc", "proc"), mount("/sys", "sysfs")}
                                        << Roots{"/"};
}

void TestVolumes::filter()
{
    QFETCH(Mounts, mounts);
    QFETCH(Roots, listed);
    QCOMPARE(roots(storageVolumes(mounts)), listed);
}

void TestVolumes::listsReadyRealVolumes()
{
    const QList<Volume> volumes = mountedVolumes();
    // This runs against the host's real mount table, so it only asserts properties every listed
    // volume must have: ready, not under /proc or /sys, and listed once.
    QVERIFY(!volumes.isEmpty());
    QSet<QString> seen;
    for (const Volume &v : volumes) {
        QVERIFY2(volumeReady(v.root), qPrintable(v.root));
        QVERIFY2(!v.root.startsWith("/proc") && !v.root.startsWith("/sys"), qPrintable(v.root));
        QVERIFY2(!seen.contains(v.root), qPrintable(v.root));
        seen.insert(v.root);
    }
    QTemporaryDir tmp;
    // The root found for a temporary folder must be a prefix of that folder's path.
    const QString root = volumeRootOf(tmp.path());
    QVERIFY(tmp.path().startsWith(root));
}

void TestVolumes::rootOfAPath()
{
    QCOMPARE(volumeRootOf(QDir::rootPath()), QDir::rootPath());
    // A root that does not exist is reported as not ready.
    QVERIFY(!volumeReady("/nonexistent-volume-xyz"));
    // A path that does not exist falls back to the root.
    QCOMPARE(volumeRootOf("/nonexistent-volume-xyz/a/b"), QDir::rootPath());
}

// A save target's folder may not exist yet: the space is its nearest
// existing parent's, never "unknown".
void TestVolumes::freeSpaceOfMissingFolder()
{
    QTemporaryDir tmp;
    QVERIFY(freeSpace(tmp.path()) > 0);
    // The nested folders are never created; the figure must still be positive.
    QVERIFY(freeSpace(tmp.filePath("not/made/yet/show.cjf")) > 0);
    // A missing relative path must also give a positive figure rather than failing.
    QVERIFY(freeSpace("relative/missing") > 0);
}

QTEST_GUILESS_MAIN(TestVolumes)
#include "tst_volumes.moc"
