// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/showsettings.h"

#include <QRect>
#include <QSettings>
#include <algorithm>
#include <cmath>

namespace lumetra {

namespace {
// Every key sits in the "Show" group; load and save use the same constants, so renaming one loses
// the value a user saved under the old key.
const QString ShuffleKey = QStringLiteral("Show/Shuffle");
const QString EvenLoudnessKey = QStringLiteral("Show/EvenLoudness");
const QString TransitionKey = QStringLiteral("Show/Transition");
const QString CrossfadeKey = QStringLiteral("Show/CrossfadeSeconds");
const QString MotionKey = QStringLiteral("Show/Motion");
// The screen's name (all an older copy wrote), then what else tells it apart.
const QString ScreenKey = QStringLiteral("Show/Screen");
const QString ScreenManufacturerKey = QStringLiteral("Show/ScreenManufacturer");
const QString ScreenModelKey = QStringLiteral("Show/ScreenModel");
const QString ScreenSerialKey = QStringLiteral("Show/ScreenSerialNumber");
const QString ScreenGeometryKey = QStringLiteral("Show/ScreenGeometry");
const QString ScreenOrdinalKey = QStringLiteral("Show/ScreenOrdinal");
} // namespace

// A NaN or infinite value gives the default 0.7 s; any other value is held within 0.3–2.0 s, so a
// stored 5 becomes 2.0 and 0.1 becomes 0.3.
double clampCrossfade(double seconds)
{
    if (!std::isfinite(seconds))
        return ShowSettings::DefaultCrossfade;
    return std::clamp(seconds, ShowSettings::MinCrossfade, ShowSettings::MaxCrossfade);
}

int ShowSettings::transitionMilliseconds() const
{
    if (transition != Transition::Crossfade)
        return 0;
    // Clamped first, then rounded to whole milliseconds: 0.7 s gives 700, and a stray 0.1 in the
    // field still gives 300.
    return int(std::lround(clampCrossfade(crossfadeSeconds) * 1000));
}

ShowSettings ShowSettings::load(const QSettings &settings)
{
    ShowSettings s;
    s.shuffle = settings.value(ShuffleKey, false).toBool();
    s.evenLoudness = settings.value(EvenLoudnessKey, true).toBool();
    // Only the exact word "crossfade" turns the crossfade on; a missing key, "none" or any other
    // text reads as None.
    s.transition = settings.value(TransitionKey).toString() == QLatin1String("crossfade")
        ? Transition::Crossfade
        : Transition::None;
    bool ok = false;
    const double seconds = settings.value(CrossfadeKey, DefaultCrossfade).toDouble(&ok);
    s.crossfadeSeconds = ok ? clampCrossfade(seconds) : DefaultCrossfade;
    // A name this copy does not know (a later copy's, a hand edit's) is no motion.
    s.motion = motionFromName(settings.value(MotionKey).toString()).value_or(Motion::None);
    // A missing name leaves the screen empty, which means the screen the window is on; findScreen
    // then answers -1 without looking.
    s.screen.name = settings.value(ScreenKey).toString();
    s.screen.manufacturer = settings.value(ScreenManufacturerKey).toString();
    s.screen.model = settings.value(ScreenModelKey).toString();
    s.screen.serialNumber = settings.value(ScreenSerialKey).toString();
    // A missing or unreadable geometry reads as an empty QRect.
    s.screen.geometry = settings.value(ScreenGeometryKey).toRect();
    // A negative ordinal from a hand edit becomes 0.
    s.screen.ordinal = std::max(0, settings.value(ScreenOrdinalKey, 0).toInt());
    return s;
}

void ShowSettings::save(QSettings &settings) const
{
    settings.setValue(ShuffleKey, shuffle);
    settings.setValue(EvenLoudnessKey, evenLoudness);
    settings.setValue(TransitionKey, transition == Transition::Crossfade ? QStringLiteral("crossfade")
                                                                         : QStringLiteral("none"));
    // The value is clamped before it is written, so the file never holds a crossfade outside its
    // bounds.
    settings.setValue(CrossfadeKey, clampCrossfade(crossfadeSeconds));
    settings.setValue(MotionKey, motionName(motion));
    settings.setValue(ScreenKey, screen.name);
    settings.setValue(ScreenManufacturerKey, screen.manufacturer);
    settings.setValue(ScreenModelKey, screen.model);
    settings.setValue(ScreenSerialKey, screen.serialNumber);
    settings.setValue(ScreenGeometryKey, screen.geometry);
    settings.setValue(ScreenOrdinalKey, screen.ordinal);
    // Writes to storage at once instead of waiting for QSettings to flush on its own.
    settings.sync();
}

std::unique_ptr<QSettings> userSettings()
{
    // Organisation and application are both "Lumetra"; the native format and user scope pick the
    // per-user file the header names.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Lumetra"), QStringLiteral("Lumetra"));
}

} // namespace lumetra
