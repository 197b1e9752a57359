// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/icons.h"

#include "common/ui/appicons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace lumetra {

namespace {

// Draws a glyph on a 32 x 32 canvas, at two pixel densities.
QIcon drawn(const std::function<void(QPainter &)> &draw)
{
    // Unlike renderIcon, this makes only two pixmaps, 32 and 64 pixels wide, for normal and
    // doubled pixel density.
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pm(32 * scale, 32 * scale);
        // A new QPixmap's contents are undefined, so it is cleared to transparent before drawing.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // At scale 2 the painter doubles every coordinate, so the same 32-unit drawing fills the
        // 64 x 64 pixmap.
        p.scale(scale, scale);
        draw(p);
        // Painting must end before the pixmap is added to the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

const QColor outline(60, 60, 70);

// Draws the back panel with its tab. When open is true, a slanted front flap goes over it.
// Otherwise a borderless, lighter rectangle is drawn inside the back.
void folder(QPainter &p, bool open)
{
    QPainterPath back;
    back.moveTo(3, 8);
    back.lineTo(12, 8);
    back.lineTo(15, 11);
    back.lineTo(29, 11);
    back.lineTo(29, 26);
    back.lineTo(3, 26);
    back.closeSubpath();
    p.setPen(QPen(QColor(150, 110, 20), 1.5));
    p.setBrush(QColor(240, 190, 70));
    p.drawPath(back);
    if (open) {
        QPainterPath front;
        front.moveTo(3, 26);
        front.lineTo(8, 15);
        front.lineTo(31, 15);
        front.lineTo(27, 26);
        front.closeSubpath();
        p.setBrush(QColor(252, 218, 120));
        p.drawPath(front);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(252, 210, 100));
        // The rectangle spans 4..28.5 by 14..25.2, inside the back's 3..29 by 11..26, so the brown
        // outline stays visible around it.
        p.drawRect(QRectF(4, 14, 24.5, 11.2));
    }
}

} // namespace

QIcon Icons::folderOpen()
{
    return drawn([](QPainter &p) { folder(p, true); });
}

QIcon Icons::folderClosed()
{
    return drawn([](QPainter &p) { folder(p, false); });
}

QIcon Icons::drive()
{
    return drawn([](QPainter &p) {
        // The gradient's range of 10..24 matches the body's height of 10..23.
        QLinearGradient g(0, 10, 0, 24);
        g.setColorAt(0, QColor(225, 228, 235));
        g.setColorAt(1, QColor(160, 165, 178));
        p.setPen(QPen(outline, 1.5));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(3, 10, 26, 13), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 200, 80));
        p.drawEllipse(QPointF(24, 16.5), 2, 2);
        p.setBrush(QColor(90, 95, 110));
        p.drawRect(QRectF(7, 15.5, 10, 2));
    });
}

QIcon Icons::view()
{
    return drawn([](QPainter &p) {
        // The handle is drawn first so the lens, drawn later, covers its inner end.
        p.setPen(QPen(outline, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(19, 19), QPointF(28, 28));
        // The gradient is centred at (11, 11), up and left of the lens centre (13, 13), which puts
        // the highlight in the lens's upper left.
        QRadialGradient g(QPointF(11, 11), 10);
        g.setColorAt(0, QColor(235, 245, 255));
        g.setColorAt(1, QColor(150, 190, 235));
        p.setPen(QPen(outline, 2));
        p.setBrush(g);
        p.drawEllipse(QPointF(13, 13), 9, 9);
    });
}

QIcon Icons::caption()
{
    return drawn([](QPainter &p) {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(3, 4, 26, 18), 4, 4);
        QPainterPath tail;
        tail.moveTo(9, 21);
        tail.lineTo(8, 28);
        tail.lineTo(16, 21);
        tail.closeSubpath();
        p.setPen(QPen(outline, 1.5));
        p.setBrush(QColor(255, 250, 215));
        // The union merges the tail into the bubble, so one outline is stroked and no line is
        // drawn where they meet.
        p.drawPath(bubble.united(tail));
        p.setPen(QPen(QColor(40, 70, 140), 2.2));
        // Draws a crossbar and a stem at its midpoint (x = 16), forming a T.
        p.drawLine(QPointF(9, 9.5), QPointF(23, 9.5));
        p.drawLine(QPointF(16, 9.5), QPointF(16, 17.5));
    });
}

QIcon Icons::arrange()
{
    return drawn([](QPainter &p) {
        p.setPen(QPen(outline, 1.2));
        p.setBrush(QColor(200, 220, 245));
        p.drawRect(QRectF(3, 4, 12, 9));
        p.setBrush(QColor(245, 215, 190));
        p.drawRect(QRectF(17, 19, 12, 9));
        p.setPen(QPen(QColor(30, 120, 60), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(20, 5), QPointF(26, 11));
        p.drawLine(QPointF(26, 11), QPointF(26, 7));
        p.drawLine(QPointF(26, 11), QPointF(22, 11));
        p.drawLine(QPointF(12, 27), QPointF(6, 21));
        p.drawLine(QPointF(6, 21), QPointF(6, 25));
        p.drawLine(QPointF(6, 21), QPointF(10, 21));
    });
}

QIcon Icons::open()
{
    return drawn([](QPainter &p) {
        // The open folder is drawn first. The arrow's pen then replaces the folder's, and the tip
        // at y = 2.5 rises above the folder's top edge at y = 8.
        folder(p, true);
        // An arrow coming out of the folder: a show is taken out of its file.
        p.setPen(QPen(QColor(30, 120, 60), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(22, 12), QPointF(22, 2.5));
        p.drawLine(QPointF(22, 2.5), QPointF(18.5, 6));
        p.drawLine(QPointF(22, 2.5), QPointF(25.5, 6));
    });
}

QIcon Icons::save()
{
    return drawn([](QPainter &p) {
        p.setPen(QPen(outline, 1.5));
        p.setBrush(QColor(60, 100, 170));
        QPainterPath disk;
        // The corner cut from (24, 4) to (28, 8) is the disk's slanted top-right edge.
        disk.moveTo(4, 4);
        disk.lineTo(24, 4);
        disk.lineTo(28, 8);
        disk.lineTo(28, 28);
        disk.lineTo(4, 28);
        disk.closeSubpath();
        p.drawPath(disk);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(235, 238, 245));
        p.drawRect(QRectF(9, 4.8, 13, 8));
        p.setBrush(QColor(60, 100, 170));
        p.drawRect(QRectF(17, 6, 3, 5.5));
        p.setBrush(QColor(250, 250, 250));
        p.drawRect(QRectF(8, 17, 16, 10.2));
    });
}

QIcon Icons::begin()
{
    return drawn([](QPainter &p) {
        QPainterPath tri;
        tri.moveTo(9, 5);
        tri.lineTo(27, 16);
        tri.lineTo(9, 27);
        tri.closeSubpath();
        // The gradient spans the triangle's height, from y = 5 to 27.
        QLinearGradient g(0, 5, 0, 27);
        g.setColorAt(0, QColor(110, 210, 110));
        g.setColorAt(1, QColor(30, 140, 50));
        p.setPen(QPen(QColor(20, 90, 30), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(g);
        p.drawPath(tri);
    });
}

QIcon Icons::audio()
{
    return drawn([](QPainter &p) {
        const QColor note(70, 40, 140);
        p.setPen(Qt::NoPen);
        p.setBrush(note);
        p.drawEllipse(QPointF(9, 24), 5, 4);
        p.drawEllipse(QPointF(23, 21), 5, 4);
        p.setPen(QPen(note, 2.2));
        p.drawLine(QPointF(13.5, 24), QPointF(13.5, 6));
        p.drawLine(QPointF(27.5, 21), QPointF(27.5, 4));
        p.setPen(QPen(note, 4));
        p.drawLine(QPointF(13.5, 7), QPointF(27.5, 5));
    });
}

QIcon Icons::application()
{
    // The same picture as the installed launcher icons.
    return applicationIcon();
}

QPixmap Icons::noPreview()
{
    // A pale landscape in a frame: drawn stretched to 167 x 141.
    QPixmap pm(167, 141);
    // The ground is an opaque grey, not transparent, so the pixmap is shown as a picture of its
    // own.
    pm.fill(QColor(236, 236, 236));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The frame is centred: 43 + 81/2 = 83.5, which is 167/2, and 33 + 63/2 = 64.5, which is
    // 141/2.
    const QRectF frame(43, 33, 81, 63);
    p.setPen(QPen(QColor(175, 175, 180), 2));
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(frame, 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(205, 215, 228));
    // Inset by 6 on every side, the pale area spans 49..118 by 39..90. The hill's base, from (49,
    // 90) to (118, 90), lies on its bottom edge.
    p.drawRect(frame.adjusted(6, 6, -6, -6));
    p.setBrush(QColor(235, 235, 200));
    p.drawEllipse(QPointF(106, 50), 6, 6);
    QPainterPath hill;
    hill.moveTo(49, 90);
    hill.lineTo(70, 62);
    hill.lineTo(85, 78);
    hill.lineTo(95, 68);
    hill.lineTo(118, 90);
    hill.closeSubpath();
    p.setBrush(QColor(170, 185, 170));
    p.drawPath(hill);
    return pm;
}

} // namespace lumetra
