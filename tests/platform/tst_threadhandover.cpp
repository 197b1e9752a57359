// SPDX-License-Identifier: GPL-3.0-or-later
// Work passed to a thread pool and back to the owner's thread.
#include "platform/threadhandover.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <vector>

using namespace lumetra;

class TestThreadHandOver : public QObject {
    Q_OBJECT
private slots:
    void workRunsInTheOwnersThreadInPostedOrder();
    void workPostedAfterTheOwnerWentIsDropped();
};

// Four pool tasks each post a numbered run of work back: all of it runs on the
// owner's thread, each task's work in the order it was posted, none twice.
void TestThreadHandOver::workRunsInTheOwnersThreadInPostedOrder()
{
    QObject owner;
    auto *handOver = new ThreadHandOver(&owner);
    QThreadPool pool;
    pool.setMaxThreadCount(4);
    constexpr int Tasks = 4, Posts = 50;
    std::vector<std::vector<int>> seen(Tasks);
    int wrongThread = 0;
    QThread *const ownerThread = QThread::currentThread();
    for (int t = 0; t < Tasks; ++t) {
        startOnPool(pool, [handOver, t, &seen, &wrongThread, ownerThread] {
            for (int i = 0; i < Posts; ++i)
                handOver->post([t, i, &seen, &wrongThread, ownerThread] {
                    if (QThread::currentThread() != ownerThread)
                        ++wrongThread;
                    seen[t].push_back(i);
                });
        });
    }
    pool.waitForDone();
    QTRY_VERIFY([&] {
        for (const auto &s : seen)
            if (int(s.size()) < Posts)
                return false;
        return true;
    }());
    QCoreApplication::processEvents();
    QCOMPARE(wrongThread, 0);
    std::vector<int> expected(Posts);
    for (int i = 0; i < Posts; ++i)
        expected[i] = i;
    for (const auto &s : seen)
        QCOMPARE(s, expected);
}

// An owner destroyed with work still queued: the work never runs.
void TestThreadHandOver::workPostedAfterTheOwnerWentIsDropped()
{
    auto ran = std::make_shared<std::atomic<int>>(0);
    {
        QObject owner;
        auto *handOver = new ThreadHandOver(&owner);
        QThreadPool pool;
        startOnPool(pool, [handOver, ran] { handOver->post([ran] { ++*ran; }); });
        pool.waitForDone();
    }
    QCoreApplication::processEvents();
    QCOMPARE(ran->load(), 0);
}

QTEST_GUILESS_MAIN(TestThreadHandOver)
#include "tst_threadhandover.moc"
