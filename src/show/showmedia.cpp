// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/showmedia.h"

#include "document/paths.h"
#include "document/showdocument.h"
#include "document/trim.h"

#include <QUrl>

namespace lumetra {

SlideMedia slideMedia(const ShowDocument &doc, int index)
{
    SlideMedia m;
    // An index outside the slide list returns a default SlideMedia with all three strings empty.
    if (index < 0 || index >= doc.slideFiles.count())
        return m;
    const QString path = doc.slideFiles.at(index);
    // The caption list may be shorter than the slide list. A missing entry, or a caption that
    // trimLow leaves empty, falls back to the file's localName.
    const QString caption = index < doc.slideCaptions.count() ? trimLow(doc.slideCaptions.at(index))
                                                              : QString();
    m.title = caption.isEmpty() ? localName(path) : caption;
    m.artUrl = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    // The id comes from the position, not the file, so slide 3 gives ".../Slide3" even when
    // another position shows the same file.
    m.trackId = QStringLiteral("/org/lumetra/Show/Slide%1").arg(index);
    return m;
}

QString playbackStatus(bool shown, bool playing)
{
    // A show that is not shown reports Stopped whatever `playing` says.
    if (!shown)
        return QStringLiteral("Stopped");
    return playing ? QStringLiteral("Playing") : QStringLiteral("Paused");
}

} // namespace lumetra
