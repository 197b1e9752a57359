// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/ui/slidestage.h"

#include "document/showdocument.h"
#include "show/showsettings.h"
#include "show/ui/captionbar.h"
#include "show/ui/crossfade.h"
#include "show/ui/showimage.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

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
    pnNoPicFound->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    pnNoPicFound->setAutoFillBackground(true);
    pnNoPicFound->hide();
    area->addWidget(pnNoPicFound, 0, 0);
    column.addLayout(area, 1);

    // The caption bar under the image: bold sans-serif text 13 pixels high,
    // elided to the window's width.
    pnCaption = new CaptionBar(&host);
    pnCaption->hide();
    column.addWidget(pnCaption);

    m_crossfade = new Crossfade(&host);
    connect(&m_loader, &SlideLoader::loaded, this, &SlideStage::slideLoaded);
}

SlideStage::~SlideStage()
{
    m_loader.reset();
}

void SlideStage::reset()
{
    m_loader.reset();
    m_crossfade->finish();
    m_loading = false;
    m_displayed = -1;
    m_wanted = -1;
}

void SlideStage::showSlide(int index)
{
    m_wanted = index;
    heightMargin = ShowHeightMargin;
    m_wantedCaption = slideCaption(m_doc.slideCaptions, index, m_showCaptions.isChecked());
    const QString path = index >= 0 && index < m_doc.slideFiles.count() ? m_doc.slideFiles.at(index)
                                                                         : QString();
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
    m_ticket = 0; // a held slide may come before load() returns
    const quint64 ticket = m_loader.load(request);
    if (m_loading)
        m_ticket = ticket;
}

SlideRequest SlideStage::requestFor(int index, const QSize &area) const
{
    SlideRequest r;
    r.path = m_doc.slideFiles.at(index);
    r.area = area;
    r.autoSize = m_doc.autoSize();
    r.heightMargin = heightMargin;
    return r;
}

void SlideStage::slideLoaded(quint64 ticket, const SlideImage &slide)
{
    if (ticket != m_ticket && m_ticket != 0)
        return; // a slide the user has already stepped past
    present(slide);
}

QRect SlideStage::fadeRegion() const
{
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
    const bool fade = fadeMs > 0 && !firstOfShow && (!m_fadeAllowed || m_fadeAllowed())
        && m_wanted != m_displayed;
    // The picture as it is, for the fade; a fade under way ends first.
    m_crossfade->finish();
    QPixmap from;
    QRect region;
    if (fade) {
        region = fadeRegion();
        from = m_host.grab(region);
    }

    m_displayed = m_wanted;
    if (m_wantedCaption.found) {
        pnCaption->setText(m_wantedCaption.text);
        pnCaption->setVisible(m_wantedCaption.visible);
    } else {
        // A slide without a caption entry shows no other slide's caption.
        pnCaption->clear();
        pnCaption->hide();
    }
    if (m_host.layout())
        m_host.layout()->activate();

    if (!slide.ok) {
        jpgImage->hide();
        jpgImage->setPicture(QImage());
        pnNoPicFound->setText(
            QCoreApplication::translate("lumetra::TfmShow", "Cannot read: %1").arg(slide.request.path));
        pnNoPicFound->show();
        pnNoPicFound->raise();
    } else {
        pnNoPicFound->hide();
        const SlidePlacement &p = slide.place;
        const QSize area = slide.request.area;
        jpgImage->setPicture(slide.image);
        jpgImage->setGeometry(p.left, p.top, p.width, p.height);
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
        const QPixmap to = m_host.grab(region);
        const double rate = m_host.screen() ? m_host.screen()->refreshRate() : 60.0;
        m_crossfade->start(from, to, fadeMs, rate);
    }
    emit presented(m_displayed, slide.ok);
    prefetchNeighbours();
}

QSize SlideStage::areaWith(bool captionVisible) const
{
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
    const QList<int> around = m_neighbours ? m_neighbours() : QList<int>();
    for (int index : around) {
        if (index < 0 || index >= m_doc.slideFiles.count())
            continue;
        const SlideCaption caption = slideCaption(m_doc.slideCaptions, index, m_showCaptions.isChecked());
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
    if (m_loading) {
        const QSize area = areaWith(m_wantedCaption.visible);
        if (area != m_lastArea)
            requestDisplayed(requestFor(m_wanted, area));
        return;
    }
    if (ImageScroll->size() == m_lastArea || !jpgImage->isVisible())
        return;
    m_wanted = m_displayed;
    m_wantedCaption = slideCaption(m_doc.slideCaptions, m_displayed, m_showCaptions.isChecked());
    // The bar stays as it is (Hide Caption does not refit).
    m_wantedCaption.visible = pnCaption->isVisible();
    m_wantedCaption.text = pnCaption->text();
    requestDisplayed(requestFor(m_displayed, ImageScroll->size()));
}

} // namespace lumetra
