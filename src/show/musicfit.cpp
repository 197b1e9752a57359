// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/musicfit.h"

#include <QCoreApplication>

#include <cmath>

namespace lumetra {

namespace {

// A delay outside this range is not offered; the ends are what a fit falls back to.
constexpr int MinDelay = 5;   // the delay track bar's range
constexpr int MaxDelay = 45;
// The floor of slideSecondsToEndWithMusic's result.
constexpr double MinSlideSeconds = 1;

bool hasLength(double seconds)
{
    return std::isfinite(seconds) && seconds > 0;
}

} // namespace

QString musicLengthText(double seconds)
{
    const qint64 s = std::isfinite(seconds) && seconds > 0 ? std::llround(seconds) : 0;
    // E.g. 3729 seconds gives h 1, m 2, r 9, shown as "1:02:09"; under an hour the minutes are not
    // padded.
    const qint64 h = s / 3600, m = (s / 60) % 60, r = s % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(r, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m).arg(r, 2, 10, QLatin1Char('0'));
}

MusicFit fitDelayToMusic(double musicSeconds, int slides)
{
    MusicFit fit;
    if (slides <= 0) {
        fit.text = QCoreApplication::translate("MusicFit", "The show has no slides to fit to the music.");
        return fit;
    }
    if (!hasLength(musicSeconds)) {
        fit.text = QCoreApplication::translate("MusicFit", "The show has no music to fit the slides to.");
        return fit;
    }
    // Rounded as a double first: a length of days divided by one slide must
    // not overflow an int.
    const double nearest = std::floor(musicSeconds / slides + 0.5);
    // E.g. 130 seconds over 40 slides is 3.25, nearest 3, too short: the delay becomes 5 and the
    // show 200 seconds, "3:20".
    if (nearest >= MinDelay && nearest <= MaxDelay) {
        fit.fits = true;
        fit.delaySeconds = int(nearest);
        return fit;
    }
    const bool tooShort = nearest < MinDelay;
    fit.delaySeconds = tooShort ? MinDelay : MaxDelay;
    const QString music = musicLengthText(musicSeconds);
    // The show's length at the range end chosen, for comparison with the music.
    const QString show = musicLengthText(double(slides) * fit.delaySeconds);
    const char *text;
    if (tooShort) {
        text = slides == 1 ? QT_TRANSLATE_NOOP("MusicFit", "The music lasts %1; %2 slide needs at least %3 at %4 seconds each.")
                           : QT_TRANSLATE_NOOP("MusicFit", "The music lasts %1; %2 slides need at least %3 at %4 seconds each.");
    } else {
        text = slides == 1 ? QT_TRANSLATE_NOOP("MusicFit", "The music lasts %1; %2 slide lasts at most %3 at %4 seconds each.")
                           : QT_TRANSLATE_NOOP("MusicFit", "The music lasts %1; %2 slides last at most %3 at %4 seconds each.");
    }
    fit.text = QCoreApplication::translate("MusicFit", text)
                   .arg(music, QString::number(slides), show, QString::number(fit.delaySeconds));
    return fit;
}

std::optional<double> slideSecondsToEndWithMusic(double musicSeconds, int slides)
{
    if (slides <= 0 || !hasLength(musicSeconds))
        return std::nullopt;
    // E.g. 3 seconds of music over 10 slides gives 0.3, raised to 1, so the video lasts 10
    // seconds.
    return std::max(MinSlideSeconds, musicSeconds / slides);
}

} // namespace lumetra
