// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "document/textlist.h"

#include <QString>

namespace lumetra {

// What the show window's caption bar gets for one slide.
struct SlideCaption {
    bool found = false;   // the caption list has an entry for the slide
    bool visible = false; // the bar shows
    QString text;         // the bar's text: trimmed when shown, as stored when hidden
    bool operator==(const SlideCaption &) const = default;
};

// The caption of slide `index`: with captions on and a caption that is not
// blank, the bar shows it trimmed; otherwise the bar hides and keeps the
// stored text untrimmed (so Show Caption later shows it as it stands). A
// list without an entry for the slide gives found = false.
SlideCaption slideCaption(const TextList &captions, int index, bool captionsOn);

} // namespace lumetra
