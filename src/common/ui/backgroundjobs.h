// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/threadhandover.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace lumetra {

// Work (a decode, mostly) on worker threads, each result handed back to the
// owner's thread. Every job carries a stop flag: work that heeds it (a
// JpegLoader told to abort when it is set) ends early once nobody wants its
// result, and what it posts back then is for the owner to drop.
//
// The owner never waits for a job. Its destructor stops every job and
// returns; a job still running then owns everything it touches (its own
// copies, and the channel back, which no longer leads anywhere) and ends on
// its own. The workers are shared by all owners, so a job left behind never
// holds up a new owner's work.
class BackgroundJobs : public QObject {
    Q_OBJECT
public:
    using StopFlag = std::shared_ptr<std::atomic_bool>;
    // Hands results back to the owner's thread; safe from any thread.
    class HandBack {
    public:
        // `work` runs on the owner's thread, in the order posted, unless the
        // owner has gone by then.
        void post(std::function<void()> work);

    private:
        friend class BackgroundJobs;
        struct Channel;
        explicit HandBack(std::shared_ptr<Channel> channel) : m_channel(std::move(channel)) {}
        std::shared_ptr<Channel> m_channel;
    };
    // Runs on a worker. It reads only what it was given (copies): the owner
    // may be gone while it runs.
    using Work = std::function<void(const std::atomic_bool &stop, HandBack &handBack)>;

    explicit BackgroundJobs(QObject *owner = nullptr);
    ~BackgroundJobs() override;

    // Starts `work`; the flag returned stops it.
    StopFlag start(Work work);
    // Stops every job under way.
    void stopAll();
    // Waits for this owner's jobs under way to end (benchmarks, tests).
    void waitForIdle();
    // This owner's jobs under way.
    int running() const;

private:
    std::shared_ptr<HandBack::Channel> m_channel;
    std::vector<std::weak_ptr<std::atomic_bool>> m_flags;
};

} // namespace lumetra
