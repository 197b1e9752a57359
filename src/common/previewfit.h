// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace lumetra {

// Where the preview pane shows an image of W x H pixels: scaled down to fit a
// box of 167 x 125 (never enlarged) and centred in the 202 x 187 panel.
struct PreviewPlacement {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    bool operator==(const PreviewPlacement &) const = default;
};

struct PreviewGeometry {
    static constexpr int BoxWidth = 167;
    static constexpr int BoxHeight = 125;   // the image's 140 less a 15-pixel allowance
    static constexpr int ImageHeight = 140; // the image control's height before a load
    static constexpr int PanelWidth = 202;
    static constexpr int PanelHeight = 187;
    // ClearPreview puts the image control back here.
    static constexpr int IdleLeft = 18;
    static constexpr int IdleTop = 18;
    static constexpr int IdleWidth = 167;
    static constexpr int IdleHeight = 141;
};

// The axis is chosen by comparing the overhangs in pixels, not the ratios:
// when the width decides, the height can come out above 125.
PreviewPlacement previewFit(int imageWidth, int imageHeight);

} // namespace lumetra
