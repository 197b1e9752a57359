// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/previewloader.h"

#include "platform/ui/jpegloader.h"

#include <QFileInfo>
#include <QMetaObject>

namespace lumetra {

namespace {

// Pictures held for stepping back and forth: each is at most 167 x 167.
constexpr int HeldPictures = 32;

QImage atShownSize(const QImage &image, const PreviewPlacement &place)
{
    // Held for stepping back and forth: without the file's text.
    const QSize shown(place.width, place.height);
    if (image.isNull() || image.size() == shown)
        return imageWithoutText(image);
    return imageWithoutText(image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace

PreviewPicture preparePreview(const QString &path, const ThumbnailStore &store,
                              const QStringList &keepOut, const std::atomic_bool *abandon,
                              std::optional<ThumbnailToWrite> *later)
{
    PreviewPicture p;
    p.path = path;
    p.stamp = FileStamp::of(path);
    if (!p.stamp.exists)
        return p;
    const std::optional<ThumbnailSubject> subject =
        store.allows(path, keepOut) ? thumbnailSubject(path, p.stamp) : std::nullopt;
    if (subject && store.hasFailure(*subject))
        return p;

    JpegLoader jpeg;
    if (abandon)
        jpeg.abortWhen(abandon);
    // A file that can be opened but holds no picture is recorded as such; one
    // that cannot be opened (permissions) may become readable unchanged.
    const auto failed = [&] {
        if (abandon && abandon->load())
            p.abandoned = true; // the file's bytes stopped coming: no verdict
        else if (subject && QFileInfo(path).isReadable())
            store.saveFailure(*subject);
        return p;
    };
    if (!jpeg.open(path))
        return failed();
    p.natural = jpeg.size();
    p.place = previewFit(p.natural.width(), p.natural.height());
    const QSize shown(p.place.width, p.place.height);

    if (subject) {
        const QImage thumb = store.find(*subject, p.natural, shown);
        if (!thumb.isNull()) {
            p.image = atShownSize(thumb, p.place);
            p.ok = !p.image.isNull();
            p.fromThumbnail = p.ok;
            if (p.ok)
                return p;
        }
    }

    // Decoded at the thumbnail's size when one is to be written (the preview
    // is a small step down from it), else straight at the size shown.
    std::optional<ThumbnailBucket> bucket;
    if (subject)
        bucket = thumbnailBucketToWrite(p.natural, shown);
    const QSize decodeAt = bucket ? thumbnailSize(p.natural, *bucket) : shown;
    // A picture too large for the decode budget is not a damaged file: the
    // refusal costs only the header and depends on the machine, so it is not
    // recorded.
    if (!jpeg.budget().allows(p.natural, decodeAt))
        return p;
    const QImage decoded = jpeg.read(decodeAt);
    // Stopped on the way: what came is not the picture.
    if (abandon && abandon->load()) {
        p.abandoned = true;
        return p;
    }
    if (decoded.isNull())
        return failed();
    p.image = atShownSize(decoded, p.place);
    p.ok = true;
    // A file rewritten while it was read gets no thumbnail.
    if (bucket && FileStamp::of(path) == p.stamp) {
        if (later)
            *later = ThumbnailToWrite{*bucket, *subject, decoded, p.natural};
        else
            store.save(*bucket, *subject, decoded, p.natural);
    }
    return p;
}

PreviewLoader::PreviewLoader(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<lumetra::PreviewPicture>();
}

// The jobs (a child) are told to stop; none is waited for.
PreviewLoader::~PreviewLoader() = default;

void PreviewLoader::waitForIdle()
{
    m_jobs->waitForIdle();
}

void PreviewLoader::setWorkers(int n)
{
    m_workers = qMax(1, n);
}

void PreviewLoader::forget()
{
    m_held.clear();
}

std::optional<PreviewPicture> PreviewLoader::held(const QString &path)
{
    for (qsizetype i = 0; i < m_held.size(); ++i) {
        if (m_held.at(i).path != path)
            continue;
        if (!(FileStamp::of(path) == m_held.at(i).stamp)) {
            m_held.removeAt(i);
            return std::nullopt;
        }
        m_held.move(i, 0);
        return m_held.first();
    }
    return std::nullopt;
}

bool PreviewLoader::request(const QString &path, const QStringList &ahead)
{
    m_ahead = ahead;
    if (std::optional<PreviewPicture> p = held(path)) {
        m_current.clear();
        emit ready(*p);
        schedule();
        return true;
    }
    m_current = path;
    schedule();
    return false;
}

void PreviewLoader::cancel()
{
    m_current.clear();
    m_ahead.clear();
    abandonAllBut({});
}

void PreviewLoader::abandonAllBut(const QStringList &wanted)
{
    for (auto it = m_running.cbegin(); it != m_running.cend(); ++it) {
        if (!wanted.contains(it.key()))
            it.value()->store(true);
    }
}

void PreviewLoader::schedule()
{
    // While the current picture is awaited it has the workers to itself: all
    // else stops, and the reading ahead resumes once it is shown. Two decodes
    // at once would each take longer, and the one awaited would wait behind
    // work the user already stepped past.
    const QStringList wanted = m_current.isEmpty() ? m_ahead : QStringList{m_current};
    abandonAllBut(wanted);
    for (const QString &path : std::as_const(wanted)) {
        if (m_running.size() >= m_workers)
            return;
        if (path.isEmpty() || m_running.contains(path))
            continue;
        if (path != m_current && held(path))
            continue;
        start(path);
    }
}

void PreviewLoader::start(const QString &path)
{
    const ThumbnailStore store = m_store;
    const QStringList keepOut = m_keepOut;
    m_running.insert(path, m_jobs->start([this, path, store, keepOut](const std::atomic_bool &abandon,
                                                                     BackgroundJobs::HandBack &handBack) {
        PreviewPicture p;
        std::optional<ThumbnailToWrite> later;
        try {
            p = preparePreview(path, store, keepOut, &abandon, &later);
        } catch (const std::exception &) {
            // Out of memory and the like: no picture, as for a file that
            // cannot be read; nothing may leave a worker thread.
            p = PreviewPicture();
            p.path = path;
        }
        handBack.post([this, p] { finished(p); });
        // The picture is on its way; its thumbnail is written meanwhile (a
        // thumbnail that cannot be written is simply not there next time).
        try {
            if (later)
                store.save(later->bucket, later->subject, later->image, later->natural);
        } catch (const std::exception &) {
        }
    }));
}

void PreviewLoader::finished(const PreviewPicture &picture)
{
    m_running.remove(picture.path);
    // Abandoned work has nothing to show; if its file is wanted again by now,
    // it starts afresh below.
    if (picture.abandoned) {
        schedule();
        return;
    }
    hold(picture);
    if (!m_current.isEmpty() && picture.path == m_current) {
        m_current.clear();
        emit ready(picture);
    }
    schedule();
}

void PreviewLoader::hold(const PreviewPicture &picture)
{
    for (qsizetype i = 0; i < m_held.size(); ++i) {
        if (m_held.at(i).path == picture.path) {
            m_held.removeAt(i);
            break;
        }
    }
    m_held.prepend(picture);
    while (m_held.size() > HeldPictures)
        m_held.removeLast();
}

} // namespace lumetra
