// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/viewerzoom.h"

#include <algorithm>

namespace lumetra {

int zoomSide(int side, int zoomPercent)
{
    const int z = std::clamp(zoomPercent, ViewerMinZoom, ViewerMaxZoom);
    // Kept apart so the factor is rounded to extended before it scales the side.
    const long double factor = z * 0.01L;
    return int(side * factor);
}

ViewerSize zoomImage(int width, int height, int zoomPercent)
{
    return {zoomSide(width, zoomPercent), zoomSide(height, zoomPercent)};
}

ViewerPos placeImage(int clientWidth, int clientHeight, ViewerSize shown)
{
    ViewerPos p;
    if (clientWidth > shown.width)
        p.left = (clientWidth - shown.width) / 2;
    const int roomHeight = clientHeight - ViewerToolSpace;
    if (roomHeight > shown.height)
        p.top = (roomHeight - shown.height) / 2;
    return p;
}

} // namespace lumetra
