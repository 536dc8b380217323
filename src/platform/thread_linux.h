#pragma once
// The POSIX worker thread behind THREAD::alloc in the Linux build.

#include "core/thread.h"

#include <pthread.h>

class THREAD_LINUX : public THREAD
{
public:
    THREAD_LINUX();

    void start(JOB job, void *arg) override;
    void join() override;
    void kill() override;
    ~THREAD_LINUX() override;
    void waittillimready() override;
    void iamdonenow() override;
    // Marks a job handed over and wakes the worker.
    virtual void jobsready();

    pthread_t myThreadId;
    // Guards myJobReady; myJobCond is broadcast whenever it changes.
    pthread_mutex_t myMutex;
    pthread_cond_t myJobCond;
    bool myJobReady;
    bool myCreated;

private:
    void setJobReady(bool ready);
    void waitForJobReady(bool ready);
};
