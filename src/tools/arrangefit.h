#pragma once
// The arrange dialog previews a slide in a pane of the same size as the main
// window's preview pane, by the same rule: previewFit (browser/previewfit.h)
// computes both; this adds only whether the slide was shrunk.
#include "browser/previewfit.h"

namespace lumetra {

struct ArrangePreview : PreviewPlacement {
    bool scaled = false; // the slide was larger than the box and was shrunk
};

inline ArrangePreview fitArrangePreview(int w, int h)
{
    ArrangePreview p;
    static_cast<PreviewPlacement &>(p) = previewFit(w, h);
    p.scaled = p.width != w || p.height != h;
    return p;
}

} // namespace lumetra
