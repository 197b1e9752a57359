/*
 * Takes a file's stat identity (device, inode, size and modification time to the nanosecond) so
 * that two stamps compared with sameAs show whether the file was replaced or rewritten in between.
 */
#include "showfile/filestamp.h"

#include <QFile>

#include <sys/stat.h>

namespace lumetra {

FileStamp FileStamp::of(const QString &path)
{
    FileStamp s;
    s.path = path;
    struct stat st {};
    // A failed stat, as for a missing file, returns the stamp with only path set.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.modifiedSeconds = st.st_mtim.tv_sec;
    s.modifiedNanoseconds = st.st_mtim.tv_nsec;
    return s;
}

bool FileStamp::sameAs(const FileStamp &o) const
{
    // The path is not compared; a replacement gets a new inode even with equal size and time.
    return exists == o.exists && device == o.device && inode == o.inode && size == o.size
           && modifiedSeconds == o.modifiedSeconds && modifiedNanoseconds == o.modifiedNanoseconds;
}

} // namespace lumetra
