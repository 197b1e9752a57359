/*
 * Fits a w by h slide into the arrange box, shrinking it by one factor when it overhangs, from the
 * side with the larger overhang, and centres the result in the panel.
 */
#include "tools/arrangefit.h"

namespace lumetra {

ArrangePreview fitArrangePreview(int w, int h)
{
    ArrangePreview p;
    p.width = w;
    p.height = h;
    const int dw = w - ArrangeBoxWidth;
    const int dh = h - ArrangeBoxHeight;
    if (dh > 0 || dw > 0) {
        // The chosen axis always overhangs, so its side is never 0.
        const float f = dw < dh ? float(static_cast<long double>(ArrangeBoxHeight) / h)
                                : float(static_cast<long double>(ArrangeBoxWidth) / w);
        p.width = int(w * static_cast<long double>(f) + 0.5L);
        p.height = int(h * static_cast<long double>(f) + 0.5L);
        p.scaled = true;
    }
    // A shrunk or smaller slide is centred, so left and top are half the unused panel space.
    p.left = (ArrangePanelWidth - p.width) / 2;
    p.top = (ArrangePanelHeight - p.height) / 2;
    return p;
}

} // namespace lumetra
