// The POSIX forms: LOCK, CONDITION and the worker thread THREAD_LINUX.

#include "platform/thread_linux.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/sysinfo.h>

// Wraps pthread mutexes and condition variables, and runs jobs one at a time on a worker thread
// that the first start creates and later starts reuse. The flag myJobReady carries the hand-over:
// start waits until it is false, stores the job and raises it. waittillimready sleeps until it is
// true, and iamdonenow lowers it, which releases join. Once the object is built, the flag is read
// and written under myMutex only.
struct LOCK::OSLOCK
{
    pthread_mutex_t myMutex;
    pthread_mutexattr_t myAttr;
};

struct CONDITION::OSCOND
{
    pthread_cond_t myCond;
};

LOCK::LOCK() : myOsLock(new OSLOCK)
{
    pthread_mutexattr_init(&myOsLock->myAttr);
    pthread_mutexattr_settype(&myOsLock->myAttr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&myOsLock->myMutex, &myOsLock->myAttr);
}

LOCK::~LOCK()
{
    pthread_mutex_destroy(&myOsLock->myMutex);
    pthread_mutexattr_destroy(&myOsLock->myAttr);
    delete myOsLock;
}

void
LOCK::lock()
{
    pthread_mutex_lock(&myOsLock->myMutex);
}

void
LOCK::unlock()
{
    pthread_mutex_unlock(&myOsLock->myMutex);
}

bool
LOCK::tryToLock()
{
    return pthread_mutex_trylock(&myOsLock->myMutex) == 0;
}

bool
LOCK::isLocked()
{
    // The mutex is recursive, so the try also succeeds in a thread that already holds it: true
    // means that another thread has the lock.
    if (!tryToLock())
        return true;
    unlock();
    return false;
}

CONDITION::CONDITION() : myOsCond(new OSCOND)
{
    pthread_cond_init(&myOsCond->myCond, nullptr);
}

CONDITION::~CONDITION()
{
    pthread_cond_destroy(&myOsCond->myCond);
    delete myOsCond;
}

void
CONDITION::osWait(LOCK &lock)
{
    // The caller holds the lock exactly once, since the wait gives up one level of it. Wake-ups
    // without a broadcast are possible, so the caller's condition needs testing again.
    pthread_cond_wait(&myOsCond->myCond, &lock.myOsLock->myMutex);
}

void
CONDITION::osWakeAll()
{
    pthread_cond_broadcast(&myOsCond->myCond);
}

int
THREAD::numProcessors()
{
    // Threads that race here at worst ask the system twice and store the same count; no other data
    // depends on it, so relaxed order is enough.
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

THREAD *
THREAD::alloc()
{
    return new THREAD_LINUX();
}

THREAD_LINUX::THREAD_LINUX() : myThreadId(), myJobReady(false), myCreated(false)
{
    pthread_mutex_init(&myMutex, nullptr);
    pthread_cond_init(&myJobCond, nullptr);
}

THREAD_LINUX::~THREAD_LINUX()
{
    // A pending job is finished first, then the idle worker is ended, so nobody uses the mutex or
    // the condition when they are destroyed.
    join();
    kill();
    pthread_cond_destroy(&myJobCond);
    pthread_mutex_destroy(&myMutex);
}

void
THREAD_LINUX::start(JOB job, void *arg)
{
    // The previous job must be over before its function and argument are overwritten.
    join();
    myJob = job;
    myJobArg = arg;
    if (!myCreated) {
        int err = pthread_create(&myThreadId, nullptr, THREAD::wrapper, this);
        if (err) {
            fprintf(stderr, "Cannot create a worker thread: %s\n", strerror(err));
            fflush(stderr);
            abort();
        }
        myCreated = true;
    }
    jobsready();
}

void
THREAD_LINUX::join()
{
    waitForJobReady(false);
}

// Cancels the worker and waits for its end, so that a later start begins afresh.
void
THREAD_LINUX::kill()
{
    if (!myCreated)
        return;
    pthread_cancel(myThreadId);
    pthread_join(myThreadId, nullptr);
    myCreated = false;
    myActive.store(false, std::memory_order_relaxed);
    // A job cut off by the cancel never reports its end; without this, the next join would wait
    // for ever.
    setJobReady(false);
}

void
THREAD_LINUX::waittillimready()
{
    waitForJobReady(true);
}

void
THREAD_LINUX::iamdonenow()
{
    setJobReady(false);
}

void
THREAD_LINUX::jobsready()
{
    setJobReady(true);
}

void
THREAD_LINUX::setJobReady(bool ready)
{
    pthread_mutex_lock(&myMutex);
    myJobReady = ready;
    // Both sides sleep on this one condition for opposite values, so waking a single thread could
    // pick the wrong one.
    pthread_cond_broadcast(&myJobCond);
    pthread_mutex_unlock(&myMutex);
}

static void
thread_unlockMutex(void *mutex)
{
    pthread_mutex_unlock(static_cast<pthread_mutex_t *>(mutex));
}

// A worker cancelled while it waits here gives the mutex back on its way out.
void
THREAD_LINUX::waitForJobReady(bool ready)
{
    pthread_mutex_lock(&myMutex);
    pthread_cleanup_push(thread_unlockMutex, &myMutex);
    while (myJobReady != ready)
        pthread_cond_wait(&myJobCond, &myMutex);
    // The 1 runs the handler, which is the unlock of the normal path too.
    pthread_cleanup_pop(1);
}
