// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "document/textlist.h"

#include <QString>

namespace lumetra {

// The viewer's caption line for a listed image: "Caption: " and the caption of
// the slide found by slideIndexContaining, as stored, or "Caption: none" when
// the image is no slide or its caption is blank.
QString viewerCaptionLine(const TextList &slideFiles, const TextList &slideCaptions,
                          const QString &fileName);
// "File: beach.jpg".
QString viewerFileLine(const QString &fileName);
// "Zoom: 35%".
QString viewerZoomLine(int percent);
// "Lumetra - beach.jpg".
QString viewerWindowCaption(const QString &appTitle, const QString &fileName);
// The print preview's "Scale: 150%".
QString printScaleLine(int percent);

} // namespace lumetra
