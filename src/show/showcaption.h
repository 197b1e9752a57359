// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "document/textlist.h"

#include <QSize>
#include <QString>

namespace lumetra {

// What the show window's caption bar gets for one slide.
struct SlideCaption {
    bool found = false;   // the caption list has an entry for the slide
    bool visible = false; // the bar shows
    QString text;         // the bar's text: trimmed when shown, as stored when hidden
    bool operator==(const SlideCaption &) const = default;
};

// The show's caption bar on a screen at a scale of 1: 23 pixels high, its
// bold text 13 pixels high, between a lowered outer and inner bevel of one
// pixel each, with 4 pixels between the bevels and the text.
constexpr int CaptionBarHeight = 23;
constexpr int CaptionBarTextPixels = 13;
constexpr int CaptionBarLine = 1;
constexpr int CaptionBarPadding = 4;

// The scale a desktop usually gives a screen of this size: 1 up to a short
// side of 1080 pixels, above that the short side over 1080 to the nearest
// quarter (1.25 at 2560 x 1440, 2 at 3840 x 2160, 4 at 7680 x 4320). An
// upright screen is scaled as the same screen lying down.
double usualDesktopScale(const QSize &screen);

// The caption bar as the show draws it at a scale, in the screen's pixels.
struct CaptionBarMetrics {
    int height = CaptionBarHeight;
    int textPixels = CaptionBarTextPixels;
    int line = CaptionBarLine; // each of the two bevels
    int padding = CaptionBarPadding;
    bool operator==(const CaptionBarMetrics &) const = default;
};
CaptionBarMetrics captionBarMetrics(double scale);

// The caption of slide `index`: with captions on and a caption that is not
// blank, the bar shows it trimmed; otherwise the bar hides and keeps the
// stored text untrimmed (so Show Caption later shows it as it stands). A
// list without an entry for the slide gives found = false.
SlideCaption slideCaption(const TextList &captions, int index, bool captionsOn);

} // namespace lumetra
