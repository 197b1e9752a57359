// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/appicons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace lumetra {

namespace {

const QColor outline(60, 60, 70);
const QColor skyTop(80, 150, 230);
const QColor skyBottom(190, 225, 250);
const QColor sun(255, 210, 60);
const QColor hills(60, 140, 70);

// Builds a closed polygon from the points in order. The first point starts the path, because the
// element count is zero only before the first moveTo. Each later point adds a straight edge, and
// closeSubpath joins the last point back to the first, so three points make a triangle.
QPainterPath closedPath(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    for (const QPointF &pt : points) {
        if (path.elementCount() == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

// A small landscape: sky, sun and hills filling the rectangle r.
void landscape(QPainter &p, const QRectF &r, const QPointF &sunCentre, qreal sunRadius,
               const QList<QPointF> &ridge)
{
    // Both x values are 0, so the gradient changes only with y: skyTop at r.top() and skyBottom at
    // r.bottom().
    QLinearGradient sky(0, r.top(), 0, r.bottom());
    sky.setColorAt(0, skyTop);
    sky.setColorAt(1, skyBottom);
    // With no pen, the sky, sun and hills have no outline. The painter is left with no pen after
    // the call.
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(r);
    p.setBrush(sun);
    p.drawEllipse(sunCentre, sunRadius, sunRadius);
    QPainterPath hill;
    // The hill runs from the bottom-left corner through the ridge points to the bottom-right
    // corner, then closes along the bottom edge. Nothing clips it to r, so callers pass ridge
    // points that lie inside r.
    hill.moveTo(r.bottomLeft());
    for (const QPointF &pt : ridge)
        hill.lineTo(pt);
    hill.lineTo(r.bottomRight());
    hill.closeSubpath();
    p.setBrush(hills);
    p.drawPath(hill);
}

} // namespace

void paintApplicationIcon(QPainter &p)
{
    // A framed photograph of a landscape.
    p.setPen(QPen(outline, 1.5));
    p.setBrush(QColor(250, 250, 250));
    // The frame spans 2..30 by 5..27, and the landscape spans 5..27 by 8..24, leaving a 3-unit
    // margin.
    p.drawRoundedRect(QRectF(2, 5, 28, 22), 2, 2);
    landscape(p, QRectF(5, 8, 22, 16), QPointF(21, 12.5), 2.5,
              {QPointF(12, 15), QPointF(17, 20), QPointF(20, 17)});
}

void paintShowFileIcon(QPainter &p)
{
    // A page with a turned corner, a photograph on it and a play mark: a show.
    p.setPen(QPen(outline, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(252, 252, 252));
    p.drawPath(closedPath({{7, 2}, {20, 2}, {26, 8}, {26, 30}, {7, 30}}));
    p.setPen(QPen(outline, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(215, 218, 225));
    p.drawPath(closedPath({{20, 2}, {20, 8}, {26, 8}}));
    landscape(p, QRectF(10, 11, 13, 10), QPointF(19.5, 13.8), 1.6,
              {QPointF(14.5, 15.5), QPointF(17.5, 18.5), QPointF(19.5, 16.5)});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 150, 64));
    p.drawPath(closedPath({{14, 23.5}, {19.5, 26.2}, {14, 28.9}}));
}

QImage renderIcon(void (*paint)(QPainter &), int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 32-unit canvas onto size pixels. For size 16 the factor is 0.5, so the frame corner
    // (30, 27) lands at (15, 13.5).
    p.scale(size / 32.0, size / 32.0);
    paint(p);
    p.end();
    return image;
}

QIcon applicationIcon()
{
    QIcon icon;
    // One pixmap per size lets QIcon pick a drawn image close to the size asked for, rather than
    // scaling a single one.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(renderIcon(paintApplicationIcon, size)));
    return icon;
}

} // namespace lumetra
