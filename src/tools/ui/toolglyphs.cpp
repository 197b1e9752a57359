// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/ui/toolglyphs.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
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

namespace {

QRectF creditsFrame()
{
    return QRectF(4.5, 4.5, CreditsPictureWidth - 9, CreditsPictureHeight - 9);
}

QFont creditsFont(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

CreditsText laidOut(const QString &text, const QFont &font, const QRectF &box, int flags)
{
    CreditsText t{text, font, box, flags, QRectF()};
    t.drawn = QFontMetricsF(font).boundingRect(box, flags, text);
    return t;
}

// The text in the box at the largest size, from pixelSize down, at which its
// letters stay inside the box (a wrapping box wraps first). A translation
// longer than the words it stands for then still shows whole.
CreditsText fitted(const QString &text, int pixelSize, const QRectF &box, int flags)
{
    constexpr int Smallest = 9; // still readable
    for (int size = pixelSize;; --size) {
        CreditsText t = laidOut(text, creditsFont(size), box, flags);
        if (box.contains(t.drawn) || size <= Smallest)
            return t;
    }
}

} // namespace

QRectF creditsSky()
{
    return creditsFrame().adjusted(10, 10, -10, -10);
}

QList<CreditsText> creditsTexts()
{
    const QRectF sky = creditsSky();
    // The name, left of the sun, clear of the frame.
    const QRectF titleBox(sky.left() + 8, sky.top() + 16, sky.width() - 88, 44);
    const CreditsText title = laidOut(QStringLiteral("Lumetra"), creditsFont(34, true), titleBox, Qt::AlignCenter);
    // The line under it, centred under the name: on one line where it fits,
    // else on two lines above the hills, else smaller.
    const QString what = QCoreApplication::translate("TfmCreditsR", "JPEG slide shows");
    CreditsText line = laidOut(what, creditsFont(13), QRectF(titleBox.left(), titleBox.bottom() - 4, titleBox.width(), 20),
                               Qt::AlignCenter);
    if (!line.box.contains(line.drawn))
        line = fitted(what, 13, QRectF(titleBox.left(), titleBox.bottom() - 2, titleBox.width(), 34),
                      Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap);
    // The credits: who, and on what terms, on the nearer hills.
    const CreditsText credits =
        fitted(QCoreApplication::translate("TfmCreditsR", "© 2026 the Lumetra developers\n"
                                                          "Free software: GNU GPL 3 or later"),
               10, QRectF(sky.left() + 4, sky.bottom() - 30, sky.width() - 8, 28),
               Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap);
    return {title, line, credits};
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
    const QRectF frame = creditsFrame();
    p.setPen(QPen(ink, 2));
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(frame, 8, 8);
    const QRectF sky = creditsSky();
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

    // The name white on the sky with a soft shadow, the line under it, and
    // the credits white on the nearer hills.
    const QList<CreditsText> texts = creditsTexts();
    const CreditsText &title = texts.at(0);
    p.setFont(title.font);
    p.setPen(QColor(20, 50, 100, 110));
    p.drawText(title.box.translated(2, 2), title.flags, title.text);
    p.setPen(Qt::white);
    p.drawText(title.box, title.flags, title.text);
    const CreditsText &line = texts.at(1);
    p.setFont(line.font);
    p.setPen(QColor(20, 50, 100));
    p.drawText(line.box, line.flags, line.text);
    const CreditsText &credits = texts.at(2);
    p.setFont(credits.font);
    p.setPen(Qt::white);
    p.drawText(credits.box, credits.flags, credits.text);
    p.end();
    return pm;
}

} // namespace lumetra
