#pragma once
#include <QString>

namespace lumetra {

// Empties the working folder: every file but the .cjf files goes (a name that,
// upper-cased, contains ".CJF" anywhere is kept); read-only files go too, and
// sub-folders stay. A missing folder is created (one level). Every failure is
// ignored.
void ClearWorkDir(const QString &folder);

} // namespace lumetra
