// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/showcaption.h"

#include "document/trim.h"

namespace lumetra {

SlideCaption slideCaption(const TextList &captions, int index, bool captionsOn)
{
    SlideCaption c;
    if (index < 0 || index >= captions.count())
        return c;
    c.found = true;
    const QString &stored = captions.at(index);
    const QString trimmed = trimLow(stored);
    c.visible = captionsOn && !trimmed.isEmpty();
    c.text = c.visible ? trimmed : stored;
    return c;
}

} // namespace lumetra
