#include "core/thread.h"

#include <sys/sysinfo.h>

LOCK::LOCK()
{
    pthread_mutexattr_init(&myLockAttr);
    pthread_mutexattr_settype(&myLockAttr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&myLock, &myLockAttr);
}

LOCK::~LOCK()
{
    pthread_mutex_destroy(&myLock);
    pthread_mutexattr_destroy(&myLockAttr);
}

void
LOCK::lock()
{
    pthread_mutex_lock(&myLock);
}

void
LOCK::unlock()
{
    pthread_mutex_unlock(&myLock);
}

bool
LOCK::tryToLock()
{
    return pthread_mutex_trylock(&myLock) == 0;
}

bool
LOCK::isLocked()
{
    if (!tryToLock())
        return true;
    unlock();
    return false;
}

CONDITION::CONDITION()
{
    pthread_cond_init(&myCond, nullptr);
}

CONDITION::~CONDITION()
{
    pthread_cond_destroy(&myCond);
}

void
CONDITION::wait(LOCK &lock)
{
    pthread_cond_wait(&myCond, &lock.myLock);
}

void
CONDITION::trigger()
{
    pthread_cond_signal(&myCond);
}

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

int
THREAD::numProcessors()
{
    static std::atomic<int> cached{-1};
    int count = cached.load(std::memory_order_relaxed);
    if (count < 0) {
        count = get_nprocs_conf();
        if (count <= 0)
            count = 1;
        cached.store(count, std::memory_order_relaxed);
    }
    return count;
}
