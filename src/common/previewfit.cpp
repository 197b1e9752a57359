// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/previewfit.h"

namespace lumetra {

PreviewPlacement previewFit(int w, int h)
{
    using G = PreviewGeometry;
    PreviewPlacement p{w, h, 0, 0};
    const int dw = w - G::BoxWidth;
    const int dh = h - G::BoxHeight;
    if ((dw > 0 || dh > 0) && w > 0 && h > 0) {
        // The factor is kept as a float; the products are taken wide and the
        // sizes rounded by adding 0.5 and truncating.
        const float s = dw < dh ? float(static_cast<long double>(G::BoxHeight) / h)
                                : float(static_cast<long double>(G::BoxWidth) / w);
        p.width = int(static_cast<long double>(w) * s + 0.5L);
        p.height = int(static_cast<long double>(h) * s + 0.5L);
    }
    p.left = (G::PanelWidth - p.width) / 2;
    p.top = (G::PanelHeight - p.height) / 2;
    return p;
}

} // namespace lumetra
