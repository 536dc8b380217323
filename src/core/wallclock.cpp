/*
 * Returns the milliseconds passed since static initialisation through an atomic function pointer,
 * which can be replaced while other threads read the time.
 */
#include "core/wallclock.h"

#include <atomic>
#include <chrono>

namespace {
const std::chrono::steady_clock::time_point glbClockStart = std::chrono::steady_clock::now();

int64_t
steadyMillis()
{
    auto since = std::chrono::steady_clock::now() - glbClockStart;
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

std::atomic<WALLCLOCK_SOURCE> glbClockSource{steadyMillis};
} // namespace

int64_t
wallclock_millis()
{
    return glbClockSource.load(std::memory_order_acquire)();
}

void
wallclock_setSource(WALLCLOCK_SOURCE source)
{
    // Null becomes steadyMillis, so wallclock_millis always has a function to call.
    glbClockSource.store(source ? source : steadyMillis, std::memory_order_release);
}
