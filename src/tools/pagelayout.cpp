// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/pagelayout.h"

#include <algorithm>
#include <cstdint>

namespace lumetra {

float FitFactor(int pageWidth, int pageHeight, int imageWidth, int imageHeight)
{
    const float sv = float(pageHeight - imageHeight);
    const float sh = float(pageWidth - imageWidth);
    if (sv > sh)
        return imageWidth != 0 ? float(static_cast<long double>(pageWidth) / imageWidth) : 0.0f;
    return imageHeight != 0 ? float(static_cast<long double>(pageHeight) / imageHeight) : 0.0f;
}

PageLayout LayoutPage(int pageWidth, int pageHeight, int imageWidth, int imageHeight,
                      int zoomPercent)
{
    PageLayout l;
    if (pageWidth <= 0 || pageHeight <= 0 || imageWidth <= 0 || imageHeight <= 0)
        return l;
    l.valid = true;

    l.fit = FitFactor(pageWidth, pageHeight, imageWidth, imageHeight);

    // Left to right in extended precision (0.01 is the extended constant, a
    // little below a hundredth), stored as the nearest float.
    const int z = std::clamp(zoomPercent, PrintMinZoom, PrintMaxZoom);
    l.printScale = float(z * 0.01L * l.fit * 0.5L);
    if (l.printScale > MaxPrintScale)
        l.printScale = MaxPrintScale;

    const long double s = l.printScale;
    l.printRect.left = int((pageWidth - imageWidth * s) * 0.5L);
    l.printRect.top = int((pageHeight - imageHeight * s) * 0.5L);
    l.printRect.right = int(imageWidth * s) + l.printRect.left;
    l.printRect.bottom = int(imageHeight * s) + l.printRect.top;

    // The page miniature: 65 wide for an upright page, else 100, in proportion.
    const float r = float(static_cast<long double>(pageHeight) / pageWidth);
    const int shapeWidth = pageWidth < pageHeight ? 65 : 100;
    const int shapeHeight = int(shapeWidth * static_cast<long double>(r));
    l.shape.left = (PreviewPanelSize - shapeWidth) / 2;
    l.shape.top = (PreviewPanelSize - shapeHeight) / 2;
    l.shape.right = l.shape.left + shapeWidth;
    l.shape.bottom = l.shape.top + shapeHeight;

    // The image miniature, drawn to scale and then 8 pixels smaller each way.
    // The integer products cannot overflow for any JPEG size (at most 65535).
    const std::int64_t wProduct = std::int64_t(shapeWidth) * imageWidth;
    const std::int64_t hProduct = std::int64_t(shapeHeight) * imageHeight;
    const int miniWidth = int(s * wProduct / pageWidth - 8);
    const int miniHeight = int(s * hProduct / pageHeight - 8);
    l.preview.top = int((shapeHeight - miniHeight) * 0.5L) + l.shape.top;
    l.preview.left = int((shapeWidth - miniWidth) * 0.5L) + l.shape.left;
    l.preview.right = l.preview.left + miniWidth;
    l.preview.bottom = l.preview.top + miniHeight;
    return l;
}

PrintPart printPart(const PageRect &printRect, int pageWidth, int pageHeight, QSize picture)
{
    PrintPart part;
    const QRect printed(printRect.left, printRect.top, printRect.width(), printRect.height());
    const QRect shown = printed & QRect(0, 0, pageWidth, pageHeight);
    if (shown.isEmpty() || picture.isEmpty())
        return part;
    // Picture pixels per printer pixel.
    const double sx = double(picture.width()) / printed.width();
    const double sy = double(picture.height()) / printed.height();
    const QRectF wanted((shown.left() - printed.left()) * sx, (shown.top() - printed.top()) * sy,
                        shown.width() * sx, shown.height() * sy);
    // Whole picture pixels: the part grows to them, and goes where they are.
    part.source = wanted.toAlignedRect() & QRect(QPoint(0, 0), picture);
    part.target = QRectF(printed.left() + part.source.left() / sx,
                         printed.top() + part.source.top() / sy, part.source.width() / sx,
                         part.source.height() / sy);
    return part;
}

} // namespace lumetra

