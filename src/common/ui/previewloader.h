// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/previewfit.h"
#include "common/ui/backgroundjobs.h"
#include "common/ui/thumbnailstore.h"
#include "platform/filestamp.h"
#include "platform/threadhandover.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QHash>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <optional>

namespace lumetra {

// The preview of one file, ready to be drawn: the picture at the size shown,
// or why there is none.
struct PreviewPicture {
    QString path;
    bool ok = false;
    QImage image;          // exactly place.width x place.height
    QSize natural;         // the upright picture's own size
    PreviewPlacement place;
    FileStamp stamp;       // the file as it was when read
    bool fromThumbnail = false;
    bool abandoned = false; // stopped on the way: nobody wanted it any more
};

// A thumbnail made by a decode, to be written once its picture is shown.
struct ThumbnailToWrite {
    ThumbnailBucket bucket = ThumbnailBucket::Large;
    ThumbnailSubject subject;
    QImage image;
    QSize natural;
};

// Reads the file's preview: from a thumbnail in the shared cache when one
// holds and is large enough, else by decoding the JPEG at a reduced scale,
// after which the thumbnail is written for the next time (or the file is
// recorded as unreadable). Files the cache must not know (see
// ThumbnailStore::allows) are decoded and nothing is written. Runs on any
// thread. Once `abandon` is set (by any thread) the decode stops early and
// the result is marked abandoned: no picture, nothing written or recorded.
// With `later`, a thumbnail to write is handed back there instead of being
// written, so that the picture can be shown first.
PreviewPicture preparePreview(const QString &path, const ThumbnailStore &store,
                              const QStringList &keepOut = {},
                              const std::atomic_bool *abandon = nullptr,
                              std::optional<ThumbnailToWrite> *later = nullptr);

// Prepares previews off the user-interface thread. One request is current at
// a time; a newer one makes it stale, and its result is never shown. Beside
// it the neighbours the user may step to next are read ahead, so that the
// step paints at once. Nothing queues up: at any moment only the current file
// and its neighbours are wanted: the current file alone until its picture is
// shown, then the neighbours, which a free worker takes in turn when not yet
// prepared or under way. Work on a file no longer wanted is stopped, so that
// the worker comes free for the one that is. Finished pictures are held (a few dozen
// small images) and used again while their file is unchanged.
class PreviewLoader : public QObject {
    Q_OBJECT
public:
    // Without a store that knows the program's cache folder (setStore), no
    // thumbnail is read or written: previews are decoded.
    explicit PreviewLoader(QObject *parent = nullptr);
    ~PreviewLoader() override;

    // Asks for the preview of `path` and reads `ahead` (most likely first)
    // in the background. True when the picture was ready and `ready` was
    // emitted before this returned.
    bool request(const QString &path, const QStringList &ahead);
    // The current request, if any, is dropped; its result will not come.
    void cancel();
    // A held picture of the file that still holds, if any.
    std::optional<PreviewPicture> held(const QString &path);
    // Folders whose files get no thumbnails (the open show's working folder).
    void setKeepOut(const QStringList &folders) { m_keepOut = folders; }
    const QStringList &keepOut() const { return m_keepOut; }
    const ThumbnailStore &store() const { return m_store; }
    // The thumbnail cache used from the next preview prepared on.
    void setStore(const ThumbnailStore &store) { m_store = store; }

    // Waits for the work under way (benchmarks, tests, shutdown).
    void waitForIdle();
    // Forgets the held pictures (benchmarks: a first visit again).
    void forget();
    // Worker threads (default 2: both neighbours read ahead at once).
    void setWorkers(int n);

signals:
    // The current request's picture; once per request.
    void ready(const lumetra::PreviewPicture &picture);

private:
    void schedule();
    // Stops the work on files that are not in `wanted`.
    void abandonAllBut(const QStringList &wanted);
    void start(const QString &path);
    void finished(const PreviewPicture &picture);
    void hold(const PreviewPicture &picture);

    ThumbnailStore m_store;
    QStringList m_keepOut;
    // Prepared pictures come back to the loader's thread through it.
    BackgroundJobs *m_jobs = new BackgroundJobs(this);
    int m_workers = 2;
    QString m_current;       // awaited, not yet delivered
    QStringList m_ahead;
    // Files under way, each with the flag that stops its decode.
    QHash<QString, std::shared_ptr<std::atomic_bool>> m_running;
    QList<PreviewPicture> m_held; // most recent first
};

} // namespace lumetra

Q_DECLARE_METATYPE(lumetra::PreviewPicture)
