// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/threadhandover.h"

namespace lumetra {

ThreadHandOver::~ThreadHandOver()
{
    // The owner has waited for the threads that post; the lock orders their
    // last post before this.
    std::lock_guard lock(m_mutex);
    m_posted.clear();
}

void ThreadHandOver::post(std::function<void()> work)
{
    std::lock_guard lock(m_mutex);
    m_posted.push_back(std::move(work));
    // By name, so that the queued call is Qt's own and carries nothing of
    // ours: the work itself passes through the mutex. Queued under the lock,
    // so that the destructor's lock comes after the whole post.
    QMetaObject::invokeMethod(this, "runPosted", Qt::QueuedConnection);
}

void ThreadHandOver::runPosted()
{
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(m_mutex);
        posted.swap(m_posted);
    }
    for (std::function<void()> &work : posted)
        work();
}

} // namespace lumetra
