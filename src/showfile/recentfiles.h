#pragma once
#include "document/textlist.h"

#include <QString>

namespace lumetra {

constexpr int MaxRecentFiles = 6;

// The list file: exeDir + "/rctf".
QString recentFilesPath(const QString &exeDir);

// Keeps the recent-files list (newest first, at most 6 paths) and its file.
// With reload, the list is first replaced by the lines of the list file, less
// those that no longer name an existing file. A path that names an existing
// file and is not in the list yet (letter case ignored) goes to the top; one
// already there keeps its place. The list is then cut to 6 and written whole,
// one path per line ended by CR LF. Every failure is silent: an unreadable
// list file ends the update with the list as it was. The caller rebuilds its
// menu from the list afterwards.
void UpdateRecentFiles(TextList &recentFiles, const QString &exeDir, const QString &path,
                       bool reload);

} // namespace lumetra
