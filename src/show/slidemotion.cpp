// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/slidemotion.h"

#include <algorithm>
#include <cmath>

namespace lumetra {

QString motionName(Motion motion)
{
    switch (motion) {
    case Motion::Gentle:
        return QStringLiteral("gentle");
    case Motion::Strong:
        return QStringLiteral("strong");
    case Motion::None:
        break;
    }
    return QStringLiteral("none");
}

std::optional<Motion> motionFromName(QStringView name)
{
    for (const Motion m : {Motion::None, Motion::Gentle, Motion::Strong}) {
        if (name == motionName(m))
            return m;
    }
    return std::nullopt;
}

namespace {

// Eases in and out: no speed at either end, so a slide's motion neither
// starts nor stops with a jolt.
double ease(double u)
{
    return u * u * (3 - 2 * u);
}

// A rectangle of w x h centred in the area as fitSlide centres a picture.
QRectF centredInArea(double w, double h, const QSize &area)
{
    const int left = std::max(0, int((area.width() - w) * 0.5));
    const int top = std::max(0, int((area.height() - h) * 0.5));
    return QRectF(left, top, w, h);
}

// The point a zoom keeps in place, as fractions of the picture: the centre,
// then one third in from each side and edge in turn.
QPointF zoomFocus(int index)
{
    static constexpr double Points[5][2] = {
        {1.0 / 2, 1.0 / 2}, // centre
        {1.0 / 3, 1.0 / 2}, // one third in from the left
        {2.0 / 3, 1.0 / 2}, // from the right
        {1.0 / 2, 1.0 / 3}, // from the top
        {1.0 / 2, 2.0 / 3}, // from the bottom
    };
    const int i = int(((index % 5) + 5) % 5);
    return QPointF(Points[i][0], Points[i][1]);
}

} // namespace

SlideMotion planSlideMotion(const MotionSlide &slide)
{
    SlideMotion m;
    const int W = slide.picture.width();
    const int H = slide.picture.height();
    m.m_picture = QSizeF(W, H);
    const SlidePlacement fit = fitSlide(W, H, slide.area.width(), slide.area.height(), slide.autoSize,
                                        slide.heightMargin);
    m.m_target = QRectF(fit.left, fit.top, fit.width, fit.height);
    m.m_panFrom = m.m_panTo = QRectF(0, 0, W, H);

    if (slide.motion == Motion::None || !slide.autoSize || W <= 0 || H <= 0)
        return m;
    // The room the fit fills (see the header): a pan fills it too.
    const long long roomW = 0LL + slide.area.width() - ShowWidthAllowance;
    const long long roomH = 0LL + slide.area.height() - slide.heightMargin;
    if (roomW <= 0 || roomH <= 0 || fit.width <= 0 || fit.height <= 0)
        return m;

    const double pictureAspect = double(W) / H;
    const double roomAspect = double(roomW) / double(roomH);
    if (pictureAspect > MotionPanRatio * roomAspect) {
        // Fill the room's height (at most twice the picture's own pixels) and
        // as much of its width as the picture covers at that scale; show the
        // whole height and travel across the rest.
        const double th = std::min<double>(double(roomH), MotionMaxScale * H);
        const double tw = std::floor(std::min<double>(double(roomW), W * (th / H)));
        const double sw = std::min<double>(W, tw * H / th);
        m.m_target = centredInArea(tw, th, slide.area);
        m.m_panFrom = QRectF(0, 0, sw, H);
        m.m_panTo = QRectF(W - sw, 0, sw, H);
        m.m_kind = SlideMotion::Kind::PanAcross;
    } else if (roomAspect > MotionPanRatio * pictureAspect) {
        // The same on end: fill the width, travel from top to bottom.
        const double tw = std::min<double>(double(roomW), MotionMaxScale * W);
        const double th = std::floor(std::min<double>(double(roomH), H * (tw / W)));
        const double sh = std::min<double>(H, th * W / tw);
        m.m_target = centredInArea(tw, th, slide.area);
        m.m_panFrom = QRectF(0, 0, W, sh);
        m.m_panTo = QRectF(0, H - sh, W, sh);
        m.m_kind = SlideMotion::Kind::PanDown;
    } else {
        // The target stays the fitted picture's place; the source narrows
        // towards the focus. The fit never enlarges, so even the end of a
        // Strong zoom stays below twice the picture's own pixels.
        const double zoom = slide.motion == Motion::Strong ? StrongZoom : GentleZoom;
        const bool in = slide.index % 2 == 0;
        m.m_zoomFrom = in ? 1.0 : zoom;
        m.m_zoomTo = in ? zoom : 1.0;
        const QPointF f = zoomFocus(slide.index);
        m.m_focus = QPointF(f.x() * W, f.y() * H);
        m.m_kind = in ? SlideMotion::Kind::ZoomIn : SlideMotion::Kind::ZoomOut;
    }
    // A small picture whose pan is all on the screen at twice its size has
    // nowhere to travel.
    if ((m.m_kind == SlideMotion::Kind::PanAcross || m.m_kind == SlideMotion::Kind::PanDown)
        && m.m_panFrom == m.m_panTo)
        m.m_kind = SlideMotion::Kind::Still;
    return m;
}

bool SlideMotion::moves() const
{
    switch (m_kind) {
    case Kind::PanAcross:
    case Kind::PanDown:
        return m_panFrom != m_panTo;
    case Kind::ZoomIn:
    case Kind::ZoomOut:
        return m_zoomFrom != m_zoomTo;
    case Kind::Still:
        break;
    }
    return false;
}

MotionFrame SlideMotion::atProgress(double progress) const
{
    // Before the start (or not a number) is the start, after the end the end.
    const double u = progress >= 0 ? std::min(progress, 1.0) : 0.0;
    const double e = ease(u);
    MotionFrame f;
    f.target = m_target;
    switch (m_kind) {
    case Kind::Still:
        f.source = m_panFrom;
        break;
    case Kind::PanAcross:
    case Kind::PanDown:
        // Weighted so that the ends are exactly the pan's ends.
        f.source = QRectF((1 - e) * m_panFrom.x() + e * m_panTo.x(), (1 - e) * m_panFrom.y() + e * m_panTo.y(),
                          m_panFrom.width(), m_panFrom.height());
        break;
    case Kind::ZoomIn:
    case Kind::ZoomOut: {
        // Evenly on a logarithmic scale; a factor of 1 comes out exact.
        const double z = std::exp((1 - e) * std::log(m_zoomFrom) + e * std::log(m_zoomTo));
        const double W = m_picture.width();
        const double H = m_picture.height();
        const double w = std::min(W, W / z);
        const double h = std::min(H, H / z);
        // The focus keeps its place on the screen: it divides the source as
        // it divides the whole picture.
        const double x = std::clamp(m_focus.x() * (1 - 1 / z), 0.0, W - w);
        const double y = std::clamp(m_focus.y() * (1 - 1 / z), 0.0, H - h);
        f.source = QRectF(x, y, w, h);
        break;
    }
    }
    return f;
}

MotionFrame SlideMotion::at(double elapsed, double duration) const
{
    return atProgress(duration > 0 ? elapsed / duration : 0.0);
}

double SlideMotion::largestScale() const
{
    // The smallest source of the slide is its largest view.
    double w = m_panFrom.width();
    if (m_kind == Kind::ZoomIn || m_kind == Kind::ZoomOut)
        w = m_picture.width() / std::max(m_zoomFrom, m_zoomTo);
    return w > 0 ? m_target.width() / w : 0.0;
}

MotionFrame slideMotionFrame(const MotionSlide &slide, double elapsed, double duration)
{
    return planSlideMotion(slide).at(elapsed, duration);
}

QSize motionDecodeSize(const MotionSlide &slide)
{
    const int W = slide.picture.width();
    const int H = slide.picture.height();
    if (W <= 0 || H <= 0)
        return QSize();
    const SlideMotion m = planSlideMotion(slide);
    // The frame with the smallest source: the end of a zoom in, the start of
    // a zoom out; any frame of a pan or a still slide.
    const MotionFrame f = m.atProgress(m.kind() == SlideMotion::Kind::ZoomOut ? 0.0 : 1.0);
    if (f.source.width() <= 0 || f.source.height() <= 0)
        return QSize();
    // Per axis, so that a still slide decodes at exactly its fitted size. The
    // slack keeps a product that should be whole from rounding up a pixel.
    const auto need = [](double pixels, double target, double source, int whole) {
        const double n = std::ceil(pixels * target / source - 1e-6);
        return int(std::clamp(n, 0.0, double(whole)));
    };
    return QSize(need(W, f.target.width(), f.source.width(), W),
                 need(H, f.target.height(), f.source.height(), H));
}

} // namespace lumetra
