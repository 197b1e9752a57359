// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of an exported video: each slide as the show shows it in full
// screen on a screen of the frame's size. The fit is the show's own
// (fitting on), the caption bar is the show's own drawing, and a slide that
// cannot be read gives the show's "Cannot read: " panel. With motion, a
// slide is drawn for a time within it: the part of the picture the show's
// motion rule shows then (planSlideMotion), scaled smoothly into its place.
#include "document/textlist.h"
#include "platform/filepart.h"
#include "show/showcaption.h"
#include "show/slidemotion.h"
#include "show/ui/slideloader.h"

#include <QImage>
#include <QPalette>
#include <QSize>
#include <QString>

namespace lumetra {

struct VideoSlide {
    SlideImage image;     // decoded at the size it is shown (a moving slide: at its motion's decode size)
    SlideCaption caption; // the caption bar's text, and whether it shows
    QString name;         // the slide's file name in the show
    SlideMotion motion;   // still unless the slide moves
    // Drawn as the motion rule places it: a moving slide, or a still one the
    // rule places otherwise than the fit (a small panorama resting whole at
    // twice its size). Otherwise drawn as without motion.
    bool drawnByMotion = false;
};

// Reads slide `index` of the show for a frame of the given size, from the
// bytes given; `name` is what the frame calls it when it cannot be read.
// A slide that moves with `motion` is decoded once, at the size its largest
// view needs (motionDecodeSize) or the largest the decode budget allows.
VideoSlide readVideoSlide(const FilePart &bytes, const QString &name, const TextList &captions,
                          int index, bool captionsOn, const QSize &frame, Motion motion = Motion::None);
// The same for a slide that is a file of its own, named by its file name.
VideoSlide readVideoSlide(const QString &path, const TextList &captions, int index,
                          bool captionsOn, const QSize &frame, Motion motion = Motion::None);
// Whether slide `index` moves with `motion` in a frame of the given size:
// read from the picture's header alone, so the plan knows which slides need a
// frame at every frame time before any is decoded.
bool videoSlideMoves(const FilePart &bytes, const TextList &captions, int index, bool captionsOn,
                     const QSize &frame, Motion motion);

// The text of an unreadable slide's frame: "Cannot read: " and the slide's
// name. A video is made to be shared: it never shows the folder a slide was
// read or unpacked from.
QString unreadableSlideText(const VideoSlide &slide);

// The whole frame: the slide on black in the image area, the caption bar
// along the bottom when it shows. A moving slide is drawn as its motion
// stands `elapsed` seconds into its `duration`; a still one ignores both.
QImage drawVideoFrame(const QSize &frame, const VideoSlide &slide, const QPalette &palette,
                      double elapsed = 0, double duration = 0);

// `to` over `from` at the opacity `mix` (0 to 1), as the show's crossfade
// paints it.
QImage blendVideoFrames(const QImage &from, const QImage &to, float mix);

} // namespace lumetra
