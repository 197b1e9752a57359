#pragma once
#include <QDateTime>
#include <QString>

namespace lumetra {

// What says a file is unchanged: it exists with the same size and
// modification time.
struct FileStamp {
    bool exists = false;
    qint64 size = -1;
    QDateTime modified;

    static FileStamp of(const QString &path);
    bool operator==(const FileStamp &o) const
    {
        return exists == o.exists && size == o.size && modified == o.modified;
    }
};

} // namespace lumetra
