// What every platform form shares: the worker loop of THREAD, and the watch for a trigger
// with which a CONDITION wait begins.

#include "core/thread.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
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
    // Waiters are served in the order they came, so one that comes after a trigger cannot
    // take the wake-up meant for one already waiting.
    uint64_t ticket = myNextTicket++;
    auto served = [this, ticket] { return myServed.load(std::memory_order_acquire) > ticket; };
    auto start = std::chrono::steady_clock::now();
    lock.unlock();
    thread_spinUntil(served, mySpin.us());
    lock.lock();
    // Triggers come under the lock, so none can slip in between this test and the sleep.
    while (!served()) {
        mySleepers++;
        osWait(lock);
        mySleepers--;
    }
    mySpin.waited(std::chrono::steady_clock::now() - start);
}

void
CONDITION::trigger()
{
    if (myServed.load(std::memory_order_relaxed) == myNextTicket)
        return;
    myServed.fetch_add(1, std::memory_order_release);
    // The sleeper served may be any of them: each wakes and tests its own ticket.
    if (mySleepers)
        osWakeAll();
}

void
SPINBUDGET::waited(std::chrono::steady_clock::duration took)
{
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(took).count();
    int next = us * 2 <= myCapUs ? std::max(int(us) * 2, MIN_US) : MIN_US;
    myUs.store(next, std::memory_order_relaxed);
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
