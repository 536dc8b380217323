// The POSIX worker's failure path: a thread that cannot be created ends the program.

#include "core/thread.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
namespace {

// Caps the address space just above what the process uses, so no thread stack fits.
void
leaveNoRoomForAThread()
{
    long pages = 0;
    FILE *statm = fopen("/proc/self/statm", "r");
    if (!statm || fscanf(statm, "%ld", &pages) != 1)
        abort();
    fclose(statm);
    rlim_t bytes = (rlim_t)pages * (rlim_t)sysconf(_SC_PAGESIZE) + (1 << 20);
    struct rlimit limit = {bytes, bytes};
    setrlimit(RLIMIT_AS, &limit);
}

} // namespace

TEST(ThreadDeathTest, FailedThreadCreationEndsTheProgramWithAMessage)
{
    // A fresh process: stacks cached from earlier threads would let the creation succeed.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            leaveNoRoomForAThread();
            THREAD::alloc()->start(nullptr, nullptr);
        },
        "Cannot create a worker thread");
}
#endif
