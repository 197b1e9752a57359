// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "show/showcaption.h"

#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>

class QPainter;
class QPalette;

namespace lumetra {

// The show's caption bar is 23 pixels high, its text bold sans-serif 13
// pixels high, centred, between lowered inner and outer bevels (the sizes
// are in show/showcaption.h, with their growth on larger screens).
QFont captionBarFont(int pixelSize = CaptionBarTextPixels);

// What of `text` fits on one line `width` pixels wide in `font`: the text
// itself, or its beginning ended with "…".
QString fittedCaption(const QString &text, const QFont &font, int width);

// Draws the caption bar into `rect`: background, bevels and the text, elided
// to the bar's width. Whatever shows a slide's caption as the show does
// (the show window, a picture of a show) draws it with this; `metrics` give
// the bevels and the padding (a video's frame draws them grown with it).
void drawCaptionBar(QPainter &painter, const QRect &rect, const QString &text, const QFont &font,
                    const QPalette &palette, const CaptionBarMetrics &metrics = {});

// The show window's caption bar (pnCaption). It keeps the whole caption as
// its text but never asks for more width than it is given: a long caption is
// elided, and never widens the window.
class CaptionBar : public QLabel {
    Q_OBJECT
public:
    explicit CaptionBar(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The text as drawn at the bar's present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace lumetra
