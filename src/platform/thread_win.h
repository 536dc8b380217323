#pragma once
// The Win32 worker thread behind THREAD::alloc in the Windows build.

#include "core/thread.h"

#include <windows.h>

class THREAD_WIN : public THREAD
{
public:
    THREAD_WIN();

    void start(JOB job, void *arg) override;
    void join() override;
    void kill() override;
    ~THREAD_WIN() override;
    void waittillimready() override;
    void iamdonenow() override;
    // Marks a job handed over and wakes the worker.
    virtual void jobsready();

    // Makes each change of the two events one step.
    CRITICAL_SECTION myCritSec;
    // Manual-reset; signalled while no job is pending or running.
    HANDLE myIdleEvent;
    // Manual-reset; signalled from the hand-over of a job until the worker reports it finished.
    HANDLE myJobReadyEvent;
    // Manual-reset; signalled by kill to end a worker that waits for its next job.
    HANDLE myQuitEvent;
    // The worker; null until the first start and after kill.
    HANDLE myThreadHandle;

private:
    void setState(bool jobReady);
    void terminateBusyWorker();
};
