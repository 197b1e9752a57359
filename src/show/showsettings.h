// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "show/showscreen.h"
#include "show/slidemotion.h"

#include <QString>
#include <memory>

class QSettings;

namespace lumetra {

// How one slide gives way to the next.
enum class Transition { None, Crossfade };

// The user's own settings for presenting a show. They are kept with the
// program's other settings, not in the show file: a show looks the same in
// any copy, and each user presents it the way they like.
struct ShowSettings {
    static constexpr double MinCrossfade = 0.3; // seconds
    static constexpr double MaxCrossfade = 2.0;
    static constexpr double DefaultCrossfade = 0.7;

    bool shuffle = false;
    // Each music track plays at a common loudness (show/loudnesslevels.h).
    bool evenLoudness = true;
    Transition transition = Transition::None;
    double crossfadeSeconds = DefaultCrossfade;
    // The slow pan and zoom across each slide, in the show and in the video.
    Motion motion = Motion::None;
    // The screen the show goes full screen on, or empty for the screen the
    // window is on.
    ScreenIdentity screen;

    // The crossfade's length in milliseconds, within its bounds; 0 for None.
    int transitionMilliseconds() const;

    static ShowSettings load(const QSettings &settings);
    void save(QSettings &settings) const;
    bool operator==(const ShowSettings &) const = default;
};

double clampCrossfade(double seconds);

// The program's settings file for the user (beside other desktop programs'
// settings: $XDG_CONFIG_HOME/Lumetra/Lumetra.conf).
std::unique_ptr<QSettings> userSettings();

// A pointer that has not moved for this long hides again in a full-screen
// show, and the status bar with it.
constexpr int FullScreenPointerHideMs = 2000;

} // namespace lumetra
