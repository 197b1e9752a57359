// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures that move: the slow pan and zoom across a slide, as one rule that
// the show window and the video export both draw from, so the two cannot
// drift. Given a slide's picture, the image area it is shown in, the motion
// chosen and the slide's place in the show, the rule gives for any time
// within the slide the part of the picture shown and where it goes.
//
// The shapes:
// - A picture much wider than the room (its aspect ratio more than
//   MotionPanRatio times the room's) fills the room's height and travels from
//   its left end to its right end over the slide's time, so the whole picture
//   is seen. One much taller than the room fills the room's width and travels
//   from top to bottom. Pans do this at either strength.
// - Any other picture starts from the fitted picture (the whole picture where
//   and as large as the show's fit puts it, fitSlide) and zooms slowly to
//   110 % (Gentle) or 125 % (Strong) by the end of the slide's time, towards a
//   point that stays where it is on the screen: the centre for the first
//   slide, then one third in from the left side, the right side, the top
//   edge, the bottom edge, and round again. Slides with an even place zoom in
//   (from the fitted picture), those with an odd place zoom out (ending on
//   the fitted picture), so consecutive slides alternate.
//
// The room. The show's fit leaves ShowWidthAllowance pixels of the area's
// width and the height margin free (room for a scroll bar in a window), and
// it does so in full screen and in the video alike: the video's frame is the
// full-screen show on a screen of the frame's size, so one rule serves both.
// A pan fills the same room the fit fills, the area less those margins and
// centred as the fit centres: "filling the screen's height" leaves the 3
// pixels above and below that every fitted picture of the screen's shape
// keeps. So every frame of every slide lies within one box, a pan lines up
// with the still slides around it (and with them in a crossfade), and the
// first frame of a zoom is exactly today's fitted picture. The screen's
// shape in the two tests above is the room's shape for the same reason.
//
// Limits. Every source rectangle lies inside the picture, so nothing outside
// it is ever shown. No frame draws the picture at more than MotionMaxScale
// times its own pixels: a pan of a small picture fills as much of the room as
// that allows and travels only what still overflows, so a small photo moves
// less or not at all (at twice its size). A zoom never meets the limit: the
// fit never enlarges and 125 % is below it. The target rectangle stays the
// same for the whole slide; the source keeps the target's proportions (for a
// zoom to within the pixel the fit rounds its size to, as the fitted picture
// does today). The path eases in and out (smoothstep: no jolt at the start or
// the end), and a zoom's factor changes evenly on a logarithmic scale, so it
// seems to zoom at one pace.
//
// No motion: with Motion::None, with fitting off, for a picture without pixels
// or an area with no room, every frame is the picture as fitSlide places it.
// The motion is fixed by the picture, the area, the strength and the slide's
// place in the show: the same slide moves the same way in the show and in the
// video.
//
// Time: `elapsed` runs from 0 when the slide arrives to `duration`, in one
// unit (the show counts milliseconds). Before 0 gives the first frame, beyond
// the duration the last, so a slide held longer (automatic advance off) rests
// where its motion ended. A zoom-out slide's first frame is its zoomed view,
// the start of its own motion; its last is the fitted picture.
#include "show/slidefit.h"

#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringView>
#include <optional>

namespace lumetra {

// How much a slide moves: the user's setting.
enum class Motion { None, Gentle, Strong };

// The setting's name in the user's settings and on the command line:
// "none", "gentle", "strong".
QString motionName(Motion motion);
// The motion of such a name (exact, lower case), or nothing.
std::optional<Motion> motionFromName(QStringView name);

// A picture more than this many times wider (or taller) than the room pans.
constexpr double MotionPanRatio = 1.4;
// The zoom at the end of a slide's time, as a factor of the fitted picture.
constexpr double GentleZoom = 1.10;
constexpr double StrongZoom = 1.25;
// No frame draws the picture at more than twice its own pixels.
constexpr double MotionMaxScale = 2.0;

// One slide as the rule sees it.
struct MotionSlide {
    QSize picture;            // the picture's upright size in its own pixels
    QSize area;               // the image area: the screen less the caption bar when it shows
    bool autoSize = true;     // Fit Image to Window
    int heightMargin = ShowHeightMargin;
    Motion motion = Motion::None;
    int index = 0;            // the slide's place in the show, from 0
};

// One frame: `source` (in the picture's own pixels) drawn into `target` (in
// the image area, where SlidePlacement places a still picture). A renderer
// that holds the picture decoded at another size scales `source` by the
// decoded size over the picture's.
struct MotionFrame {
    QRectF source;
    QRectF target;
    bool operator==(const MotionFrame &) const = default;
};

// A slide's motion over its time, worked out once when the slide arrives;
// frames are then cheap to take.
class SlideMotion {
public:
    enum class Kind { Still, ZoomIn, ZoomOut, PanAcross, PanDown };

    Kind kind() const { return m_kind; }
    // Whether any two frames differ: a still frame can be drawn once.
    bool moves() const;
    // Where every frame of the slide is drawn.
    QRectF target() const { return m_target; }

    MotionFrame at(double elapsed, double duration) const;
    // The frame at `progress` of the slide's time (0 to 1, before easing).
    MotionFrame atProgress(double progress) const;

    // The largest factor between the picture's own pixels and the screen's
    // that any frame of the slide draws at.
    double largestScale() const;

private:
    friend SlideMotion planSlideMotion(const MotionSlide &slide);

    Kind m_kind = Kind::Still;
    QSizeF m_picture;
    QRectF m_target;
    // Pans: the source at the start and at the end.
    QRectF m_panFrom;
    QRectF m_panTo;
    // Zooms: the factor at the start and the end (1 is the whole picture),
    // and the point of the picture that stays in place.
    double m_zoomFrom = 1;
    double m_zoomTo = 1;
    QPointF m_focus;
};

SlideMotion planSlideMotion(const MotionSlide &slide);

// The rule in one call: the frame of `slide` at `elapsed` of `duration`.
MotionFrame slideMotionFrame(const MotionSlide &slide, double elapsed, double duration);

// The size to decode the whole picture at so that the slide's largest view is
// drawn from at least as many pixels as it covers on the screen: the fitted
// size for a still slide (what the show decodes today), up to 125 % of it
// for a Strong zoom, the picture at its pan scale for a pan. Never larger than
// the picture. Whether the decode budget allows it is the loader's question.
QSize motionDecodeSize(const MotionSlide &slide);

} // namespace lumetra
