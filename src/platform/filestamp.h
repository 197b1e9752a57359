// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

#include <cstdint>

namespace lumetra {

// What says a file is unchanged without reading it: the same file (device
// and inode) with the same size and modification time. A program that saves
// by writing a new file and renaming it over the old one changes the inode; one
// that writes in place changes the time.
struct FileStamp {
    bool exists = false; // a regular file was there (links followed)
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = -1;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    // The stamp of the file at path now, asked afresh.
    static FileStamp of(const QString &path);
    bool operator==(const FileStamp &o) const = default;
};

} // namespace lumetra
