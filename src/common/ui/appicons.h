// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QIcon>
#include <QImage>

class QPainter;

namespace lumetra {

// The program's own pictures for the desktop: the application icon (window,
// launcher, menus) and the icon of show files. Each is drawn on a 32 x 32
// canvas; scale the painter for other sizes. The installed SVG icons in
// resources/desktop are drawn to match.
void paintApplicationIcon(QPainter &p);
void paintShowFileIcon(QPainter &p);

// A picture drawn at size x size pixels on a transparent ground.
QImage renderIcon(void (*paint)(QPainter &), int size);

// The application icon at the sizes a window asks for.
QIcon applicationIcon();

} // namespace lumetra
