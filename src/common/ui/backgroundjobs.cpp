// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/backgroundjobs.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace lumetra {

// The way back to the owner, shared by the owner and its jobs: whichever
// ends last frees it. The owner cuts it when it goes.
struct BackgroundJobs::HandBack::Channel {
    std::mutex mutex;
    std::condition_variable idle;
    ThreadHandOver *handOver = nullptr; // null once the owner has gone
    int running = 0;
};

namespace {
// The workers of every owner. Each owner keeps to its own number of jobs at
// once; the pool leaves room beside them for jobs whose owner has gone and
// that are still ending.
QThreadPool &workers()
{
    // Ended with the program: jobs still running then (each told to stop)
    // are waited for.
    static QThreadPool pool;
    static const bool sized = [] {
        pool.setMaxThreadCount(qMax(6, QThread::idealThreadCount() + 4));
        return true;
    }();
    Q_UNUSED(sized);
    return pool;
}
} // namespace

void BackgroundJobs::HandBack::post(std::function<void()> work)
{
    const std::lock_guard lock(m_channel->mutex);
    if (m_channel->handOver)
        m_channel->handOver->post(std::move(work));
}

BackgroundJobs::BackgroundJobs(QObject *owner)
    : QObject(owner)
    , m_channel(std::make_shared<HandBack::Channel>())
{
    m_channel->handOver = new ThreadHandOver(this);
}

BackgroundJobs::~BackgroundJobs()
{
    stopAll();
    // The jobs still running post nowhere from now on; the hand-over goes
    // with this object, and what it holds with it.
    const std::lock_guard lock(m_channel->mutex);
    m_channel->handOver = nullptr;
}

BackgroundJobs::StopFlag BackgroundJobs::start(Work work)
{
    std::erase_if(m_flags, [](const std::weak_ptr<std::atomic_bool> &f) { return f.expired(); });
    auto stop = std::make_shared<std::atomic_bool>(false);
    m_flags.push_back(stop);
    {
        const std::lock_guard lock(m_channel->mutex);
        ++m_channel->running;
    }
    startOnPool(workers(), [channel = m_channel, stop, work = std::move(work)] {
        HandBack handBack(channel);
        try {
            work(*stop, handBack);
        } catch (...) {
            // Nothing may leave a worker thread; the work says what failed
            // in its result where that matters.
        }
        const std::lock_guard lock(channel->mutex);
        if (--channel->running == 0)
            channel->idle.notify_all();
    });
    return stop;
}

void BackgroundJobs::stopAll()
{
    for (const std::weak_ptr<std::atomic_bool> &f : m_flags) {
        if (const StopFlag stop = f.lock())
            stop->store(true);
    }
}

void BackgroundJobs::waitForIdle()
{
    std::unique_lock lock(m_channel->mutex);
    m_channel->idle.wait(lock, [this] { return m_channel->running == 0; });
}

int BackgroundJobs::running() const
{
    const std::lock_guard lock(m_channel->mutex);
    return m_channel->running;
}

} // namespace lumetra
