// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "document/textlist.h"

#include <QString>

namespace lumetra {

constexpr int MaxRecentFiles = 6;

// The list file: exeDir + "/rctf".
QString recentFilesPath(const QString &exeDir);

// Keeps the recent-files list (newest first, at most 6 paths) and its file.
// With reload, the list is first replaced by the lines of the list file, less
// those that no longer name an existing file. Without reload, the list is
// merged with the list file as it is now, so that the entries another copy
// of the program wrote since are kept: the file's entries first, in their
// order, then this list's entries that the file lacks. A path that names an
// existing file and is not in the list yet (letter case ignored) goes to the
// top; one already there keeps its place. The list is then cut to 6 and
// written whole, one path per line ended by CR LF. Every failure is silent:
// an unreadable list file ends a reload with the list as it was, and a merge
// with this list alone. The caller rebuilds its menu from the list afterwards.
void UpdateRecentFiles(TextList &recentFiles, const QString &exeDir, const QString &path,
                       bool reload);

} // namespace lumetra
