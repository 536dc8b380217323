// The Win32 forms of LOCK, CONDITION and THREAD.

#include "platform/thread_win.h"
#include "support/watchdog.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

// The zero timeout turns the wait into a poll, so a test can look at a worker's state without
// blocking.
bool
isSignalled(HANDLE event)
{
    return WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
}

// A job that reports its thread, then blocks until released.
struct BLOCKER
{
    // The fields are atomic because the job's thread writes them while the test's thread reads
    // them, and the other way round for myRelease.
    std::atomic<DWORD> myThread{0};
    std::atomic<bool> myStarted{false};
    std::atomic<bool> myRelease{false};
    std::atomic<int> myRuns{0};

    static void *run(void *arg)
    {
        BLOCKER *b = static_cast<BLOCKER *>(arg);
        // The thread id is stored before myStarted is set, so whoever has seen the start can read
        // a valid id.
        b->myThread = GetCurrentThreadId();
        b->myStarted = true;
        while (!b->myRelease)
            Sleep(1);
        // Counted after the release, so a count of 1 means that the job ran to its end and did not
        // merely begin.
        b->myRuns++;
        return nullptr;
    }
    void waitStarted()
    {
        orb_onOwnThread([this] {
            while (!myStarted)
                Sleep(1);
        });
    }
};

} // namespace

TEST(ThreadWinTest, RecursiveLockAcrossThreads)
{
    LOCK lock;
    // The attempt has to come from another thread: the lock is recursive, so the holder's own
    // attempt would succeed. A lock that was taken is released on the same thread, leaving the
    // depth as it was.
    auto otherTakes = [&lock] {
        return orb_onOwnThread([&lock] {
            bool took = lock.tryToLock();
            if (took)
                lock.unlock();
            return took;
        });
    };
    lock.lock();
    lock.lock();
    // Asked by the holder itself at depth two, isLocked is expected to be false, so it does not
    // tell a thread that it holds the lock.
    EXPECT_FALSE(lock.isLocked());
    EXPECT_FALSE(otherTakes());
    // This brings the depth from two to one, and others must still be refused until the second
    // unlock.
    lock.unlock();
    EXPECT_FALSE(otherTakes());
    lock.unlock();
    EXPECT_TRUE(otherTakes());

    // A thread that blocks in lock gets it once both levels are released.
    std::atomic<bool> got{false};
    lock.lock();
    lock.lock();
    std::thread other([&] {
        lock.lock();
        got = true;
        lock.unlock();
    });
    lock.unlock();
    // Gives the other thread time to block. If it is slow to start, the check below still passes,
    // because one level is still held.
    Sleep(50);
    EXPECT_FALSE(got);
    lock.unlock();
    orb_onOwnThread([&] { other.join(); });
    EXPECT_TRUE(got);
}

TEST(ThreadWinTest, TriggerWithNobodyWaitingIsLost)
{
    LOCK lock;
    CONDITION cond;
    // Triggers made before anyone waits must not be stored up, or the waiter below would return at
    // once.
    cond.trigger();
    cond.trigger();
    std::atomic<bool> woken{false};
    std::thread waiter([&] {
        AUTOLOCK hold(lock);
        cond.wait(lock);
        woken = true;
    });
    // The waiter sleeps through the earlier triggers: only a new one wakes it.
    Sleep(200);
    EXPECT_FALSE(woken);
    orb_onOwnThread([&] {
        // The test cannot see when the waiter has fallen asleep, so it triggers again and again
        // until one arrives.
        while (!woken) {
            {
                // The inner scope lets go of the lock before the sleep, as the waiter needs it
                // back to return from wait.
                AUTOLOCK hold(lock);
                cond.trigger();
            }
            Sleep(1);
        }
    });
    waiter.join();
}

// The trigger comes as soon as the waiter has left the lock, mostly before it sleeps; each
// waiter waits exactly once, so a lost wake-up hangs the round.
TEST(ThreadWinTest, TriggerWakesAWaiterThatHasCountedItselfIn)
{
    for (int round = 0; round < 500; round++) {
        LOCK lock;
        CONDITION cond;
        // A plain bool is enough, since both threads touch it under the lock.
        bool waiting = false;
        std::thread waiter([&] {
            AUTOLOCK hold(lock);
            waiting = true;
            cond.wait(lock);
        });
        orb_onOwnThread([&] {
            for (;;) {
                AUTOLOCK hold(lock);
                // The waiter holds the lock from setting the flag until wait gives it up, so
                // seeing the flag here proves that it is already inside wait.
                if (waiting) {
                    cond.trigger();
                    return;
                }
            }
        });
        orb_onOwnThread([&] { waiter.join(); });
    }
}

TEST(ThreadWinTest, EveryTriggerWakesOneOfSeveralCountedWaiters)
{
    for (int round = 0; round < 200; round++) {
        LOCK lock;
        CONDITION cond;
        int waiting = 0;
        std::atomic<int> woken{0};
        auto wait = [&] {
            AUTOLOCK hold(lock);
            waiting++;
            cond.wait(lock);
            woken++;
        };
        std::thread a(wait), b(wait);
        orb_onOwnThread([&] {
            for (;;) {
                AUTOLOCK hold(lock);
                if (waiting == 2) {
                    // Both triggers fall within one hold of the lock, so neither waiter can return
                    // between them. The second must reach the other waiter and not merge with the
                    // first, or a join below hangs.
                    cond.trigger();
                    cond.trigger();
                    return;
                }
            }
        });
        orb_onOwnThread([&] {
            a.join();
            b.join();
        });
        EXPECT_EQ(woken.load(), 2);
    }
}

TEST(ThreadWinTest, WorkerGoesIdlePendingRunningAndIsReused)
{
    std::unique_ptr<THREAD> thread(THREAD::alloc());
    // The cast shows that alloc gives the Win32 form and opens its handles to the test.
    THREAD_WIN *worker = dynamic_cast<THREAD_WIN *>(thread.get());
    ASSERT_NE(worker, nullptr);
    // Before the first start there is no system thread, yet the worker already counts as idle.
    EXPECT_EQ(worker->myThreadHandle, nullptr);
    EXPECT_TRUE(isSignalled(worker->myIdleEvent));
    EXPECT_FALSE(isSignalled(worker->myJobReadyEvent));

    BLOCKER first;
    worker->start(BLOCKER::run, &first);
    HANDLE handle = worker->myThreadHandle;
    EXPECT_NE(handle, nullptr);
    first.waitStarted();
    EXPECT_TRUE(worker->isActive());
    EXPECT_FALSE(isSignalled(worker->myIdleEvent));
    // While a job runs the two events are the reverse of the idle state, and join must find them
    // turned back.
    EXPECT_TRUE(isSignalled(worker->myJobReadyEvent));
    first.myRelease = true;
    orb_onOwnThread([&] { worker->join(); });
    EXPECT_TRUE(isSignalled(worker->myIdleEvent));
    EXPECT_FALSE(isSignalled(worker->myJobReadyEvent));
    EXPECT_EQ(first.myRuns.load(), 1);

    BLOCKER second;
    second.myRelease = true;
    orb_onOwnThread([&] {
        worker->start(BLOCKER::run, &second);
        worker->join();
    });
    // The same handle and thread id show that the second job ran on the thread of the first.
    EXPECT_EQ(worker->myThreadHandle, handle);
    EXPECT_EQ(second.myThread.load(), first.myThread.load());
    EXPECT_NE(first.myThread.load(), GetCurrentThreadId());
}

TEST(ThreadWinTest, StartWhileAJobRunsWaitsForIt)
{
    std::unique_ptr<THREAD> worker(THREAD::alloc());
    BLOCKER first, second;
    second.myRelease = true;
    worker->start(BLOCKER::run, &first);
    first.waitStarted();
    // This start is expected to block, so it runs on a thread of its own while the test keeps the
    // means to release the first job.
    auto starter = std::async(std::launch::async, [&] { worker->start(BLOCKER::run, &second); });
    EXPECT_EQ(starter.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    EXPECT_EQ(second.myRuns.load(), 0);
    first.myRelease = true;
    orb_onOwnThread([&] {
        starter.get();
        worker->join();
    });
    EXPECT_EQ(first.myRuns.load(), 1);
    EXPECT_EQ(second.myRuns.load(), 1);
}

TEST(ThreadWinTest, NullJobAndKillLeaveTheWorkerReady)
{
    std::unique_ptr<THREAD> thread(THREAD::alloc());
    THREAD_WIN *worker = static_cast<THREAD_WIN *>(thread.get());
    BLOCKER before, after;
    after.myRelease = true;
    orb_onOwnThread([&] {
        // A null job must pass through like an ordinary one, so that join returns and the worker
        // can be used again.
        worker->start(nullptr, nullptr);
        worker->join();
    });
    // Killed in the middle of a job: Idle again, and the next start makes a new thread.
    worker->start(BLOCKER::run, &before);
    before.waitStarted();
    // The job is never released, so kill alone can end it, and it must do so while the BLOCKER it
    // reads still exists.
    worker->kill();
    EXPECT_EQ(worker->myThreadHandle, nullptr);
    EXPECT_FALSE(worker->isActive());
    EXPECT_TRUE(isSignalled(worker->myIdleEvent));
    // With no thread left, a repeated kill must still leave the worker able to start.
    worker->kill();
    orb_onOwnThread([&] {
        worker->start(BLOCKER::run, &after);
        worker->join();
    });
    EXPECT_EQ(after.myRuns.load(), 1);
    EXPECT_NE(worker->myThreadHandle, nullptr);
}
