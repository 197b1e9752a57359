#include "show/filestamp.h"

#include <QFileInfo>

namespace lumetra {

FileStamp FileStamp::of(const QString &path)
{
    // Asked afresh each time: a cached answer could not see a file rewritten
    // since the last look.
    QFileInfo info(path);
    info.setCaching(false);
    FileStamp s;
    if (!info.isFile())
        return s;
    s.exists = true;
    s.size = info.size();
    s.modified = info.lastModified().toUTC();
    return s;
}

} // namespace lumetra
