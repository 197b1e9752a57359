// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QThreadPool>

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);
#endif

namespace lumetra {

// Work passed between threads: to a thread pool, and back to the thread of an
// object. Both hand-overs are visible to ThreadSanitizer, which cannot see
// through the ones inside Qt (its libraries are not built with it): there,
// every capture a task reads would be reported as a race with the thread that
// wrote it.

// Hands a task to a thread pool; what the caller wrote before the call
// happens before the task runs. Outside ThreadSanitizer: QThreadPool::start.
inline void startOnPool(QThreadPool &pool, std::function<void()> task)
{
#if defined(__SANITIZE_THREAD__)
    // The captures live in the function's own heap block from here on; moving
    // the function only moves the pointer to it. The task reads nothing of it
    // before the acquire, so the mark can be one address for every pool.
    static char handedOver;
    task = [inner = std::move(task)] {
        __tsan_acquire(&handedOver);
        inner();
    };
    __tsan_release(&handedOver);
#endif
    pool.start(std::move(task));
}

// Runs work, posted from any thread, in the thread of its owner, in the order
// posted, from the owner's event loop. Destroyed with the owner; work not yet
// run then is dropped.
class ThreadHandOver : public QObject {
    Q_OBJECT
public:
    explicit ThreadHandOver(QObject *owner) : QObject(owner) {}
    ~ThreadHandOver() override;

    void post(std::function<void()> work);

private:
    Q_INVOKABLE void runPosted();

    std::mutex m_mutex;
    std::vector<std::function<void()>> m_posted;
};

} // namespace lumetra
