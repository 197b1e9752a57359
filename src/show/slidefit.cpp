// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/slidefit.h"

#include <algorithm>

namespace lumetra {

SlidePlacement fitSlide(int imageWidth, int imageHeight, int areaWidth, int areaHeight,
                        bool autoSize, int heightMargin)
{
    const int W = imageWidth;
    const int H = imageHeight;
    SlidePlacement p;
    p.width = W;
    p.height = H;

    // Overflows in pixels; positive means the image does not fit that way.
    // Formed in 64 bits so that no size can make them wrap.
    const long long dy = 0LL + H + heightMargin - areaHeight;
    const long long dx = 0LL + W - areaWidth + ShowWidthAllowance;

    if (autoSize && (dy > 0 || dx > 0) && W > 0 && H > 0) {
        // The quotient is formed in extended precision and kept as a float.
        const float f = dx < dy ? float(static_cast<long double>(H - dy) / H)
                                : float(static_cast<long double>(W - dx) / W);
        // A factor of 0 or below (an area smaller than the margins) shows nothing.
        const long double ff = std::max(f, 0.0f);
        p.width = std::max(0, int(W * ff - 0.5L));
        p.height = std::max(0, int(H * ff - 0.5L));
        p.scaled = true;
    }

    p.top = std::max(0, int((areaHeight - p.height) * 0.5L));
    p.left = std::max(0, int((areaWidth - p.width) * 0.5L));
    return p;
}

} // namespace lumetra
