// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filestamp.h"

#include <QFile>

#include <sys/stat.h>

namespace lumetra {

// stat follows links; when it fails or the path is not a regular file, the default stamp (exists
// false, size -1) is returned, so two missing files compare equal.
FileStamp FileStamp::of(const QString &path)
{
    FileStamp s;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.modifiedSeconds = st.st_mtim.tv_sec;
    s.modifiedNanoseconds = st.st_mtim.tv_nsec;
    return s;
}

} // namespace lumetra
