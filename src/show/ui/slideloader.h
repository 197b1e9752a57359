// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/ui/backgroundjobs.h"
#include "platform/filepart.h"
#include "platform/filestamp.h"
#include "show/slidefit.h"
#include "show/slidemotion.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>

namespace lumetra {

// One slide to show: its file and the image area it is fitted into.
struct SlideRequest {
    QString path;
    QSize area;                 // the image area, SW x SH
    bool autoSize = true;       // "Fit Image to &Window"
    int heightMargin = ShowHeightMargin;
    // The motion the slide is shown with, and its place in the show, which
    // the motion depends on.
    Motion motion = Motion::None;
    int index = 0;
};

// A slide read and decoded at the size it is displayed.
struct SlideImage {
    SlideRequest request;
    bool ok = false;
    QImage image;        // the displayed size when the fit shrank it
    QSize natural;       // the upright image's own size
    SlidePlacement place;
    FileStamp stamp;     // the file as it was when decoded
    QString error;
    // A slide the motion rule places (drawnByMotion): its motion, and the
    // image decoded once, sharp enough for its largest view
    // (motionDecodeSize, within the decode budget). Otherwise the image is
    // the fitted picture and the motion is still.
    SlideMotion motion;
    bool drawnByMotion = false;
};

// Reads the slide and decodes it straight at its displayed size (libjpeg
// scales in the DCT domain, so a 24-megapixel photo shown in a window is never
// decoded whole). Runs on any thread. Images larger than maxPixels are not
// decoded (ok stays false, error says why); 0 means no bound. A request with
// motion (fitting on) whose slide moves, or rests where the rule places it
// otherwise than the fit, is decoded for its motion. Once `stop` is
// set (by any thread) the decode ends early and gives no picture.
SlideImage decodeSlide(const SlideRequest &request, qint64 maxPixels = 0,
                       const std::atomic_bool *stop = nullptr);
// The same for a slide whose bytes are `bytes` (a whole file, or a part of a
// show read in place); no file stamp is taken.
SlideImage decodeSlide(const SlideRequest &request, const FilePart &bytes, qint64 maxPixels = 0,
                       const std::atomic_bool *stop = nullptr);

// Decodes the show's slides off the user-interface thread, one "current"
// slide at a time (a newer request makes an older one's result stale, and
// only the newest waiting request is decoded next), and reads the slides
// around it ahead of time. Decoded slides are held within a memory budget
// (three screen-sized images: the previous, the current and the next), so
// stepping either way is served from memory. What is held is chosen by what
// may be shown next, not by age: the slide asked for last and the slides
// read ahead around it (the slide just left among them, whichever way the
// show went) stay, and a slide no longer wanted goes first. A held image is
// used only when its file is unchanged (path, size and modification time)
// and the display size it was decoded for still holds; otherwise the slide
// is read as usual.
class SlideLoader : public QObject {
    Q_OBJECT
public:
    explicit SlideLoader(QObject *parent = nullptr);
    ~SlideLoader() override;

    // Asks for a slide; `loaded` brings it with the returned ticket. A held
    // slide that still holds comes before this call returns.
    quint64 load(const SlideRequest &request);
    // The slides to read ahead, most wanted first; replaces the earlier list.
    // These and the slide asked for last are the ones kept.
    void prefetch(const QList<SlideRequest> &requests);
    void prefetch(const SlideRequest &request) { prefetch(QList<SlideRequest>{request}); }
    // Forgets what is pending and held (the show ended); decodes under way
    // stop.
    void reset();

    // Images held at most, and the bytes they may take together. An image
    // larger than the budget is shown but not held.
    static constexpr int MaxHeld = 3;
    // The paths held, least wanted first (tests).
    QStringList heldPaths() const;
    void setBudget(qint64 bytes) { m_budget = bytes; trim(); }
    qint64 budget() const { return m_budget; }
    qint64 heldBytes() const;
    int heldCount() const { return int(m_held.size()); }
    // The budget for slides shown on a screen of `screenArea`: MaxHeld
    // slides fitted to it. A fitted slide is at most as wide and as tall as
    // the screen's longer side (the fit scales by the larger overflow, so the
    // other side may overflow the area and scroll, but never past that).
    static qint64 budgetFor(const QSize &screenArea);

    bool prefetchEnabled = true;
    // Held slides that were shown / that no longer held.
    int prefetchHits = 0;
    int prefetchMisses = 0;
    // Decodes started, shown or read ahead.
    int decodes = 0;
    // Waits for the decodes under way (benchmarks, tests). Nothing else waits
    // for a decode: a decode nobody wants any more stops reading its file,
    // also when the loader goes.
    void waitForIdle();

    // What decodes a slide on a worker (decodeSlide; tests put a decode of
    // their own here). It runs with copies only: the loader may be gone.
    using Decoder = std::function<SlideImage(const SlideRequest &, qint64 maxPixels, const std::atomic_bool *stop)>;
    void setDecoder(Decoder decoder) { m_decoder = std::move(decoder); }

    // Read ahead only images up to this many pixels (a 100-megapixel photo
    // shown at its natural size is read when it is shown).
    static constexpr qint64 MaxPrefetchPixels = 64LL * 1000 * 1000;

signals:
    void loaded(quint64 ticket, const lumetra::SlideImage &slide);

private:
    void startCurrent(const SlideRequest &request, quint64 ticket);
    void currentDone(quint64 ticket, const SlideImage &slide);
    void startPrefetch();
    void prefetchDone(quint64 generation, const SlideImage &slide);
    void hold(const SlideImage &slide);
    void trim();
    // How much a held slide is wanted: 0 for the slide asked for last, then
    // the slides to read ahead in their order; slides wanted by none come
    // after them, the longest unused last.
    int rank(qsizetype heldIndex) const;
    // A held slide for the request, placed for its area, if one still holds;
    // one that no longer holds is dropped.
    std::optional<SlideImage> takeHeld(const SlideRequest &request, bool count);
    // The slide fits the request now: same file, unchanged, and the same
    // display size. Gives it placed for the request's area.
    std::optional<SlideImage> usable(const SlideImage &held, const SlideRequest &request) const;

    // One worker for the slide on screen, one for the next; decoded slides
    // come back to the loader's thread through them.
    BackgroundJobs *m_jobs = new BackgroundJobs(this);
    BackgroundJobs::StopFlag m_currentStop; // stops the decode of the slide asked for
    Decoder m_decoder;
    quint64 m_ticket = 0;           // the latest load
    bool m_currentBusy = false;
    std::optional<std::pair<SlideRequest, quint64>> m_pending;
    quint64 m_prefetchGeneration = 0;
    bool m_prefetchBusy = false;
    QString m_prefetchPath;         // the slide being read ahead
    QList<SlideRequest> m_wanted;   // still to read ahead
    quint64 m_awaitingPrefetch = 0; // a load waiting for the read-ahead under way
    SlideRequest m_awaitingRequest;
    QList<SlideImage> m_held;       // least recently used first
    QStringList m_keep;             // the slide asked for last, then those read ahead
    qint64 m_budget = 3LL * 1920 * 1080 * 4;
};

} // namespace lumetra

Q_DECLARE_METATYPE(lumetra::SlideImage)
