// What every platform form shares: the worker loop of THREAD, and the watch for a trigger
// with which a CONDITION wait begins.

#include "core/thread.h"

#include <chrono>
#include <thread>

THREAD::~THREAD() {}

void *
THREAD::wrapper(void *self)
{
    THREAD *thread = static_cast<THREAD *>(self);
    for (;;) {
        thread->waittillimready();
        thread->myActive.store(true, std::memory_order_relaxed);
        if (thread->myJob)
            thread->myJob(thread->myJobArg);
        thread->iamdonenow();
        thread->myActive.store(false, std::memory_order_relaxed);
    }
    return nullptr;
}

void
CONDITION::wait(LOCK &lock)
{
    unsigned seen = myTriggers.load(std::memory_order_acquire);
    auto triggered = [&] { return myTriggers.load(std::memory_order_acquire) != seen; };
    lock.unlock();
    bool early = thread_spinUntil(triggered, SPIN_US);
    lock.lock();
    // Triggers come under the lock, so none can slip in between this test and the sleep.
    if (early || triggered())
        return;
    osWait(lock);
}

void
CONDITION::trigger()
{
    myTriggers.fetch_add(1, std::memory_order_acq_rel);
    osTrigger();
}

bool
thread_spinUntil(const std::function<bool()> &done, int spinUs)
{
    if (spinUs <= 0 || THREAD::numProcessors() < 2)
        return done();
    auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(spinUs);
    for (;;) {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::yield();
    }
}
