// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/ui/toolglyphs.h"

#include <QCoreApplication>

#include <QFont>
#include <QLinearGradient>
#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

namespace lumetra {

namespace {
const QColor ink(60, 60, 70);
} // namespace

QIcon printerGlyph()
{
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pm(20 * scale, 20 * scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.setPen(QPen(ink, 1.2));
        p.setBrush(QColor(250, 250, 250));
        p.drawRect(QRectF(5.5, 1.5, 9, 6)); // paper going in
        QLinearGradient body(0, 7, 0, 15);
        body.setColorAt(0, QColor(215, 218, 226));
        body.setColorAt(1, QColor(150, 155, 168));
        p.setBrush(body);
        p.drawRoundedRect(QRectF(1.5, 7, 17, 8), 1.5, 1.5);
        p.setBrush(QColor(250, 250, 250));
        p.drawRect(QRectF(5.5, 12.5, 9, 6)); // the printed page
        p.setPen(QPen(QColor(80, 150, 230), 1));
        p.drawLine(QPointF(7, 15), QPointF(13, 15));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 200, 80));
        p.drawEllipse(QPointF(15.5, 9.5), 1, 1);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

QPixmap creditsPicture()
{
    const int w = CreditsPictureWidth;
    const int h = CreditsPictureHeight;
    QPixmap pm(w, h);
    pm.fill(QColor(250, 250, 250));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The icon's white frame with its dark outline, and its sky inside.
    const QRectF frame(4.5, 4.5, w - 9, h - 9);
    p.setPen(QPen(ink, 2));
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(frame, 8, 8);
    const QRectF sky = frame.adjusted(10, 10, -10, -10);
    QLinearGradient g(0, sky.top(), 0, sky.bottom());
    g.setColorAt(0, QColor(80, 150, 230));
    g.setColorAt(1, QColor(190, 225, 250));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(sky);
    p.save();
    p.setClipRect(sky);

    // The sun, with a soft glow.
    const QPointF sun(sky.right() - 42, sky.top() + 36);
    QRadialGradient glow(sun, 34);
    glow.setColorAt(0, QColor(255, 240, 170, 200));
    glow.setColorAt(1, QColor(255, 240, 170, 0));
    p.setBrush(glow);
    p.drawEllipse(sun, 34, 34);
    p.setBrush(QColor(255, 210, 60));
    p.drawEllipse(sun, 15, 15);

    // Two ranges of hills, as on the icon, the nearer one darker: rises
    // (from the left edge) and heights above the bottom of the sky.
    const auto hills = [&](std::initializer_list<QPointF> ridge, const QColor &colour) {
        QPainterPath path(QPointF(sky.left(), sky.bottom()));
        for (const QPointF &at : ridge)
            path.lineTo(sky.left() + at.x(), sky.bottom() - at.y());
        path.lineTo(sky.right(), sky.bottom());
        path.closeSubpath();
        p.setBrush(colour);
        p.drawPath(path);
    };
    hills({{0, 40}, {70, 90}, {125, 50}, {165, 72}, {sky.width(), 30}}, QColor(110, 175, 110));
    hills({{0, 18}, {95, 55}, {150, 28}, {sky.width(), 45}}, QColor(60, 140, 70));
    p.restore();

    // The name, white on the sky, with a soft shadow.
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    // Left of the sun, clear of the frame.
    const QRectF titleBox(sky.left() + 8, sky.top() + 16, sky.width() - 88, 44);
    p.setPen(QColor(20, 50, 100, 110));
    p.drawText(titleBox.translated(2, 2), Qt::AlignCenter, QStringLiteral("Lumetra"));
    p.setPen(Qt::white);
    p.drawText(titleBox, Qt::AlignCenter, QStringLiteral("Lumetra"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(13);
    p.setFont(sub);
    p.setPen(QColor(20, 50, 100));
    p.drawText(QRectF(sky.left(), titleBox.bottom() - 4, titleBox.width(), 20), Qt::AlignCenter,
               QCoreApplication::translate("TfmCreditsR", "JPEG slide shows"));

    // The credits: who, and on what terms, white on the nearer hills.
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(10);
    p.setFont(small);
    p.setPen(Qt::white);
    const QRectF credits(sky.left() + 4, sky.bottom() - 30, sky.width() - 8, 28);
    p.drawText(credits, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap,
               QCoreApplication::translate("TfmCreditsR", "© 2026 the Lumetra developers\n"
                                                          "Free software: GNU GPL 3 or later"));
    p.end();
    return pm;
}

} // namespace lumetra
