#pragma once
#include <QString>

#include <cstdint>

namespace lumetra {

// What identifies the contents of a file on disk without reading it: the
// file (device and inode) with its size and modification time. A save that
// replaces a file, here or in another program, changes it.
struct FileStamp {
    QString path;      // as asked for; links are followed
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    // The stamp of the file at path now; exists is false when there is none.
    static FileStamp of(const QString &path);
    // The same file, unchanged (the path is not compared).
    bool sameAs(const FileStamp &other) const;
};

} // namespace lumetra
