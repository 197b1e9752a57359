// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/slidelookup.h"

#include "document/trim.h"

namespace lumetra {

int slideIndexContaining(const TextList &slideFiles, const QString &fileName)
{
    // An empty name is refused first because every path contains the empty string, so slide 0
    // would otherwise always be found.
    if (fileName.isEmpty())
        return -1;
    for (int i = 0; i < slideFiles.count(); ++i)
        if (slideFiles.at(i).contains(fileName, Qt::CaseSensitive))
            return i;
    return -1;
}

QString trimCaption(const QString &text)
{
    return trimLow(text);
}

bool isCaption(const QString &caption)
{
    return !trimCaption(caption).isEmpty();
}

QString slideCaption(const TextList &slideCaptions, int index)
{
    // An index outside the captions, such as 5 when only entries 0 to 4 are stored, gives empty
    // text rather than reaching at() out of range.
    if (index < 0 || index >= slideCaptions.count())
        return QString();
    const QString &c = slideCaptions.at(index);
    return isCaption(c) ? c : QString();
}

} // namespace lumetra
