// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/ui/zoomslider.h"

#include "tools/pagelayout.h"
#include "tools/viewerzoom.h"

namespace lumetra {

QSlider *zoomSlider(QWidget *parent, const char *name, QSlider::TickPosition ticks)
{
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QLatin1String(name));
    // The viewer and the print preview share this slider, so their zoom ranges must be the same.
    static_assert(ViewerMinZoom == PrintMinZoom && ViewerMaxZoom == PrintMaxZoom);
    s->setRange(ViewerMinZoom, ViewerMaxZoom);
    // The value is set after the range: the default range of 0 to 99 would clamp 100 to 99.
    s->setValue(100);
    s->setSingleStep(5);
    s->setPageStep(25);
    s->setTickInterval(25);
    s->setTickPosition(ticks);
    return s;
}

} // namespace lumetra
