// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QSlider>

namespace lumetra {

// The zoom and scale track bars of the viewer and the print preview: 25 to
// 200 %, at 100 %, arrow keys step 5, page keys 25, a tick every 25.
QSlider *zoomSlider(QWidget *parent, const char *name, QSlider::TickPosition ticks);

} // namespace lumetra
