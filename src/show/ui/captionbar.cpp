// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/ui/captionbar.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <qdrawutil.h>

namespace lumetra {

namespace {
// Two lowered panels of CaptionBarLine each, matching the default metrics; shownText uses this, so
// it matches drawing only with default metrics.
constexpr int BevelWidth = 2 * CaptionBarLine; // outer and inner bevel
constexpr int TextPadding = CaptionBarPadding; // room between the bevel and the text
} // namespace

QFont captionBarFont(int pixelSize)
{
    QFont bold(QStringLiteral("Sans Serif"));
    bold.setStyleHint(QFont::SansSerif);
    bold.setPixelSize(pixelSize);
    bold.setBold(true);
    return bold;
}

QString fittedCaption(const QString &text, const QFont &font, int width)
{
    // A bar narrower than its bevels and padding gives a negative width; it is clamped to 0 so
    // nothing of the text is kept.
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, qMax(0, width));
}

void drawCaptionBar(QPainter &painter, const QRect &rect, const QString &text, const QFont &font,
                    const QPalette &palette, const CaptionBarMetrics &metrics)
{
    // Font, pen and clip are changed on the caller's painter, so they are restored at the end.
    painter.save();
    painter.fillRect(rect, palette.brush(QPalette::Window));
    // Lowered outer and inner bevels.
    const int line = metrics.line;
    qDrawShadePanel(&painter, rect, palette, true, line);
    // The inner panel is inset by one line width so the two bevels nest: with a line of 1 the
    // outer and inner rings are 1 pixel each.
    qDrawShadePanel(&painter, rect.adjusted(line, line, -line, -line), palette, true, line);
    const int bevels = 2 * line;
    // Padding is added only left and right; vertically the text is centred in the whole height
    // inside the bevels.
    const QRect inside = rect.adjusted(bevels + metrics.padding, bevels,
                                       -(bevels + metrics.padding), -bevels);
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::WindowText));
    // Glyphs taller than the inner area are clipped so they never paint over the bevels.
    painter.setClipRect(inside);
    painter.drawText(inside, Qt::AlignCenter, fittedCaption(text, font, inside.width()));
    painter.restore();
}

CaptionBar::CaptionBar(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("pnCaption"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setFixedHeight(CaptionBarHeight);
    setFont(captionBarFont());
    // An ignored horizontal policy, with zero-width size hints, lets layouts shrink the bar below
    // its text's width.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize CaptionBar::sizeHint() const
{
    return QSize(0, CaptionBarHeight);
}

QSize CaptionBar::minimumSizeHint() const
{
    return QSize(0, CaptionBarHeight);
}

QString CaptionBar::shownText() const
{
    // The same width as drawCaptionBar computes with default metrics, so this is the text
    // paintEvent draws.
    return fittedCaption(text(), font(), width() - 2 * (BevelWidth + TextPadding));
}

void CaptionBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    drawCaptionBar(p, rect(), text(), font(), palette());
}

} // namespace lumetra
