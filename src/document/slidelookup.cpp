#include "document/slidelookup.h"

namespace lumetra {

int slideIndexContaining(const TextList &slideFiles, const QString &fileName)
{
    if (fileName.isEmpty())
        return -1;
    for (int i = 0; i < slideFiles.count(); ++i)
        if (slideFiles.at(i).contains(fileName, Qt::CaseSensitive))
            return i;
    return -1;
}

QString trimCaption(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

bool isCaption(const QString &caption)
{
    return !trimCaption(caption).isEmpty();
}

QString slideCaption(const TextList &slideCaptions, int index)
{
    if (index < 0 || index >= slideCaptions.count())
        return QString();
    const QString &c = slideCaptions.at(index);
    return isCaption(c) ? c : QString();
}

} // namespace lumetra
