#include "tools/captionrules.h"

#include "document/trim.h"

namespace lumetra::CaptionRules {

int findSlide(const TextList &slideFiles, const QString &itemText)
{
    if (itemText.isEmpty())
        return -1;
    for (int i = 0; i < slideFiles.count(); ++i)
        if (slideFiles.at(i).contains(itemText, Qt::CaseSensitive))
            return i;
    return -1;
}

QString label(int editIndex)
{
    return QStringLiteral("Caption for Slide #%1").arg(editIndex + 1);
}

QString boxText(const QString &stored)
{
    return trimLow(stored).isEmpty() ? QString() : stored;
}

QString storedText(const QString &boxText)
{
    return trimLow(boxText);
}

} // namespace lumetra::CaptionRules
