// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one drawing of a moving slide, shared by the show window and the
// video's frames, so that the two show the same picture at the same time.
#include "show/slidemotion.h"

#include <QImage>
#include <QPointF>
#include <QSize>

class QPainter;

namespace lumetra {

// Draws the part of the picture that `frame` shows into the frame's target,
// from the picture as decoded (`decoded`, the picture of `natural` size
// scaled to the size it was decoded at), smoothly scaled. `origin` is where
// the image area's top-left corner lies in the painter's coordinates.
void drawMotionFrame(QPainter &painter, const QImage &decoded, const QSize &natural,
                     const MotionFrame &frame, const QPointF &origin = QPointF());

} // namespace lumetra
