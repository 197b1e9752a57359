// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of an exported video: each slide as the show shows it in full
// screen on a screen of the frame's size. The fit is the show's own
// (fitting on), the caption bar is the show's own drawing, and a slide that
// cannot be read gives the show's "Cannot read: " panel.
#include "document/textlist.h"
#include "platform/filepart.h"
#include "show/showcaption.h"
#include "show/ui/slideloader.h"

#include <QImage>
#include <QPalette>
#include <QSize>
#include <QString>

namespace lumetra {

struct VideoSlide {
    SlideImage image;     // decoded at the size it is shown
    SlideCaption caption; // the caption bar's text, and whether it shows
    QString name;         // the slide's file name in the show
};

// Reads slide `index` of the show for a frame of the given size, from the
// bytes given; `name` is what the frame calls it when it cannot be read.
VideoSlide readVideoSlide(const FilePart &bytes, const QString &name, const TextList &captions,
                          int index, bool captionsOn, const QSize &frame);
// The same for a slide that is a file of its own, named by its file name.
VideoSlide readVideoSlide(const QString &path, const TextList &captions, int index,
                          bool captionsOn, const QSize &frame);

// The text of an unreadable slide's frame: "Cannot read: " and the slide's
// name. A video is made to be shared: it never shows the folder a slide was
// read or unpacked from.
QString unreadableSlideText(const VideoSlide &slide);

// The whole frame: the slide on black in the image area, the caption bar
// along the bottom when it shows.
QImage drawVideoFrame(const QSize &frame, const VideoSlide &slide, const QPalette &palette);

// `to` over `from` at the opacity `mix` (0 to 1), as the show's crossfade
// paints it.
QImage blendVideoFrames(const QImage &from, const QImage &to, float mix);

} // namespace lumetra
