#pragma once
// The concurrency primitives: LOCK (recursive mutex), CONDITION (used with a LOCK) and
// THREAD (a persistent worker that runs one job per start, then waits for the next).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

class LOCK
{
public:
    LOCK();
    ~LOCK();
    LOCK(const LOCK &) = delete;
    LOCK &operator=(const LOCK &) = delete;

    void lock();
    void unlock();
    bool tryToLock();
    // True only when another thread holds the lock (the holder itself gets false).
    bool isLocked();

    // The platform's recursive mutex, made by the constructor (defined by each platform form).
    struct OSLOCK;
    OSLOCK *myOsLock;
};

// Holds a LOCK for the life of a scope.
class AUTOLOCK
{
public:
    explicit AUTOLOCK(LOCK &lock) : myLock(lock) { myLock.lock(); }
    ~AUTOLOCK() { myLock.unlock(); }
    AUTOLOCK(const AUTOLOCK &) = delete;
    AUTOLOCK &operator=(const AUTOLOCK &) = delete;

    LOCK &myLock;
};

// How long a waiter watches for an answer before it goes to sleep (microseconds): twice as
// long as its last wait took, at least MIN_US and at most the cap. An answer that comes at
// once (a thread handing work back and forth) is caught while watching; an answer that
// outlasted the cap (a player's next key) brings the watch down to MIN_US, so that a thread
// waiting for people sleeps almost at once instead of spending its processor on watching.
class SPINBUDGET
{
public:
    static constexpr int MIN_US = 10;

    explicit SPINBUDGET(int capUs) : myCapUs(capUs), myUs(capUs) {}

    int us() const { return myUs.load(std::memory_order_relaxed); }
    // Takes note of how long a wait took, from its start to its answer.
    void waited(std::chrono::steady_clock::duration took);

private:
    int myCapUs;
    std::atomic<int> myUs;
};

class CONDITION
{
public:
    // The longest a waiter watches for a trigger before it goes to sleep (microseconds).
    static constexpr int SPIN_US = 200;

    CONDITION();
    ~CONDITION();
    CONDITION(const CONDITION &) = delete;
    CONDITION &operator=(const CONDITION &) = delete;

    // Releases `lock` (held exactly once by the caller), sleeps until triggered, takes it
    // again. Wake-ups may be spurious: re-test the awaited state after each return. The
    // waiter watches for a trigger before it sleeps (for mySpin's budget), so that a thread
    // answered at once is not put to sleep and woken by the system.
    void wait(LOCK &lock);
    // Wakes one waiting thread, watching or asleep; lost when nobody waits. Call it with the
    // waiters' lock held.
    void trigger();

    // The platform's wake-up mechanism, made by the constructor (defined by each platform form).
    struct OSCOND;
    OSCOND *myOsCond;
    // Under the lock: the ticket of the next waiter, the waiters asleep, and the count of
    // waiters served by triggers (read by watchers without the lock).
    uint64_t myNextTicket = 0;
    int mySleepers = 0;
    std::atomic<uint64_t> myServed{0};
    SPINBUDGET mySpin{SPIN_US};

private:
    // The platform's sleep until woken, and its wake-up of every sleeper.
    void osWait(LOCK &lock);
    void osWakeAll();
};

// Polls `done` for up to `spinUs` microseconds, giving the processor away between polls; true
// once it holds. Polls once only on a single processor, where the awaited thread cannot run
// while this one polls.
bool thread_spinUntil(const std::function<bool()> &done, int spinUs);

class THREAD
{
public:
    typedef void *(*JOB)(void *);

    // The platform's worker; no thread exists until the first start.
    static THREAD *alloc();
    static int numProcessors();
    // The body of every worker thread; `self` is the THREAD.
    static void *wrapper(void *self);

    // Hands one job to the worker; waits first for a job still pending or running.
    virtual void start(JOB job, void *arg) = 0;
    // Returns once no job is pending or running.
    virtual void join() = 0;
    virtual void kill() = 0;
    virtual ~THREAD();
    // Worker side: returns once a job has been handed over.
    virtual void waittillimready() = 0;
    // Worker side: marks the job finished and wakes join.
    virtual void iamdonenow() = 0;

    bool isActive() const { return myActive.load(std::memory_order_relaxed); }

    // True while the worker runs a job; written by the worker only.
    std::atomic<bool> myActive{false};
    JOB myJob = nullptr;
    void *myJobArg = nullptr;
};
