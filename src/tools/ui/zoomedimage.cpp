// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/ui/zoomedimage.h"

#include "tools/ui/viewedimage.h"

#include <QPaintEvent>
#include <QPainter>

namespace lumetra {

ZoomedImage::ZoomedImage(const ViewedImage &image, QWidget *parent)
    : QWidget(parent)
    , m_image(image)
{
    // Tells Qt that paintEvent covers what it exposes, so Qt erases no background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ZoomedImage::paintEvent(QPaintEvent *event)
{
    const QImage &picture = m_image.picture();
    // A missing picture or an empty widget draws nothing. The size check also keeps the division
    // below from dividing by zero.
    if (picture.isNull() || width() <= 0 || height() <= 0)
        return;
    // The exposed rectangle, mapped into the decoded picture.
    const QRectF exposed = event->rect().intersected(rect());
    // For example, a 500 x 400 picture in a 1000 x 800 widget gives sx = sy = 0.5. An exposed
    // (100, 100, 200, 200) then reads the source (50, 50, 100, 100).
    const double sx = double(picture.width()) / width();
    const double sy = double(picture.height()) / height();
    const QRectF source(exposed.x() * sx, exposed.y() * sy, exposed.width() * sx,
                        exposed.height() * sy);
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(exposed, picture, source);
}

} // namespace lumetra
