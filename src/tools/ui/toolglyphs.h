// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QFont>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QString>

namespace lumetra {

// The viewer's print button.
QIcon printerGlyph();

// The splash and about picture, 273 x 213: the program's icon (a framed
// landscape under a blue sky) grown to a picture, with the program's name.
QPixmap creditsPicture();
constexpr int CreditsPictureWidth = 273;
constexpr int CreditsPictureHeight = 213;

// A text of the credits picture: its words, its font, the box it is drawn in
// with its alignment flags, and the rectangle its letters cover there.
struct CreditsText {
    QString text;
    QFont font;
    QRectF box;
    int flags = 0;
    QRectF drawn;
};

// The sky inside the picture's frame, where the texts are drawn.
QRectF creditsSky();
// The picture's texts in the language of the installed catalogue, laid out
// as creditsPicture() draws them: the name, the line under it, the credits.
QList<CreditsText> creditsTexts();

} // namespace lumetra
