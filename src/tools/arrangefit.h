#pragma once

namespace lumetra {

// The arrange dialog's preview of one slide.
struct ArrangePreview {
    int width = 0;  // displayed size
    int height = 0;
    int left = 0;   // in the 202 x 187 preview panel
    int top = 0;
    bool scaled = false;
    bool operator==(const ArrangePreview &) const = default;
};

constexpr int ArrangeBoxWidth = 167;  // PreviewImage's room
constexpr int ArrangeBoxHeight = 125; // 140 less the file-name label's 15
constexpr int ArrangePanelWidth = 202;
constexpr int ArrangePanelHeight = 187;

// Shrinks a w x h image into 167 x 125 by the axis that overhangs more in
// pixels (ties go to the width), with the factor held as a 32-bit float and
// 0.5 added before truncation; small images keep their size. Then centres it
// in the panel (integer division).
ArrangePreview fitArrangePreview(int w, int h);

} // namespace lumetra
