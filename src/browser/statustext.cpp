// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/statustext.h"

#include <QCoreApplication>

namespace lumetra {

// Builds the three panel texts. With advance off, the duration is the fixed manual-advance text
// and no length is worked out.
StatusTexts statusTexts(int slides, int tracks, int delaySeconds, bool advance, bool loop)
{
    StatusTexts t;
    t.slides = QCoreApplication::translate("StatusText", "Slides: %1").arg(slides);
    t.tracks = QCoreApplication::translate("StatusText", "Tracks: %1").arg(tracks);
    if (!advance) {
        t.duration = QCoreApplication::translate("StatusText", "Duration: [manual advance]");
        return t;
    }
    // The product is taken in 64 bits, so a large slide count times a large delay cannot overflow
    // int. For example, 25 slides at 5 seconds gives 125, so m is 2 and s is 5.
    const qint64 total = qint64(slides) * delaySeconds;
    const qint64 m = total / 60;
    const qint64 s = total % 60;
    // Only exactly 1 takes the singular form; 0 takes the plural, as in "0 seconds".
    const QString minutes = (m == 1 ? QCoreApplication::translate("StatusText", "%1 minute")
                                    : QCoreApplication::translate("StatusText", "%1 minutes"))
                                .arg(m);
    const QString seconds = (s == 1 ? QCoreApplication::translate("StatusText", "%1 second")
                                    : QCoreApplication::translate("StatusText", "%1 seconds"))
                                .arg(s);
    QString length;
    // Traces: 45 gives "45 seconds" and 125 gives "2 minutes 5 seconds". 120 gives "2 minutes "
    // with a trailing space, which yields the double space before "[Loop]". A total of 0 gives "0
    // seconds".
    if (m == 0)
        length = seconds;
    else if (s > 0)
        length = QCoreApplication::translate("StatusText", "%1 %2", "minutes, then seconds").arg(minutes, seconds);
    else
        length = minutes + QLatin1Char(' ');
    t.duration = (loop ? QCoreApplication::translate("StatusText", "Duration: %1 [Loop]")
                       : QCoreApplication::translate("StatusText", "Duration: %1"))
                     .arg(length);
    return t;
}

} // namespace lumetra
