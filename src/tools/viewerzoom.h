// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace lumetra {

struct ViewerSize {
    int width = 0;
    int height = 0;
    bool operator==(const ViewerSize &) const = default;
};

struct ViewerPos {
    int left = 0;
    int top = 0;
    bool operator==(const ViewerPos &) const = default;
};

constexpr int ViewerMinZoom = 25;
constexpr int ViewerMaxZoom = 200;
// Height the placement keeps free for the viewer's tool panel.
constexpr int ViewerToolSpace = 40;

// The zoomed side: trunc(side * (zoom * 0.01)), in 80-bit extended precision.
// zoom * 0.01 is rounded to extended before the multiplication, and the
// extended 0.01 lies just below a hundredth, so some exact products lose a
// pixel: 30 % of 100 is 29 and of 640 is 191. The zoom is kept within 25..200.
int zoomSide(int side, int zoomPercent);
ViewerSize zoomImage(int width, int height, int zoomPercent);

// Where the zoomed image goes in the scroll box, from the client size of the
// whole viewer window: centred where it is smaller, else at 0.
ViewerPos placeImage(int clientWidth, int clientHeight, ViewerSize shown);

} // namespace lumetra
