// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/showcaption.h"

#include "document/trim.h"

#include <algorithm>
#include <cmath>

namespace lumetra {

double usualDesktopScale(const QSize &screen)
{
    // Desktops choose their scale by the screen's size in pixels for the
    // usual viewing distance: a short side of 1080 is drawn at 1, one twice
    // as long at 2; in between and beyond they offer quarter steps.
    const int shortSide = std::min(screen.width(), screen.height());
    if (shortSide <= 1080)
        return 1.0;
    return std::max(1.0, std::round(shortSide / 1080.0 * 4) / 4);
}

CaptionBarMetrics captionBarMetrics(double scale)
{
    if (!(scale >= 1) || !std::isfinite(scale))
        scale = 1;
    scale = std::min(scale, 16.0);
    const auto scaled = [scale](int pixels) { return std::max(pixels, int(std::lround(pixels * scale))); };
    CaptionBarMetrics m;
    m.height = scaled(CaptionBarHeight);
    m.textPixels = scaled(CaptionBarTextPixels);
    m.line = scaled(CaptionBarLine);
    m.padding = scaled(CaptionBarPadding);
    return m;
}

SlideCaption slideCaption(const TextList &captions, int index, bool captionsOn)
{
    SlideCaption c;
    if (index < 0 || index >= captions.count())
        return c;
    c.found = true;
    const QString &stored = captions.at(index);
    const QString trimmed = trimLow(stored);
    c.visible = captionsOn && !trimmed.isEmpty();
    c.text = c.visible ? trimmed : stored;
    return c;
}

} // namespace lumetra
