// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/ui/slidestage.h"

#include "document/showdocument.h"
#include "show/showsettings.h"
#include "show/ui/captionbar.h"
#include "show/ui/crossfade.h"
#include "show/ui/motionpainter.h"
#include "show/ui/showimage.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace lumetra {

SlideStage::SlideStage(QWidget &host, QVBoxLayout &column, const ShowDocument &doc,
                       QAction &showCaptions, const ShowSettings &settings)
    : QObject(&host)
    , m_host(host)
    , m_doc(doc)
    , m_showCaptions(showCaptions)
    , m_settings(settings)
{
    // The image area, with the unreadable-slide panel over it.
    auto *area = new QGridLayout;
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    // The scroll area does not resize its canvas: present() sizes the canvas to the picture's far
    // edges, so the area scrolls only along an axis the picture overflows.
    ImageScroll = new QScrollArea(&host);
    ImageScroll->setObjectName(QStringLiteral("ImageScroll"));
    ImageScroll->setFrameShape(QFrame::NoFrame);
    ImageScroll->setWidgetResizable(false);
    ImageScroll->setFocusPolicy(Qt::NoFocus);
    ImageScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_canvas = new QWidget;
    m_canvas->setObjectName(QStringLiteral("ImageCanvas"));
    jpgImage = new ShowImage(m_canvas);
    jpgImage->hide();
    ImageScroll->setWidget(m_canvas);
    area->addWidget(ImageScroll, 0, 0);

    pnNoPicFound = new QLabel(&host);
    pnNoPicFound->setObjectName(QStringLiteral("pnNoPicFound"));
    pnNoPicFound->setTextFormat(Qt::PlainText);
    pnNoPicFound->setAlignment(Qt::AlignCenter);
    pnNoPicFound->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnNoPicFound->setWordWrap(true);
    // Ignored sizes keep the panel's wrapped text from changing the size of the image area that
    // slides are fitted to.
    pnNoPicFound->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    pnNoPicFound->setAutoFillBackground(true);
    pnNoPicFound->hide();
    // The panel shares the scroll area's grid cell, so when shown and raised it covers the image
    // area.
    area->addWidget(pnNoPicFound, 0, 0);
    column.addLayout(area, 1);

    // The caption bar under the image: bold sans-serif text 13 pixels high,
    // elided to the window's width.
    pnCaption = new CaptionBar(&host);
    pnCaption->hide();
    column.addWidget(pnCaption);

    m_crossfade = new Crossfade(&host);
    // Every decoded or held slide comes back through slideLoaded, which drops results for slides
    // already stepped past.
    connect(&m_loader, &SlideLoader::loaded, this, &SlideStage::slideLoaded);

    m_wall.start();
    // By default motion time is milliseconds since the stage was built; setClock can replace this
    // source.
    m_now = [this] { return m_wall.elapsed(); };
    m_frames = new QTimer(this);
    m_frames->setTimerType(Qt::PreciseTimer);
    // Each tick repaints the moving picture at the refresh rate startFrames chose.
    connect(m_frames, &QTimer::timeout, this, [this] {
        // Under a crossfade the fade draws the moving pictures.
        if (!m_crossfade->isRunning())
            jpgImage->update();
    });
}

void SlideStage::setClock(std::function<qint64()> now)
{
    // After a new clock, motion time restarts frozen at the new clock's present value, with no
    // pause carried over.
    m_now = std::move(now);
    m_pausedFor = 0;
    m_frozenAt = m_now();
}

qint64 SlideStage::motionNow() const
{
    // While running, motion time is the clock less the pause offset; while paused it stays at the
    // frozen value. Example: the stage pauses at motion time 5000, so m_frozenAt is 5000. It
    // resumes when the clock reads 9000, so m_pausedFor becomes 4000 and motionNow() again gives
    // 5000, carrying on from where it stopped.
    return m_motionRunning ? m_now() - m_pausedFor : m_frozenAt;
}

void SlideStage::setMotionRunning(bool on)
{
    if (on == m_motionRunning)
        return;
    if (on) {
        m_pausedFor = m_now() - m_frozenAt;
        m_motionRunning = true;
        startFrames();
    } else {
        m_frozenAt = motionNow();
        m_motionRunning = false;
        m_frames->stop();
        jpgImage->update(); // where the motion stands now
    }
}

MotionFrame SlideStage::frameOf(const Moving &slide) const
{
    // The frame is chosen by the motion time since the slide started, measured against the slide's
    // whole duration.
    return slide.motion.at(double(motionNow() - slide.start), slide.duration);
}

bool SlideStage::isMoving() const
{
    return m_moving.valid() && m_moving.motion.moves();
}

qint64 SlideStage::motionElapsed() const
{
    return m_moving.valid() ? motionNow() - m_moving.start : 0;
}

MotionFrame SlideStage::motionFrame() const
{
    return m_moving.valid() ? frameOf(m_moving) : MotionFrame();
}

MotionFrame SlideStage::paintedFrame() const
{
    return jpgImage->paintedFrame();
}

void SlideStage::startFrames()
{
    // Frames tick only for a slide that moves while motion runs; a still slide or a paused show
    // needs no repaints.
    if (!isMoving() || !m_motionRunning) {
        m_frames->stop();
        return;
    }
    // Screens reporting no usable refresh rate get 60 Hz. Example: at 144 Hz the interval is
    // int(6.94) = 6 ms; qMax keeps it at least 1 ms.
    const double rate = m_host.screen() && m_host.screen()->refreshRate() > 1 ? m_host.screen()->refreshRate()
                                                                             : 60.0;
    m_frames->start(qMax(1, int(1000.0 / rate)));
}

Crossfade::Side SlideStage::fadeSide(const QRect &region) const
{
    Crossfade::Side side;
    // With no moving slide on screen, one still grab of the region is the whole side.
    if (!m_moving.valid() || !jpgImage->isVisible()) {
        side.ground = m_host.grab(region);
        return side;
    }
    // The ground without the picture; the picture moves over it.
    jpgImage->hide();
    side.ground = m_host.grab(region);
    jpgImage->show();
    const QPoint origin = ImageScroll->viewport()->mapTo(&m_host, QPoint(0, 0)) - region.topLeft();
    const QRect area(origin, ImageScroll->viewport()->size());
    // The lambda captures a copy of the current slide, so the outgoing side keeps drawing the old
    // slide even after present() replaces m_moving. Because frameOf reads the live motion time,
    // the picture keeps moving during the fade.
    side.moving = [this, slide = m_moving, origin, area](QPainter &p) {
        p.save();
        p.setClipRect(area, Qt::IntersectClip);
        drawMotionFrame(p, slide.image, slide.natural, frameOf(slide), origin);
        p.restore();
    };
    return side;
}

SlideStage::~SlideStage()
{
    // Stops decodes under way and drops whatever the loader holds.
    m_loader.reset();
}

void SlideStage::reset()
{
    m_loader.reset();
    m_crossfade->finish();
    m_loading = false;
    // With no slide displayed, the next present() counts as the first of a show and never fades.
    m_displayed = -1;
    m_wanted = -1;
    m_moving = Moving();
    m_frames->stop();
    // A moving picture draws its frames from m_moving, which was just cleared, so the picture is
    // replaced by an empty one.
    if (jpgImage->isMoving())
        jpgImage->setPicture(QImage());
    // Each show starts running.
    if (!m_motionRunning)
        setMotionRunning(true);
}

void SlideStage::showSlide(int index)
{
    m_wanted = index;
    m_fresh = true;
    // Every requested slide starts with the default margin.
    heightMargin = ShowHeightMargin;
    m_wantedCaption = slideCaption(m_doc.slideCaptions, index, m_showCaptions.isChecked());
    const QString path = index >= 0 && index < m_doc.slideFiles.count() ? m_doc.slideFiles.at(index)
                                                                         : QString();
    // If a slide has no caption entry or no file, it is presented at once as unreadable, and no
    // decode starts.
    if (!m_wantedCaption.found || path.isEmpty()) {
        SlideImage failed;
        failed.request.path = path;
        m_ticket = 0;
        present(failed);
        return;
    }
    // The slide on screen stays until this one is ready; it is fitted to the
    // image area as it will be with this slide's caption bar.
    if (m_host.layout())
        m_host.layout()->activate();
    requestDisplayed(requestFor(index, areaWith(m_wantedCaption.visible)));
}

void SlideStage::requestDisplayed(const SlideRequest &request)
{
    m_lastArea = request.area;
    m_loading = true;
    // If a held slide is still usable, load() emits it synchronously. slideLoaded accepts it
    // because m_ticket is 0, and present() clears m_loading. In that case the ticket is not
    // stored.
    m_ticket = 0; // a held slide may come before load() returns
    const quint64 ticket = m_loader.load(request);
    if (m_loading)
        m_ticket = ticket;
}

SlideRequest SlideStage::requestFor(int index, const QSize &area) const
{
    SlideRequest r;
    // The index must be within slideFiles, and every caller checks this first.
    r.path = m_doc.slideFiles.at(index);
    r.area = area;
    r.autoSize = m_doc.autoSize();
    r.heightMargin = heightMargin;
    r.motion = m_settings.motion;
    r.index = index;
    return r;
}

void SlideStage::slideLoaded(quint64 ticket, const SlideImage &slide)
{
    // A zero ticket means no decode is awaited by ticket, so any slide the loader sends is
    // accepted.
    if (ticket != m_ticket && m_ticket != 0)
        return; // a slide the user has already stepped past
    present(slide);
}

QRect SlideStage::fadeRegion() const
{
    // The fade covers the image area, plus the caption bar when it is shown.
    QRect r = ImageScroll->geometry();
    if (pnCaption->isVisible())
        r = r.united(pnCaption->geometry());
    return r;
}

void SlideStage::present(const SlideImage &slide)
{
    m_loading = false;
    const bool firstOfShow = m_displayed < 0;
    const int fadeMs = m_settings.transitionMilliseconds();
    // Refitting the same slide never fades. A fade also needs a nonzero transition time, a slide
    // shown before in this show, and the approval of the optional m_fadeAllowed hook.
    const bool fade = fadeMs > 0 && !firstOfShow && (!m_fadeAllowed || m_fadeAllowed())
        && m_wanted != m_displayed;
    // The picture as it is, for the fade; a fade under way ends first.
    m_crossfade->finish();
    Crossfade::Side from;
    QRect region;
    if (fade) {
        region = fadeRegion();
        // The outgoing side is grabbed before any widget changes.
        from = fadeSide(region);
    }
    // A slide that arrives anew starts its motion; one fitted again goes on.
    const bool fresh = std::exchange(m_fresh, false) || m_wanted != m_displayed;
    const qint64 start = fresh || !m_moving.valid() ? motionNow() : m_moving.start;

    m_displayed = m_wanted;
    if (m_wantedCaption.found) {
        pnCaption->setText(m_wantedCaption.text);
        pnCaption->setVisible(m_wantedCaption.visible);
    } else {
        // A slide without a caption entry shows no other slide's caption.
        pnCaption->clear();
        pnCaption->hide();
    }
    // The layout is activated after the caption bar's visibility changes, so the geometry used for
    // placing and grabbing is current.
    if (m_host.layout())
        m_host.layout()->activate();

    m_moving = Moving();
    if (!slide.ok) {
        jpgImage->hide();
        jpgImage->setPicture(QImage());
        pnNoPicFound->setText(
            QCoreApplication::translate("lumetra::TfmShow", "Cannot read: %1").arg(slide.request.path));
        pnNoPicFound->show();
        pnNoPicFound->raise();
    } else if (slide.drawnByMotion) {
        pnNoPicFound->hide();
        m_moving.image = slide.image;
        m_moving.natural = slide.natural;
        m_moving.motion = slide.motion;
        m_moving.start = start;
        // The motion spans the slide's timer interval plus its fade. Example: 5000 + 1000 gives
        // 6000 ms.
        m_moving.duration = double(m_doc.showTimerInterval()) + m_settings.transitionMilliseconds();
        // Every frame lies within the motion's target, inside the image area.
        const QRect box = slide.motion.target().toAlignedRect();
        jpgImage->setMovingPicture(slide.image, slide.natural, [this] { return frameOf(m_moving); },
                                   -box.topLeft());
        jpgImage->setGeometry(box);
        // QRect's right() is inclusive, so the canvas adds 1. Example: a box at (10,20) sized
        // 100x50 has right() 109, so the canvas is 110 wide.
        m_canvas->resize(qMax(1, box.right() + 1), qMax(1, box.bottom() + 1));
        ImageScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        ImageScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        ImageScroll->horizontalScrollBar()->setValue(0);
        ImageScroll->verticalScrollBar()->setValue(0);
        jpgImage->show();
    } else {
        pnNoPicFound->hide();
        const SlidePlacement &p = slide.place;
        const QSize area = slide.request.area;
        jpgImage->setPicture(slide.image);
        jpgImage->setGeometry(p.left, p.top, p.width, p.height);
        // qMax keeps the canvas at least 1x1 for a slide whose area was too small for any picture,
        // which still arrives ok.
        m_canvas->resize(qMax(1, p.left + p.width), qMax(1, p.top + p.height));
        // The area scrolls along an axis the picture overflows.
        ImageScroll->setHorizontalScrollBarPolicy(p.left + p.width > area.width() ? Qt::ScrollBarAlwaysOn
                                                                                   : Qt::ScrollBarAlwaysOff);
        ImageScroll->setVerticalScrollBarPolicy(p.top + p.height > area.height() ? Qt::ScrollBarAlwaysOn
                                                                                  : Qt::ScrollBarAlwaysOff);
        ImageScroll->horizontalScrollBar()->setValue(0);
        ImageScroll->verticalScrollBar()->setValue(0);
        jpgImage->show();
    }
    if (fade) {
        // The image area and the caption bar together keep their place
        // whether the bar shows or not.
        m_crossfade->setGeometry(region);
        // The incoming side is grabbed after the new slide is laid out and shown. The 60 Hz rate
        // is used only when the host has no screen.
        Crossfade::Side to = fadeSide(region);
        const double rate = m_host.screen() ? m_host.screen()->refreshRate() : 60.0;
        m_crossfade->start(std::move(from), std::move(to), fadeMs, rate);
    }
    startFrames();
    emit presented(m_displayed, slide.ok);
    prefetchNeighbours();
}

QSize SlideStage::areaWith(bool captionVisible) const
{
    // The area is derived for the caption bar as it will be. Example: with an 800x560 area and a
    // visible 20-pixel bar, a slide without a caption gets 800x580.
    QSize area = ImageScroll->size();
    if (pnCaption->isVisible() && !captionVisible)
        area.rheight() += pnCaption->height();
    else if (!pnCaption->isVisible() && captionVisible)
        area.rheight() -= pnCaption->height();
    return area;
}

void SlideStage::prefetchNeighbours()
{
    QList<SlideRequest> wanted;
    // Neighbour indices come from the m_neighbours hook. Without the hook the list is empty, which
    // clears what is still to be read ahead.
    const QList<int> around = m_neighbours ? m_neighbours() : QList<int>();
    for (int index : around) {
        if (index < 0 || index >= m_doc.slideFiles.count())
            continue;
        const SlideCaption caption = slideCaption(m_doc.slideCaptions, index, m_showCaptions.isChecked());
        // Slides without a caption entry are shown as unreadable without a decode, so they are not
        // read ahead.
        if (caption.found)
            wanted << requestFor(index, areaWith(caption.visible));
    }
    m_loader.prefetch(wanted);
}

void SlideStage::refit()
{
    // The slide on screen, or the one under way, is fitted again to the area
    // as it now is: a full screen, or a window the user resized.
    const int index = m_loading ? m_wanted : m_displayed;
    if (index < 0 || !m_host.isVisible() || index >= m_doc.slideFiles.count())
        return;
    if (m_host.layout())
        m_host.layout()->activate();
    // A slide still decoding is requested again only if its area really changed; otherwise the
    // decode under way still fits.
    if (m_loading) {
        const QSize area = areaWith(m_wantedCaption.visible);
        if (area != m_lastArea)
            requestDisplayed(requestFor(m_wanted, area));
        return;
    }
    // An unchanged area needs nothing, and an unreadable slide is not read again.
    if (ImageScroll->size() == m_lastArea || !jpgImage->isVisible())
        return;
    m_wanted = m_displayed;
    m_wantedCaption = slideCaption(m_doc.slideCaptions, m_displayed, m_showCaptions.isChecked());
    // The bar stays as it is (Hide Caption does not refit).
    m_wantedCaption.visible = pnCaption->isVisible();
    m_wantedCaption.text = pnCaption->text();
    // The caption bar keeps its state, so the scroll area's present size is already the right
    // area.
    requestDisplayed(requestFor(m_displayed, ImageScroll->size()));
}

} // namespace lumetra
