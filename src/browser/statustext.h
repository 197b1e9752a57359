// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace lumetra {

// The three panels of the main window's status bar.
struct StatusTexts {
    QString slides;   // "Slides: 12"
    QString tracks;   // "Tracks: 3"
    QString duration; // "Duration: 2 minutes  [Loop]"
    bool operator==(const StatusTexts &) const = default;
};

// UpdateStatusBar's texts for n slides, t tracks and a delay of d seconds. The
// duration is one pass through the slides at the delay.
StatusTexts statusTexts(int slides, int tracks, int delaySeconds, bool advance, bool loop);

} // namespace lumetra
