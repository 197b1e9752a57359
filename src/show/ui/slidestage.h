// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "show/showcaption.h"
#include "show/ui/crossfade.h"
#include "show/ui/slideloader.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <functional>

class QAction;
class QLabel;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class QWidget;

namespace lumetra {

class CaptionBar;
class Crossfade;
class ShowDocument;
class ShowImage;
struct ShowSettings;

// Where the show's slides appear: the image area (jpgImage in a scrolled
// area, with the unreadable-slide panel over it) and the caption bar under
// it. It asks the loader for the slide the show wants, keeps the slide on
// screen until that one is ready, then presents picture and caption together,
// at once or crossfading as the user's settings say, and reads the slides
// around it ahead.
//
// With motion on, a slide moves as the motion rule says (planSlideMotion),
// drawn at the display's frame rate; the caption bar stays still. Its motion
// starts when it arrives (its first frame is the rule's frame at 0) and runs
// for the show's delay and the crossfade out; a crossfade blends the two
// moving pictures. The motion's clock stops while the show is paused. The
// show's timer and stepping know nothing of it: motion only draws.
class SlideStage : public QObject {
    Q_OBJECT
public:
    // Builds the image area and the caption bar into `column` of `host`.
    SlideStage(QWidget &host, QVBoxLayout &column, const ShowDocument &doc, QAction &showCaptions,
               const ShowSettings &settings);
    ~SlideStage() override;

    // The slides to read ahead (the ones the show may step to next).
    void setNeighbours(std::function<QList<int>()> neighbours) { m_neighbours = std::move(neighbours); }
    // Whether a change of slide may crossfade now (the window shows, the
    // screen is not blanked).
    void setFadeAllowed(std::function<bool()> allowed) { m_fadeAllowed = std::move(allowed); }

    // The caption, then the decode of slide `index`; the slide on screen
    // stays until it is ready.
    void showSlide(int index);
    // The slide on screen, or the one under way, fitted again to the area as
    // it now is.
    void refit();
    // The show ended or starts: nothing on screen, nothing pending or held.
    void reset();
    // The show runs (motion goes on) or is paused (motion holds where it is).
    void setMotionRunning(bool on);
    bool isMotionRunning() const { return m_motionRunning; }

    // The motion's clock, in milliseconds (tests drive one of their own).
    void setClock(std::function<qint64()> now);
    // Whether the slide on screen moves, where its motion stands (its time
    // and the frame the rule gives for it), and the frame painted last.
    bool isMoving() const;
    qint64 motionElapsed() const;
    MotionFrame motionFrame() const;
    MotionFrame paintedFrame() const;

    // The slide on screen (-1 before the first) and whether its decode is
    // still under way.
    int displayed() const { return m_displayed; }
    bool isLoading() const { return m_loading; }
    // Whether anything (a slide, or one under way) needs fitting again.
    bool hasSlide() const { return m_displayed >= 0 || m_loading; }
    SlideLoader &loader() { return m_loader; }
    Crossfade &crossfade() { return *m_crossfade; }
    QWidget *canvas() const { return m_canvas; }

    QScrollArea *ImageScroll = nullptr;
    ShowImage *jpgImage = nullptr;
    QLabel *pnNoPicFound = nullptr;
    CaptionBar *pnCaption = nullptr;
    // The margin of the fit test; showSlide sets it to 6 for every slide.
    int heightMargin = ShowHeightMargin;

signals:
    // A slide's decode ended and it is on screen (ok) or reported unreadable.
    void presented(int index, bool ok);

private:
    // Asks the loader for the slide on screen; its answer may come at once.
    void requestDisplayed(const SlideRequest &request);
    void slideLoaded(quint64 ticket, const SlideImage &slide);
    // The slide asked for is ready: caption and picture change together.
    void present(const SlideImage &slide);
    void prefetchNeighbours();
    // The image area as it will be with the caption bar shown or hidden.
    QSize areaWith(bool captionVisible) const;
    SlideRequest requestFor(int index, const QSize &area) const;
    // The region a crossfade covers: the image area and the caption bar.
    QRect fadeRegion() const;

    // A slide that moves, as it is on screen.
    struct Moving {
        QImage image;
        QSize natural;
        SlideMotion motion;
        qint64 start = 0;   // on the motion clock
        double duration = 0; // milliseconds
        bool valid() const { return !image.isNull(); }
    };
    qint64 motionNow() const;
    MotionFrame frameOf(const Moving &slide) const;
    // One side of a crossfade: a picture of `region` as the stage shows it
    // now; a moving slide is drawn over it, frame by frame, by the fade.
    Crossfade::Side fadeSide(const QRect &region) const;
    void startFrames();

    QWidget &m_host;
    const ShowDocument &m_doc;
    QAction &m_showCaptions;
    const ShowSettings &m_settings;
    std::function<QList<int>()> m_neighbours;
    std::function<bool()> m_fadeAllowed;
    SlideLoader m_loader;
    QWidget *m_canvas = nullptr;
    Crossfade *m_crossfade = nullptr;
    quint64 m_ticket = 0;
    int m_displayed = -1;
    int m_wanted = -1; // the slide asked for, shown once it is ready
    SlideCaption m_wantedCaption;
    QSize m_lastArea; // the area the slide on screen was fitted into
    bool m_loading = false;
    bool m_fresh = false; // the slide asked for arrives anew (not refitted)

    Moving m_moving;
    QTimer *m_frames = nullptr; // the display's frame rate while a slide moves
    QElapsedTimer m_wall;
    std::function<qint64()> m_now;
    bool m_motionRunning = true;
    qint64 m_frozenAt = 0; // the motion clock while paused
    qint64 m_pausedFor = 0; // time the show spent paused
};

} // namespace lumetra
