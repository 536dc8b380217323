#pragma once
// Blocking waits in tests that never hang CI: a wait that is not over in time ends the test
// program with a message instead.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>

// The future's result once it is ready; aborts when it is not ready within `seconds`.
template <typename T>
T
orb_awaitOrAbort(std::future<T> &f, int seconds = 10)
{
    if (f.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
        fprintf(stderr, "blocking wait timed out after %d s\n", seconds);
        abort();
    }
    return f.get();
}

// Runs `body` on a thread of its own and returns its result, awaited as above.
template <typename F>
auto
orb_onOwnThread(F body, int seconds = 10)
{
    auto f = std::async(std::launch::async, body);
    return orb_awaitOrAbort(f, seconds);
}
