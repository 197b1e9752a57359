// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QRect>
#include <QRectF>
#include <QSize>

namespace lumetra {

// A rectangle with exclusive right and bottom ends.
struct PageRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const PageRect &) const = default;
};

// Everything the print preview computes from the page, the image and the scale.
struct PageLayout {
    bool valid = false;     // false: no image or no page; nothing can be laid out
    float fit = 0;          // FitFactor
    float printScale = 0;   // printer pixels per image pixel, at most 20
    PageRect printRect;     // on the printer page, from the printable area's corner
    PageRect shape;         // the page miniature (shpPage) in the 125 x 125 panel
    PageRect preview;       // the image miniature (imgPreview); may be empty or
                            // inverted at small scales, and then shows nothing
};

constexpr float MaxPrintScale = 20.0f;
constexpr int PreviewPanelSize = 125;
constexpr int PrintMinZoom = 25;
constexpr int PrintMaxZoom = 200;

// The factor that brings the image to the page. The axis is chosen by the
// larger slack in pixels (taken as 32-bit floats), not by the ratios: a larger
// vertical slack lets the width decide, even if the height then overflows;
// equal slacks let the height decide. The quotient is formed in extended
// precision and rounded to a float. Returns 0 when the side it divides by is 0.
float FitFactor(int pageWidth, int pageHeight, int imageWidth, int imageHeight);

// The print preview's layout at zoomPercent (25..200): 200 % prints at the
// full fitting size, 100 % at half of it. An image or page without pixels
// gives an invalid layout instead of a division by zero.
PageLayout LayoutPage(int pageWidth, int pageHeight, int imageWidth, int imageHeight,
                      int zoomPercent);

// What a print sends to the printer: of the picture that stands for the
// whole image (`picture` pixels, drawn stretched into printRect), the pixels
// that land on the printable page, and where they go. A print never sends
// what falls outside the printable area, nor more pixels than it prints.
struct PrintPart {
    QRect source;  // within the picture; empty when nothing lands on the page
    QRectF target; // on the page; may pass the printable area's edges by
                   // less than a picture pixel, which the clip cuts off
};
PrintPart printPart(const PageRect &printRect, int pageWidth, int pageHeight, QSize picture);

} // namespace lumetra
