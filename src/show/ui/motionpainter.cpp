// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/ui/motionpainter.h"

#include <QPainter>

namespace lumetra {

void drawMotionFrame(QPainter &painter, const QImage &decoded, const QSize &natural,
                     const MotionFrame &frame, const QPointF &origin)
{
    // Nothing is drawn for a picture that failed to decode or has no natural size. The empty check
    // also keeps the two divisions below from dividing by zero.
    if (decoded.isNull() || natural.isEmpty())
        return;
    // The frame's source is in the picture's own pixels.
    const double sx = double(decoded.width()) / natural.width();
    const double sy = double(decoded.height()) / natural.height();
    // The source rectangle is moved from natural pixels to decoded pixels. For example, a
    // 4000×3000 picture decoded at 1000×750 gives sx = sy = 0.25, so a source of (400, 300, 2000,
    // 1500) becomes (100, 75, 500, 375).
    const QRectF source(frame.source.x() * sx, frame.source.y() * sy, frame.source.width() * sx,
                        frame.source.height() * sy);
    // The caller's smoothing hint is saved here and put back after the draw, so the painter leaves
    // as it came.
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(frame.target.translated(origin), decoded, source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

} // namespace lumetra
