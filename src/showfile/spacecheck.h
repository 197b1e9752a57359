// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The free-space checks that run before a show is saved or opened. Their
// warnings go through the given prompter as warning boxes with an OK button.
#include "platform/prompter.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace lumetra {

// The volume that holds a folder: its root path (the "drive part" of the
// messages) and the bytes free on it, -1 when that cannot be had.
struct VolumeSpace {
    QString root;
    qint64 bytesFree = -1;
};

// Where the checks learn free space. The default asks the system (statvfs,
// see platform/freespace.h) for the bytes and the mount table for the root; tests
// install their own to check the arithmetic without filling a disk.
using FreeSpaceSource = std::function<VolumeSpace(const QString &folder)>;
void setFreeSpaceSource(FreeSpaceSource source); // an empty one restores the default
VolumeSpace volumeSpace(const QString &folder);

// The bytes a save of these files needs: every listed file that exists, once,
// plus the directory and the header. The target's present size is not taken
// off: the new file is written beside it and replaces it only when complete.
qint64 saveSpaceNeed(const QStringList &paths);

// Before a save: true when the target's volume has room for the show. Warns
// "Unable to access drive: " or "Insufficient space on drive: " + the drive
// part (the volume's root path; the target's folder itself when it does not
// exist).
bool CheckSaveSpace(Prompter &prompter, const QStringList &paths, const QString &target);

// Before an open: true when the volume of the working folder's parent has room
// for the whole .cjf. A missing source gives false without a message.
bool CheckWorkSpace(Prompter &prompter, const QString &source, const QString &parentFolder);

} // namespace lumetra
