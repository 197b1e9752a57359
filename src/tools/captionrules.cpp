#include "tools/captionrules.h"

#include "document/slidelookup.h"
#include "document/trim.h"

namespace lumetra::CaptionRules {

int findSlide(const TextList &slideFiles, const QString &itemText)
{
    // The viewer finds a slide's caption by the same rule.
    return slideIndexContaining(slideFiles, itemText);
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
