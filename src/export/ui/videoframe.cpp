// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ui/videoframe.h"

#include "platform/ui/jpegloader.h"
#include "show/ui/captionbar.h"
#include "show/ui/motionpainter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <qdrawutil.h>

namespace lumetra {

namespace {

SlideRequest videoSlideRequest(const FilePart &bytes, const SlideCaption &caption, const QSize &frame)
{
    SlideRequest request;
    request.path = bytes.path;
    // The caption bar takes its height from the image area when it shows;
    // it is as high as the show's on a screen of the frame's size.
    const int bar = captionBarMetrics(usualDesktopScale(frame)).height;
    request.area = QSize(frame.width(), frame.height() - (caption.visible ? bar : 0));
    // Fitting is always on in a video.
    request.autoSize = true;
    request.heightMargin = ShowHeightMargin;
    return request;
}

MotionSlide motionSlide(const QSize &picture, const SlideRequest &request, int index, Motion motion)
{
    MotionSlide m;
    m.picture = picture;
    m.area = request.area;
    m.autoSize = request.autoSize;
    m.heightMargin = request.heightMargin;
    m.motion = motion;
    m.index = index;
    return m;
}

} // namespace

VideoSlide readVideoSlide(const FilePart &bytes, const QString &name, const TextList &captions,
                          int index, bool captionsOn, const QSize &frame, Motion motion)
{
    VideoSlide s;
    s.name = name;
    s.caption = slideCaption(captions, index, captionsOn);
    const SlideRequest request = videoSlideRequest(bytes, s.caption, frame);
    if (!s.caption.found) {
        // A slide without a caption entry is one the show cannot show.
        s.image.request = request;
        return s;
    }
    // The show's own decode: a moving slide decoded once, sharp enough for
    // its largest view, within the decode budget.
    SlideRequest moving = request;
    moving.motion = motion;
    moving.index = index;
    s.image = decodeSlide(moving, bytes);
    s.motion = s.image.motion;
    s.drawnByMotion = s.image.drawnByMotion;
    return s;
}

VideoSlide readVideoSlide(const QString &path, const TextList &captions, int index,
                          bool captionsOn, const QSize &frame, Motion motion)
{
    return readVideoSlide(FilePart::whole(path), path.mid(path.lastIndexOf(QLatin1Char('/')) + 1),
                          captions, index, captionsOn, frame, motion);
}

bool videoSlideMoves(const FilePart &bytes, const TextList &captions, int index, bool captionsOn,
                     const QSize &frame, Motion motion)
{
    if (motion == Motion::None)
        return false;
    const SlideCaption caption = slideCaption(captions, index, captionsOn);
    if (!caption.found)
        return false;
    JpegLoader jpeg;
    if (!jpeg.open(bytes))
        return false;
    return planSlideMotion(motionSlide(jpeg.size(), videoSlideRequest(bytes, caption, frame), index, motion))
        .moves();
}

QString unreadableSlideText(const VideoSlide &slide)
{
    // The show's own text, translated as the show translates it.
    return QCoreApplication::translate("lumetra::TfmShow", "Cannot read: %1").arg(slide.name);
}

QImage drawVideoFrame(const QSize &frame, const VideoSlide &slide, const QPalette &palette,
                      double elapsed, double duration)
{
    QImage out(frame, QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter p(&out);
    const QSize area = slide.image.request.area;
    const QRect areaRect(QPoint(0, 0), area);
    if (slide.image.ok) {
        // Placed as the show places it; what overflows the area is cut off,
        // as the show's scrolled area shows it before any scrolling.
        const SlidePlacement &place = slide.image.place;
        p.setClipRect(areaRect);
        const QRect target(place.left, place.top, place.width, place.height);
        const QImage &image = slide.image.image;
        if (slide.drawnByMotion && !image.isNull() && !slide.image.natural.isEmpty()) {
            // The part of the picture the motion shows now, drawn as the
            // show draws it.
            drawMotionFrame(p, image, slide.image.natural, slide.motion.at(elapsed, duration));
        } else if (slide.image.image.size() == target.size()) {
            p.drawImage(target.topLeft(), slide.image.image);
        } else if (!slide.image.image.isNull()) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(target, slide.image.image);
        }
        p.setClipping(false);
    } else {
        // The show's unreadable-slide panel: a raised panel over the image
        // area with the message centred and wrapped.
        p.fillRect(areaRect, palette.brush(QPalette::Window));
        qDrawShadePanel(&p, areaRect, palette, false, 1);
        p.setFont(QGuiApplication::font());
        p.setPen(palette.color(QPalette::WindowText));
        p.drawText(areaRect.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap,
                   unreadableSlideText(slide));
    }
    if (slide.caption.visible) {
        const QRect bar(0, area.height(), frame.width(), frame.height() - area.height());
        // Drawn as the show draws it at the scale a desktop gives a screen
        // of the frame's size: 46 pixels high with 26-pixel text in 4K.
        const CaptionBarMetrics metrics = captionBarMetrics(usualDesktopScale(frame));
        drawCaptionBar(p, bar, slide.caption.text, captionBarFont(metrics.textPixels), palette, metrics);
    }
    return out;
}

QImage blendVideoFrames(const QImage &from, const QImage &to, float mix)
{
    QImage out = from.copy();
    QPainter p(&out);
    p.setOpacity(qBound(0.0f, mix, 1.0f));
    p.drawImage(0, 0, to);
    return out;
}

} // namespace lumetra
