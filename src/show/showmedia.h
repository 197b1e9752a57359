// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace lumetra {

class ShowDocument;

// What a running show tells the desktop's media controls about itself.
struct SlideMedia {
    QString title;   // the slide's caption, or its file name when it has none
    QString artUrl;  // the slide's file, as a file URL
    QString trackId; // an object path naming the slide
    bool operator==(const SlideMedia &) const = default;
};

// The slide `index` of the show; empty for an index outside it.
SlideMedia slideMedia(const ShowDocument &doc, int index);

// "Playing", "Paused" or "Stopped", as media players report it.
QString playbackStatus(bool shown, bool playing);

} // namespace lumetra
