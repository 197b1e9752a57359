#pragma once
// The pictures of an exported video: each slide as the show shows it in full
// screen on a screen of the frame's size. The fit is the show's own
// (fitting on), the caption bar is the show's own drawing, and a slide that
// cannot be read gives the show's "Cannot read: " panel.
#include "document/textlist.h"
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
};

// Reads slide `index` of the show for a frame of the given size.
VideoSlide readVideoSlide(const QString &path, const TextList &captions, int index,
                          bool captionsOn, const QSize &frame);

// The whole frame: the slide on black in the image area, the caption bar
// along the bottom when it shows.
QImage drawVideoFrame(const QSize &frame, const VideoSlide &slide, const QPalette &palette);

// `to` over `from` at the opacity `mix` (0 to 1), as the show's crossfade
// paints it.
QImage blendVideoFrames(const QImage &from, const QImage &to, float mix);

} // namespace lumetra
