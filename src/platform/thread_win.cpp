// The Win32 forms: LOCK, CONDITION and the worker thread THREAD_WIN.

#include "platform/thread_win.h"

#include <cstdio>
#include <cstdlib>

struct LOCK::OSLOCK
{
    CRITICAL_SECTION mySection;
};

// A semaphore with the count of the threads inside wait. Each trigger takes one waiter off
// the count as it releases the semaphore once, so every release belongs to a counted waiter:
// none is lost when several waiters have counted themselves in but not yet begun to sleep.
struct CONDITION::OSCOND
{
    std::atomic<int> myWaiters{0};
    HANDLE mySemaphore;
};

LOCK::LOCK() : myOsLock(new OSLOCK)
{
    InitializeCriticalSection(&myOsLock->mySection);
}

LOCK::~LOCK()
{
    DeleteCriticalSection(&myOsLock->mySection);
    delete myOsLock;
}

void
LOCK::lock()
{
    EnterCriticalSection(&myOsLock->mySection);
}

void
LOCK::unlock()
{
    LeaveCriticalSection(&myOsLock->mySection);
}

bool
LOCK::tryToLock()
{
    return TryEnterCriticalSection(&myOsLock->mySection) != 0;
}

bool
LOCK::isLocked()
{
    if (!tryToLock())
        return true;
    unlock();
    return false;
}

CONDITION::CONDITION() : myOsCond(new OSCOND)
{
    myOsCond->mySemaphore = CreateSemaphoreA(nullptr, 0, LONG_MAX, nullptr);
    if (!myOsCond->mySemaphore) {
        fprintf(stderr, "Cannot create a condition: error %lu\n", GetLastError());
        abort();
    }
}

CONDITION::~CONDITION()
{
    CloseHandle(myOsCond->mySemaphore);
    delete myOsCond;
}

void
CONDITION::osWait(LOCK &lock)
{
    // Counted in before the lock is left, so a trigger in between still finds this waiter.
    myOsCond->myWaiters.fetch_add(1);
    LeaveCriticalSection(&lock.myOsLock->mySection);
    WaitForSingleObject(myOsCond->mySemaphore, INFINITE);
    EnterCriticalSection(&lock.myOsLock->mySection);
}

void
CONDITION::osWakeAll()
{
    int waiters = myOsCond->myWaiters.exchange(0);
    if (waiters > 0)
        ReleaseSemaphore(myOsCond->mySemaphore, waiters, nullptr);
}

int
THREAD::numProcessors()
{
    static std::atomic<int> cached{-1};
    int count = cached.load(std::memory_order_relaxed);
    if (count < 0) {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        count = (int)info.dwNumberOfProcessors;
        if (count <= 0)
            count = 1;
        cached.store(count, std::memory_order_relaxed);
    }
    return count;
}

THREAD *
THREAD::alloc()
{
    return new THREAD_WIN();
}

static HANDLE
thread_newEvent(bool signalled)
{
    HANDLE event = CreateEventA(nullptr, TRUE, signalled, nullptr);
    if (!event) {
        fprintf(stderr, "Cannot create a worker's event: error %lu\n", GetLastError());
        abort();
    }
    return event;
}

THREAD_WIN::THREAD_WIN()
    : myIdleEvent(thread_newEvent(true)), myJobReadyEvent(thread_newEvent(false)),
      myQuitEvent(thread_newEvent(false)), myThreadHandle(nullptr)
{
    InitializeCriticalSection(&myCritSec);
}

THREAD_WIN::~THREAD_WIN()
{
    join();
    kill();
    CloseHandle(myIdleEvent);
    CloseHandle(myJobReadyEvent);
    CloseHandle(myQuitEvent);
    DeleteCriticalSection(&myCritSec);
}

static DWORD WINAPI
thread_startRoutine(LPVOID self)
{
    THREAD::wrapper(self);
    return 0;
}

void
THREAD_WIN::start(JOB job, void *arg)
{
    join();
    myJob = job;
    myJobArg = arg;
    if (!myThreadHandle) {
        myThreadHandle = CreateThread(nullptr, 0, thread_startRoutine, this, 0, nullptr);
        if (!myThreadHandle) {
            fprintf(stderr, "Cannot create a worker thread: error %lu\n", GetLastError());
            fflush(stderr);
            abort();
        }
    }
    jobsready();
}

void
THREAD_WIN::join()
{
    WaitForSingleObject(myIdleEvent, INFINITE);
}

// Ends the worker and waits for its end; the object is Idle again, so that a later start
// begins afresh with a new thread. An idle worker is asked to leave at its wait for the next
// job, where it holds no lock: a worker cut off anywhere else may die inside myCritSec or a
// lock of the C runtime and leave it taken for ever.
void
THREAD_WIN::kill()
{
    if (!myThreadHandle)
        return;
    if (WaitForSingleObject(myIdleEvent, 0) == WAIT_OBJECT_0) {
        SetEvent(myQuitEvent);
        WaitForSingleObject(myThreadHandle, INFINITE);
        ResetEvent(myQuitEvent);
    } else {
        terminateBusyWorker();
    }
    CloseHandle(myThreadHandle);
    myThreadHandle = nullptr;
    myActive.store(false, std::memory_order_relaxed);
    setState(false);
}

// A job may never return, so a busy worker can only be cut off. It may have died between
// entering and leaving myCritSec; the section is made anew, since nobody else can hold it.
void
THREAD_WIN::terminateBusyWorker()
{
    TerminateThread(myThreadHandle, 0);
    WaitForSingleObject(myThreadHandle, INFINITE);
    DeleteCriticalSection(&myCritSec);
    InitializeCriticalSection(&myCritSec);
}

void
THREAD_WIN::waittillimready()
{
    HANDLE events[2] = {myQuitEvent, myJobReadyEvent};
    if (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0)
        ExitThread(0);
}

void
THREAD_WIN::iamdonenow()
{
    setState(false);
}

void
THREAD_WIN::jobsready()
{
    setState(true);
}

void
THREAD_WIN::setState(bool jobReady)
{
    EnterCriticalSection(&myCritSec);
    if (jobReady) {
        ResetEvent(myIdleEvent);
        SetEvent(myJobReadyEvent);
    } else {
        ResetEvent(myJobReadyEvent);
        SetEvent(myIdleEvent);
    }
    LeaveCriticalSection(&myCritSec);
}
