// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/viewertexts.h"

#include "document/slidelookup.h"

#include <QCoreApplication>

namespace lumetra {

QString viewerCaptionLine(const TextList &slideFiles, const TextList &slideCaptions,
                          const QString &fileName)
{
    // When the file is no slide or its caption is empty, the caption comes out empty and the
    // "none" text is chosen.
    const QString caption = slideCaption(slideCaptions, slideIndexContaining(slideFiles, fileName));
    // The translation is looked up before arg() fills in the caption, so a translation can place
    // the caption anywhere in its text.
    return caption.isEmpty() ? QCoreApplication::translate("Viewer", "Caption: none") : QCoreApplication::translate("Viewer", "Caption: %1").arg(caption);
}

QString viewerFileLine(const QString &fileName)
{
    return QCoreApplication::translate("Viewer", "File: %1").arg(fileName);
}

QString viewerZoomLine(int percent)
{
    // arg() replaces only %1, so the trailing % stays as a literal percent sign: 35 gives "Zoom:
    // 35%".
    return QCoreApplication::translate("Viewer", "Zoom: %1%").arg(percent);
}

QString viewerWindowCaption(const QString &appTitle, const QString &fileName)
{
    // The application title comes first, then the file name.
    return QCoreApplication::translate("Viewer", "%1 - %2").arg(appTitle, fileName);
}

QString printScaleLine(int percent)
{
    return QCoreApplication::translate("Viewer", "Scale: %1%").arg(percent);
}

} // namespace lumetra
