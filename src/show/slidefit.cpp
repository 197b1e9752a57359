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
        // The factor that brings each axis inside the area; the smaller one
        // fits both. Choosing the axis that overflows more in pixels instead
        // leaves a 4:3 photo a quarter too tall on a 16:9 screen. The
        // quotients are formed in extended precision, the factor kept as a
        // float.
        const long double byWidth = static_cast<long double>(W - dx) / W;
        const long double byHeight = static_cast<long double>(H - dy) / H;
        const float f = float(std::min(byWidth, byHeight));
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
