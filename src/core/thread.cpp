// The worker loop shared by every platform form of THREAD.

#include "core/thread.h"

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
