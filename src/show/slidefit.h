// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace lumetra {

// Where one slide goes in the show window's image area.
struct SlidePlacement {
    int width = 0;  // displayed size
    int height = 0;
    int left = 0;   // inside the image area; never negative
    int top = 0;
    bool scaled = false; // the image was shrunk to fit
    bool operator==(const SlidePlacement &) const = default;
};

// The margin ShowSlide sets before every slide.
constexpr int ShowHeightMargin = 6;
// Room the fit leaves beside the image for the area's vertical scroll bar.
constexpr int ShowWidthAllowance = 23;

// Fits a W x H image into an image area of areaWidth x areaHeight (border
// included). With autoSize on, an image that overflows either way is shrunk
// by the smaller of (areaWidth - 23) / W and (areaHeight - heightMargin) / H,
// so it fits both ways: a 4:3 photo on a 16:9 screen (or in a 16:9 video,
// which cannot scroll) is shown whole. The factor is a 32-bit float, the
// sizes have 0.5 subtracted before truncation, and images are never
// enlarged. The placement centres the image and clamps at 0.
//
// Degenerate input never divides by zero: an image with no pixels, or an
// area too small to leave any room, gives a size of at least 0.
SlidePlacement fitSlide(int imageWidth, int imageHeight, int areaWidth, int areaHeight,
                        bool autoSize, int heightMargin = ShowHeightMargin);

} // namespace lumetra
