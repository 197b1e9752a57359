// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/statustext.h"

namespace lumetra {

StatusTexts statusTexts(int slides, int tracks, int delaySeconds, bool advance, bool loop)
{
    StatusTexts t;
    t.slides = QStringLiteral("Slides: %1").arg(slides);
    t.tracks = QStringLiteral("Tracks: %1").arg(tracks);
    if (!advance) {
        t.duration = QStringLiteral("Duration: [manual advance]");
        return t;
    }
    const qint64 total = qint64(slides) * delaySeconds;
    const qint64 m = total / 60;
    const qint64 s = total % 60;
    const QString minuteWord = m == 1 ? QStringLiteral(" minute ") : QStringLiteral(" minutes ");
    const QString secondWord = s == 1 ? QStringLiteral(" second") : QStringLiteral(" seconds");
    t.duration = QStringLiteral("Duration: ");
    if (m == 0)
        t.duration += QString::number(s) + secondWord;
    else if (s > 0)
        t.duration += QString::number(m) + minuteWord + QString::number(s) + secondWord;
    else
        t.duration += QString::number(m) + minuteWord;
    if (loop)
        t.duration += QStringLiteral(" [Loop]");
    return t;
}

} // namespace lumetra
