// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/ui/showimage.h"

#include "show/ui/motionpainter.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace lumetra {

ShowImage::ShowImage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("jpgImage"));
    // Qt is left to fill the background before each paint, because the centred picture and the
    // early return for a null picture leave parts of the widget unpainted.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ShowImage::setPicture(const QImage &image)
{
    m_picture = image;
    // Clearing the frame source turns the widget back to still mode, which isMoving reports.
    m_frameNow = nullptr;
    update();
}

void ShowImage::setMovingPicture(const QImage &image, const QSize &natural,
                                 std::function<MotionFrame()> frameNow, const QPoint &areaOrigin)
{
    m_picture = image;
    m_natural = natural;
    m_frameNow = std::move(frameNow);
    m_areaOrigin = areaOrigin;
    // The painted frame and the count start again, so both describe the new picture only.
    m_painted = MotionFrame();
    m_framesPainted = 0;
    update();
}

void ShowImage::setStretch(bool on)
{
    // Setting the current value again causes no repaint.
    if (on == m_stretch)
        return;
    m_stretch = on;
    update();
}

void ShowImage::paintEvent(QPaintEvent *event)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.setClipRegion(event->region());
    if (m_frameNow) {
        // The frame is asked for at each paint, so the picture shows where the motion stands at
        // the moment it is painted. The frame is kept for paintedFrame.
        m_painted = m_frameNow();
        drawMotionFrame(p, m_picture, m_natural, m_painted, m_areaOrigin);
        ++m_framesPainted;
        return;
    }
    // This path is taken whatever the stretch setting.
    if (m_picture.size() == size()) {
        // Decoded at the displayed size: drawn pixel for pixel, and only the
        // part that is exposed.
        const QRect r = event->rect();
        p.drawImage(r.topLeft(), m_picture, r);
        return;
    }
    if (m_stretch) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), m_picture);
    } else {
        // For a 800×600 widget and a 400×300 picture, the picture goes at (200, 150). A picture
        // larger than the widget gets negative offsets and is cropped evenly on both sides.
        const QPoint at((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2);
        p.drawImage(at, m_picture);
    }
}

void ShowImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
        event->accept();
        return;
    }
    // Double-clicks with other buttons go to the base class.
    QWidget::mouseDoubleClickEvent(event);
}

} // namespace lumetra
