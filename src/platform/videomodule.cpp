// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/videomodule.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

namespace lumetra {

namespace {

// Only warnings and above from this category are shown unless logging rules turn the lower levels
// on.
Q_LOGGING_CATEGORY(lcVideoModule, "lumetra.video", QtWarningMsg)

const QString ModuleName = QStringLiteral("lumetra-video.so");

} // namespace

QStringList videoModuleCandidates(const QString &executableFolder, const QString &libFolder)
{
    const QDir here(executableFolder);
    // Two paths in this order: with executableFolder "/usr/bin" and libFolder "lib64" they are
    // "/usr/bin/lumetra-video.so" and, after cleanPath folds the "..",
    // "/usr/lib64/lumetra/modules/lumetra-video.so".
    return {here.filePath(ModuleName),
            QDir::cleanPath(here.filePath(QStringLiteral("../") + libFolder + QStringLiteral("/lumetra/modules/")
                                          + ModuleName))};
}

VideoModule::VideoModule(QStringList candidates)
    : m_candidates(std::move(candidates))
{
}

void VideoModule::load()
{
    // A failed attempt also counts, so every later call gets the same null factories and the
    // warning is logged once; the callers hold m_mutex.
    if (m_tried)
        return;
    m_tried = true;
    QStringList reasons;
    for (const QString &path : m_candidates) {
        // Absent files add no reason, so when no candidate exists the log says the module is not
        // installed.
        if (!QFileInfo(path).isFile())
            continue;
        QLibrary library(path);
        auto fn = reinterpret_cast<VideoModuleFactoryFn>(library.resolve(VideoModuleFactory));
        if (fn) {
            // The QLibrary is not unloaded here, and its destruction leaves the module loaded, so
            // the factories stay valid for the rest of the run.
            m_factory = fn;
            // The song decoder factory may be absent; newSongDecoder() then returns nullptr while
            // encoders still work.
            m_songFactory = reinterpret_cast<SongDecoderFactoryFn>(library.resolve(SongDecoderFactory));
            m_loadedFrom = path;
            break;
        }
        // A file that loads but lacks the factory gives its reason and is unloaded before the next
        // candidate is tried.
        reasons.append(library.errorString());
        library.unload();
    }
    if (!m_factory)
        qCWarning(lcVideoModule, "no video writer: %s",
                  qPrintable(reasons.isEmpty()
                                 ? QStringLiteral("%1 is not installed").arg(m_candidates.join(QStringLiteral(", ")))
                                 : reasons.join(QStringLiteral("; "))));
}

std::unique_ptr<VideoEncoder> VideoModule::newEncoder()
{
    VideoModuleFactoryFn factory = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        load();
        // Only the pointer is copied under the lock; the factory runs outside it, so threads
        // making writers do not wait on one another.
        factory = m_factory;
    }
    return std::unique_ptr<VideoEncoder>(factory ? factory() : nullptr);
}

std::unique_ptr<SongDecoder> VideoModule::newSongDecoder()
{
    SongDecoderFactoryFn factory = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        load();
        factory = m_songFactory;
    }
    return std::unique_ptr<SongDecoder>(factory ? factory() : nullptr);
}

QString VideoModule::loadedFrom() const
{
    const std::lock_guard lock(m_mutex);
    return m_loadedFrom;
}

} // namespace lumetra
