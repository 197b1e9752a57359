// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QIcon>
#include <QPixmap>

namespace lumetra {

// The viewer's print button.
QIcon printerGlyph();

// The splash and about picture, 273 x 213: the program's icon (a framed
// landscape under a blue sky) grown to a picture, with the program's name.
QPixmap creditsPicture();
constexpr int CreditsPictureWidth = 273;
constexpr int CreditsPictureHeight = 213;

} // namespace lumetra
