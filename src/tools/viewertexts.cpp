// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/viewertexts.h"

#include "document/slidelookup.h"

namespace lumetra {

QString viewerCaptionLine(const TextList &slideFiles, const TextList &slideCaptions,
                          const QString &fileName)
{
    const QString caption = slideCaption(slideCaptions, slideIndexContaining(slideFiles, fileName));
    return QStringLiteral("Caption: ") + (caption.isEmpty() ? QStringLiteral("none") : caption);
}

QString viewerFileLine(const QString &fileName)
{
    return QStringLiteral("File: ") + fileName;
}

QString viewerZoomLine(int percent)
{
    return QStringLiteral("Zoom: %1%").arg(percent);
}

QString viewerWindowCaption(const QString &appTitle, const QString &fileName)
{
    return appTitle + QStringLiteral(" - ") + fileName;
}

QString printScaleLine(int percent)
{
    return QStringLiteral("Scale: %1%").arg(percent);
}

} // namespace lumetra
