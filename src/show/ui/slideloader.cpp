// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/ui/slideloader.h"

#include "platform/ui/jpegloader.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>

namespace lumetra {

SlideImage decodeSlide(const SlideRequest &request, const FilePart &bytes, qint64 maxPixels,
                       const std::atomic_bool *stop)
{
    SlideImage s;
    s.request = request;
    JpegLoader jpeg;
    if (stop)
        jpeg.abortWhen(stop);
    if (!jpeg.open(bytes)) {
        s.error = jpeg.errorString();
        return s;
    }
    s.natural = jpeg.size();
    s.place = fitSlide(s.natural.width(), s.natural.height(), request.area.width(),
                       request.area.height(), request.autoSize, request.heightMargin);
    if (maxPixels > 0 && qint64(s.natural.width()) * s.natural.height() > maxPixels) {
        s.error = QCoreApplication::translate("ShowWindow", "too large to read ahead");
        return s;
    }
    if (request.motion != Motion::None && request.autoSize && s.place.width > 0 && s.place.height > 0) {
        MotionSlide m;
        m.picture = s.natural;
        m.area = request.area;
        m.autoSize = request.autoSize;
        m.heightMargin = request.heightMargin;
        m.motion = request.motion;
        m.index = request.index;
        const SlideMotion planned = planSlideMotion(m);
        const QRectF fitted(s.place.left, s.place.top, s.place.width, s.place.height);
        if (planned.moves() || planned.atProgress(0).target != fitted) {
            // Decoded once, sharp enough for the slide's largest view, within
            // the decode budget (a reduced decode when the picture is too
            // large for it).
            const QSize size = jpeg.budget().fit(s.natural, motionDecodeSize(m));
            if (!size.isEmpty())
                s.image = jpeg.read(size);
            if (stop && stop->load()) {
                s.image = QImage();
                s.error = QStringLiteral("stopped");
                return s;
            }
            if (!s.image.isNull()) {
                s.ok = true;
                s.motion = planned;
                s.drawnByMotion = true;
                return s;
            }
            // Not even a reduced decode: the still slide's own read says why.
            if (!jpeg.open(bytes)) {
                s.error = jpeg.errorString();
                return s;
            }
        }
    }
    if (s.place.width <= 0 || s.place.height <= 0) {
        // An area too small to show anything: nothing to decode.
        s.ok = true;
        return s;
    }
    s.image = jpeg.read(QSize(s.place.width, s.place.height));
    if (stop && stop->load()) {
        // What came is not the picture; nobody wants it.
        s.image = QImage();
        s.error = QStringLiteral("stopped");
        return s;
    }
    if (s.image.isNull()) {
        s.error = jpeg.errorString();
        return s;
    }
    s.ok = true;
    return s;
}

SlideImage decodeSlide(const SlideRequest &request, qint64 maxPixels, const std::atomic_bool *stop)
{
    const FileStamp stamp = FileStamp::of(request.path);
    if (!stamp.exists) {
        SlideImage s;
        s.request = request;
        s.error = JpegLoader().errorString();
        return s;
    }
    SlideImage s = decodeSlide(request, FilePart::whole(request.path), maxPixels, stop);
    // A file rewritten while it was decoded gives no stamp to trust.
    if (FileStamp::of(request.path) == stamp)
        s.stamp = stamp;
    return s;
}

SlideLoader::SlideLoader(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<lumetra::SlideImage>();
    m_decoder = [](const SlideRequest &request, qint64 maxPixels, const std::atomic_bool *stop) {
        return decodeSlide(request, maxPixels, stop);
    };
}

// The jobs (a child) are told to stop; the GUI thread never waits for a
// photo to decode.
SlideLoader::~SlideLoader() = default;

void SlideLoader::waitForIdle()
{
    m_jobs->waitForIdle();
}

qint64 SlideLoader::budgetFor(const QSize &screenArea)
{
    const qint64 side = qMax(1, qMax(screenArea.width(), screenArea.height()));
    return qint64(MaxHeld) * side * side * 4;
}

QStringList SlideLoader::heldPaths() const
{
    QList<std::pair<int, QString>> ranked;
    for (qsizetype i = 0; i < m_held.size(); ++i)
        ranked.append({rank(i), m_held.at(i).request.path});
    std::sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList paths;
    for (const auto &r : ranked)
        paths << r.second;
    return paths;
}

qint64 SlideLoader::heldBytes() const
{
    qint64 bytes = 0;
    for (const SlideImage &s : m_held)
        bytes += s.image.sizeInBytes();
    return bytes;
}

void SlideLoader::hold(const SlideImage &slide)
{
    if (!slide.ok || !slide.stamp.exists || slide.image.sizeInBytes() > m_budget)
        return;
    m_held.removeIf([&](const SlideImage &h) { return h.request.path == slide.request.path; });
    m_held.append(slide);
    trim();
}

int SlideLoader::rank(qsizetype heldIndex) const
{
    const qsizetype keep = m_keep.indexOf(m_held.at(heldIndex).request.path);
    if (keep >= 0)
        return int(keep);
    // Wanted by none: the least recently used goes first.
    return int(m_keep.size() + m_held.size() - heldIndex);
}

void SlideLoader::trim()
{
    // The least wanted goes first, which may be the slide just decoded: a
    // slide read ahead never pushes out one more likely to be shown.
    while (!m_held.isEmpty() && (m_held.size() > MaxHeld || heldBytes() > m_budget)) {
        qsizetype worst = 0;
        for (qsizetype i = 1; i < m_held.size(); ++i) {
            if (rank(i) > rank(worst))
                worst = i;
        }
        m_held.removeAt(worst);
    }
}

void SlideLoader::reset()
{
    m_jobs->stopAll();
    ++m_ticket; // results under way are stale
    ++m_prefetchGeneration;
    m_pending.reset();
    m_held.clear();
    m_keep.clear();
    m_wanted.clear();
    m_awaitingPrefetch = 0;
    m_prefetchBusy = false;
    m_prefetchPath.clear();
}

std::optional<SlideImage> SlideLoader::usable(const SlideImage &held,
                                              const SlideRequest &request) const
{
    if (!held.ok || held.request.path != request.path || !held.stamp.exists)
        return std::nullopt;
    // Decoded for another motion, or for another place in the show; a
    // moving slide's path depends on the whole area.
    if (held.request.motion != request.motion
        || (request.motion != Motion::None && held.request.index != request.index)
        || (held.drawnByMotion && held.request.area != request.area))
        return std::nullopt;
    if (!(FileStamp::of(request.path) == held.stamp))
        return std::nullopt;
    const SlidePlacement now = fitSlide(held.natural.width(), held.natural.height(),
                                        request.area.width(), request.area.height(),
                                        request.autoSize, request.heightMargin);
    if (now.width != held.place.width || now.height != held.place.height)
        return std::nullopt;
    SlideImage s = held;
    s.request = request;
    s.place = now; // same size; the place follows the area as it is now
    return s;
}

std::optional<SlideImage> SlideLoader::takeHeld(const SlideRequest &request, bool count)
{
    for (qsizetype i = 0; i < m_held.size(); ++i) {
        if (m_held.at(i).request.path != request.path)
            continue;
        std::optional<SlideImage> s = usable(m_held.at(i), request);
        if (!s) {
            m_held.removeAt(i);
            if (count)
                ++prefetchMisses;
            return std::nullopt;
        }
        if (count)
            ++prefetchHits;
        m_held.move(i, m_held.size() - 1); // used last
        return s;
    }
    return std::nullopt;
}

quint64 SlideLoader::load(const SlideRequest &request)
{
    const quint64 ticket = ++m_ticket;
    m_pending.reset();
    m_awaitingPrefetch = 0;
    // The slide asked for is the most wanted; the ones around it follow
    // with the next prefetch().
    m_keep.removeAll(request.path);
    m_keep.prepend(request.path);
    if (std::optional<SlideImage> s = takeHeld(request, true)) {
        emit loaded(ticket, *s);
        return ticket;
    }
    if (m_prefetchBusy && m_prefetchPath == request.path) {
        // The slide is being read ahead already: wait for it rather than
        // decode it twice.
        m_awaitingPrefetch = ticket;
        m_awaitingRequest = request;
        return ticket;
    }
    startCurrent(request, ticket);
    return ticket;
}

void SlideLoader::startCurrent(const SlideRequest &request, quint64 ticket)
{
    if (m_currentBusy) {
        // Only the latest request is worth decoding once the one under way
        // ends; the one under way is stale: it stops, and its result is
        // dropped.
        m_pending = std::make_pair(request, ticket);
        if (m_currentStop)
            m_currentStop->store(true);
        return;
    }
    m_currentBusy = true;
    ++decodes;
    m_currentStop = m_jobs->start([request, ticket, decode = m_decoder, this](const std::atomic_bool &stop,
                                                                             BackgroundJobs::HandBack &handBack) {
        const SlideImage s = decode(request, 0, &stop);
        handBack.post([this, ticket, s] { currentDone(ticket, s); });
    });
}

void SlideLoader::currentDone(quint64 ticket, const SlideImage &slide)
{
    m_currentBusy = false;
    if (ticket == m_ticket) {
        hold(slide);
        emit loaded(ticket, slide);
    }
    if (m_pending) {
        const auto [request, pendingTicket] = *m_pending;
        m_pending.reset();
        if (pendingTicket == m_ticket)
            startCurrent(request, pendingTicket);
    }
    startPrefetch();
}

void SlideLoader::prefetch(const QList<SlideRequest> &requests)
{
    if (!prefetchEnabled)
        return;
    // The slide asked for last, then the ones around it.
    if (!m_keep.isEmpty())
        m_keep = QStringList{m_keep.first()};
    for (const SlideRequest &r : requests)
        m_keep << r.path;
    m_wanted.clear();
    for (const SlideRequest &r : requests) {
        bool held = false;
        for (const SlideImage &h : m_held)
            held = held || usable(h, r).has_value();
        if (!held)
            m_wanted.append(r);
    }
    startPrefetch();
}

void SlideLoader::startPrefetch()
{
    // One read-ahead at a time, and none while the slide to show decodes.
    if (m_prefetchBusy || m_currentBusy || m_wanted.isEmpty())
        return;
    const SlideRequest request = m_wanted.takeFirst();
    const quint64 generation = ++m_prefetchGeneration;
    m_prefetchBusy = true;
    m_prefetchPath = request.path;
    ++decodes;
    m_jobs->start([request, generation, decode = m_decoder, this](const std::atomic_bool &stop,
                                                                 BackgroundJobs::HandBack &handBack) {
        const SlideImage s = decode(request, MaxPrefetchPixels, &stop);
        handBack.post([this, generation, s] { prefetchDone(generation, s); });
    });
}

void SlideLoader::prefetchDone(quint64 generation, const SlideImage &slide)
{
    if (generation != m_prefetchGeneration)
        return; // a reset replaced it
    m_prefetchBusy = false;
    m_prefetchPath.clear();
    hold(slide);
    if (m_awaitingPrefetch != 0) {
        const quint64 ticket = m_awaitingPrefetch;
        const SlideRequest request = m_awaitingRequest;
        m_awaitingPrefetch = 0;
        if (ticket == m_ticket) {
            if (std::optional<SlideImage> s = takeHeld(request, true))
                emit loaded(ticket, *s);
            else
                startCurrent(request, ticket);
        }
    }
    startPrefetch();
}

} // namespace lumetra
