// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "show/showcaption.h"
#include "show/ui/slideloader.h"

#include <QObject>
#include <QRect>
#include <QSize>
#include <functional>

class QAction;
class QLabel;
class QScrollArea;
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
};

} // namespace lumetra
