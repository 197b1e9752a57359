// SPDX-License-Identifier: GPL-3.0-or-later
#include "showfile/spacecheck.h"

#include "platform/freespace.h"
#include "platform/prompter.h"
#include "platform/volumes.h"
#include "showfile/cjfrecords.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace lumetra {

namespace {

VolumeSpace systemSpace(const QString &folder)
{
    return {volumeRootOf(folder), freeSpace(folder)};
}

FreeSpaceSource &source()
{
    // Built on first use. While it holds an empty function, volumeSpace falls back to systemSpace,
    // which is also what installing an empty source restores.
    static FreeSpaceSource s;
    return s;
}

void warn(Prompter &prompter, const QString &text)
{
    prompter.message(Prompter::Kind::Warning, text, Prompter::Buttons::Ok);
}

} // namespace

void setFreeSpaceSource(FreeSpaceSource s)
{
    source() = std::move(s);
}

VolumeSpace volumeSpace(const QString &folder)
{
    return source() ? source()(folder) : systemSpace(folder);
}

qint64 saveSpaceNeed(const QStringList &paths)
{
    qint64 need = 0;
    for (const QString &p : paths) {
        const QFileInfo fi(p);
        if (fi.isFile())
            need += fi.size();
    }
    // A missing path still costs its directory entry: existing files of 1000 and 500 bytes plus
    // one missing path give 1500 + 3 × TCjfEntry::Size + TCjfHeader::Size.
    return need + qint64(TCjfEntry::Size) * paths.size() + TCjfHeader::Size;
}

bool CheckSaveSpace(Prompter &prompter, const QStringList &paths, const QString &target)
{
    const qint64 need = saveSpaceNeed(paths);
    const QString folder = QFileInfo(target).absolutePath();
    VolumeSpace v;
    QString drive = folder;
    // When the folder does not exist, v keeps bytesFree at -1, so the test below warns "Unable to
    // access drive" and names the folder itself.
    if (QFileInfo(folder).isDir()) {
        v = volumeSpace(folder);
        if (!v.root.isEmpty())
            drive = v.root;
    }
    // A source that cannot read the volume also reports -1, which ends here rather than in the
    // size comparison.
    if (v.bytesFree < 0) {
        warn(prompter, QCoreApplication::translate("SpaceCheck", "Unable to access drive: %1").arg(drive));
        return false;
    }
    if (v.bytesFree < need) {
        warn(prompter, QCoreApplication::translate("SpaceCheck", "Insufficient space on drive: %1").arg(drive));
        return false;
    }
    return true;
}

bool CheckWorkSpace(Prompter &prompter, const QString &source, const QString &parentFolder)
{
    const QFileInfo fi(source);
    if (!fi.isFile())
        return false;
    const VolumeSpace v = volumeSpace(parentFolder);
    // A bytesFree of -1 is below any file size, even 0, so an unreadable volume warns here as
    // insufficient space.
    if (v.bytesFree < fi.size()) {
        warn(prompter, QCoreApplication::translate("SpaceCheck", "Cannot open file due to insufficient working space on drive: %1")
                      .arg(parentFolder));
        return false;
    }
    return true;
}

} // namespace lumetra
