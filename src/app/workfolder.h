#pragma once
#include <QString>

namespace lumetra {

// The base of the working folders: the per-user cache folder (XDG_CACHE_HOME,
// normally ~/.cache), then "/Lumetra/~LumetraSlides". A number follows it.
QString workFolderBase();

// The working folder: base followed by the first number n >= 1 for which no
// entry of that name exists. The folder is claimed by creating it (an atomic
// step), so two programs starting together never share one; the parent is
// created when missing. When nothing can be created there (a read-only
// parent), the first free name is returned uncreated.
QString chooseWorkDir(const QString &base);

// Removes the (emptied) working folder. On failure returns the system's error
// number, else 0.
int removeWorkDir(const QString &folder);

} // namespace lumetra
