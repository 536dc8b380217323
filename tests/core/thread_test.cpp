#include "core/thread.h"
#include "support/watchdog.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

// A one-shot gate a job can wait on, with the waiter's LOCK held exactly once.
struct GATE
{
    LOCK myLock;
    CONDITION myCond;
    bool myOpen = false;

    void open()
    {
        AUTOLOCK hold(myLock);
        myOpen = true;
        myCond.trigger();
    }
    void pass()
    {
        AUTOLOCK hold(myLock);
        while (!myOpen)
            myCond.wait(myLock);
    }
};

// What a job saw: the thread it ran on, and how many jobs had finished before it.
struct RECORD
{
    GATE *myGate = nullptr;
    std::atomic<int> *myFinished = nullptr;
    std::thread::id myThread;
    int mySeenFinished = -1;
};

void *
recordJob(void *arg)
{
    RECORD *r = static_cast<RECORD *>(arg);
    r->myThread = std::this_thread::get_id();
    r->mySeenFinished = r->myFinished->load();
    if (r->myGate)
        r->myGate->pass();
    r->myFinished->fetch_add(1);
    return nullptr;
}

} // namespace

TEST(ThreadTest, RecursiveLockAcrossTwoThreads)
{
    LOCK lock;
    auto otherTakes = [&lock] {
        return orb_onOwnThread([&lock] {
            bool took = lock.tryToLock();
            if (took)
                lock.unlock();
            return took;
        });
    };
    auto otherSeesLocked = [&lock] { return orb_onOwnThread([&lock] { return lock.isLocked(); }); };

    lock.lock();
    lock.lock();
    EXPECT_FALSE(lock.isLocked());
    EXPECT_TRUE(otherSeesLocked());
    EXPECT_FALSE(otherTakes());
    lock.unlock();
    EXPECT_FALSE(otherTakes());
    lock.unlock();
    EXPECT_FALSE(otherSeesLocked());
    EXPECT_TRUE(otherTakes());
}

namespace {

// Waiters that count themselves in under the lock and then wait exactly once: once the count
// is seen under the lock, each of them is asleep in wait.
struct WAITERS
{
    LOCK myLock;
    CONDITION myCond;
    int myWaiting = 0;
    std::atomic<int> myWoken{0};
    std::vector<std::thread> myThreads;

    void add(int n)
    {
        for (int i = 0; i < n; i++) {
            myThreads.emplace_back([this] {
                AUTOLOCK hold(myLock);
                myWaiting++;
                myCond.wait(myLock);
                myWoken++;
            });
        }
    }
    void awaitAsleep(int n)
    {
        orb_onOwnThread([this, n] {
            for (;;) {
                AUTOLOCK hold(myLock);
                if (myWaiting == n)
                    return;
            }
        });
    }
    void trigger()
    {
        AUTOLOCK hold(myLock);
        myCond.trigger();
    }
    void awaitWoken(int n)
    {
        orb_onOwnThread([this, n] {
            while (myWoken.load() < n)
                std::this_thread::yield();
        });
    }
    void join()
    {
        orb_onOwnThread([this] {
            for (std::thread &t : myThreads)
                t.join();
        });
    }
};

// A woken waiter needs far less than this to count itself; a waiter still asleep after it
// was not woken.
constexpr std::chrono::milliseconds THREAD_SETTLE{200};

} // namespace

TEST(ThreadTest, ATriggerWithNobodyWaitingIsLost)
{
    WAITERS w;
    w.trigger();
    w.trigger();
    w.add(1);
    w.awaitAsleep(1);
    std::this_thread::sleep_for(THREAD_SETTLE);
    EXPECT_EQ(w.myWoken.load(), 0);
    // Only a trigger after it began to wait wakes it.
    w.trigger();
    w.awaitWoken(1);
    w.join();
}

TEST(ThreadTest, ATriggerWakesOneOfSeveralWaiters)
{
    WAITERS w;
    w.add(3);
    w.awaitAsleep(3);
    for (int n = 1; n <= 3; n++) {
        SCOPED_TRACE(n);
        w.trigger();
        w.awaitWoken(n);
        std::this_thread::sleep_for(THREAD_SETTLE);
        EXPECT_EQ(w.myWoken.load(), n);
    }
    w.join();
}

// Each round triggers as soon as the waiters have left the lock, mostly before they sleep;
// a lost wake-up would hang the round.
TEST(ThreadTest, EveryTriggerAfterTheCountReachesAWaiter)
{
    for (int round = 0; round < 200; round++) {
        WAITERS w;
        w.add(2);
        w.awaitAsleep(2);
        w.trigger();
        w.trigger();
        w.join();
        EXPECT_EQ(w.myWoken.load(), 2);
    }
}

TEST(ThreadTest, StartReusesTheWorkerThread)
{
    std::unique_ptr<THREAD> worker(THREAD::alloc());
    std::atomic<int> finished{0};
    RECORD first, second;
    first.myFinished = second.myFinished = &finished;

    orb_onOwnThread([&] {
        worker->start(recordJob, &first);
        worker->join();
        worker->start(recordJob, &second);
        worker->join();
    });
    EXPECT_EQ(finished.load(), 2);
    EXPECT_NE(first.myThread, std::this_thread::get_id());
    EXPECT_EQ(first.myThread, second.myThread);
}

TEST(ThreadTest, StartWhileAJobIsPendingWaitsForIt)
{
    for (int round = 0; round < 20; round++) {
        std::unique_ptr<THREAD> worker(THREAD::alloc());
        std::atomic<int> finished{0};
        GATE gate;
        RECORD first, second;
        first.myFinished = second.myFinished = &finished;
        first.myGate = &gate;

        std::thread opener([&gate] { gate.open(); });
        orb_onOwnThread([&] {
            worker->start(recordJob, &first);
            worker->start(recordJob, &second);
            worker->join();
        });
        opener.join();
        ASSERT_EQ(finished.load(), 2);
        EXPECT_EQ(first.mySeenFinished, 0);
        EXPECT_EQ(second.mySeenFinished, 1);
    }
}

TEST(ThreadTest, NullJobReturnsToWaiting)
{
    std::unique_ptr<THREAD> worker(THREAD::alloc());
    std::atomic<int> finished{0};
    RECORD r;
    r.myFinished = &finished;
    orb_onOwnThread([&] {
        worker->start(nullptr, nullptr);
        worker->join();
        worker->start(recordJob, &r);
        worker->join();
    });
    EXPECT_EQ(finished.load(), 1);
}

// Killed straight after join, the worker may still be on its way back to waiting; many
// rounds make sure that kill never catches it holding something a new worker needs.
TEST(ThreadTest, KillEndsTheWorkerAndStartMakesANewOne)
{
    std::unique_ptr<THREAD> worker(THREAD::alloc());
    std::atomic<int> finished{0};
    const int rounds = 200;
    std::vector<RECORD> records(rounds + 1);
    orb_onOwnThread([&] {
        for (int round = 0; round < rounds; round++) {
            records[round].myFinished = &finished;
            worker->start(recordJob, &records[round]);
            worker->join();
            worker->kill();
            if (round % 2)
                worker->kill();
        }
        records[rounds].myFinished = &finished;
        worker->start(recordJob, &records[rounds]);
        worker->join();
    });
    EXPECT_EQ(finished.load(), rounds + 1);
}

TEST(ThreadTest, NumProcessorsIsPositiveAndStable)
{
    int n = THREAD::numProcessors();
    EXPECT_GE(n, 1);
    EXPECT_EQ(THREAD::numProcessors(), n);
}

TEST(ThreadTest, SpinUntilSeesAChangeFromAnotherThreadAndGivesUpOtherwise)
{
    EXPECT_FALSE(thread_spinUntil([] { return false; }, 0));
    EXPECT_FALSE(thread_spinUntil([] { return false; }, 500));
    EXPECT_TRUE(thread_spinUntil([] { return true; }, 0));
    std::atomic<bool> set{false};
    std::thread setter([&set] { set = true; });
    setter.join();
    EXPECT_TRUE(thread_spinUntil([&set] { return set.load(); }, 1000));
}

// Two threads hand a token back and forth through one condition. The answers come at once
// (while the waiter still watches for the trigger) or after a pause longer than the watch
// (once it sleeps); a trigger lost on either path hangs the round.
TEST(ThreadTest, ConditionWakesAWaiterThatWatchesAndOneThatSleeps)
{
    for (int pauseUs : {0, 5 * CONDITION::SPIN_US}) {
        LOCK lock;
        CONDITION cond;
        int token = 0;
        const int rounds = pauseUs ? 20 : 20000;
        auto player = [&](int me) {
            for (int round = 0; round < rounds; round++) {
                AUTOLOCK hold(lock);
                while (token % 2 != me)
                    cond.wait(lock);
                if (pauseUs) {
                    lock.unlock();
                    std::this_thread::sleep_for(std::chrono::microseconds(pauseUs));
                    lock.lock();
                }
                token++;
                cond.trigger();
            }
        };
        auto other = std::async(std::launch::async, player, 1);
        orb_onOwnThread([&] { player(0); }, 60);
        orb_awaitOrAbort(other, 60);
        EXPECT_EQ(token, 2 * rounds) << "pause " << pauseUs << " us";
    }
}

TEST(ThreadTest, TriggerBeforeTheWaitIsLostAndALaterOneWakes)
{
    GATE gate;
    gate.myCond.trigger();
    std::atomic<bool> passed{false};
    auto waiter = std::async(std::launch::async, [&] {
        AUTOLOCK hold(gate.myLock);
        gate.myCond.wait(gate.myLock);
        passed = true;
    });
    // Past the watch the waiter sleeps; the earlier trigger did not count for it.
    std::this_thread::sleep_for(std::chrono::microseconds(5 * CONDITION::SPIN_US));
    EXPECT_FALSE(passed);
    orb_onOwnThread([&] {
        while (waiter.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
            AUTOLOCK hold(gate.myLock);
            gate.myCond.trigger();
        }
    });
    EXPECT_TRUE(passed);
}
