// The hand-off between the UI thread and the engine thread: a command posted, the engine
// waking to perform it, and the waiting side seeing the engine parked again with its
// snapshot. The engine's own work is a stamp of the time (and, in the busy cases, a spin of
// a fixed length standing in for a step), so what is left of the wall time is the hand-off.
// Counters: wake_us, from the post to the engine running the command; back_us, from the end
// of the command's work to the waiting side returning (with a level, that includes the two
// publications of the step). Without a level both should be a few microseconds.
// BM_HandoffAtPlayersPace counts the engine's processor time per command when commands come
// as slowly as a player's keys.
//
// Measured on this machine (medians): the round trip without work took 43 to 62 us while both
// threads went to sleep for every answer, and takes 1.3 to 3.6 us now that each waiter first
// watches for it; with 500 us of work, 645 to 650 us then, 503 to 506 us now.

#include "sim/engine.h"
#include "world/map.h"

#include "support/benchworld.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {
typedef std::chrono::steady_clock CLOCK;

// Codes outside the command table, performed on the engine thread by handoffCommand.
constexpr int CODE_STAMP = 1000; // dx: microseconds to stay busy
constexpr int CODE_LOAD = 1001;  // gives the engine a copy of the shared level

std::atomic<int64_t> theRunAt{0};
std::atomic<int64_t> theDoneAt{0};
// The engine thread's processor time at the latest stamp.
std::atomic<int64_t> theEngineCpuNs{0};

int64_t
nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(CLOCK::now().time_since_epoch())
        .count();
}

[[noreturn]] void
fail(const char *what)
{
    fprintf(stderr, "bench_handoff: %s\n", what);
    exit(1);
}

bool
handoffCommand(ENGINE &engine, const COMMAND &cmd)
{
    if (cmd.action == CODE_LOAD) {
        engine.myMap = new MAP(*bench_sharedLevel());
        engine.myMap->incRef();
        return false;
    }
    timespec cpu;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    theEngineCpuNs.store(int64_t(cpu.tv_sec) * 1000000000 + cpu.tv_nsec, std::memory_order_relaxed);
    int64_t start = nowNs();
    theRunAt.store(start, std::memory_order_relaxed);
    int64_t end = start + int64_t(cmd.dx) * 1000;
    while (nowNs() < end) {
    }
    theDoneAt.store(nowNs(), std::memory_order_relaxed);
    return false;
}

ENGINE *
newEngine(bool withLevel)
{
    if (withLevel)
        bench_sharedLevel();
    ENGINE *engine = new ENGINE(nullptr, 1);
    engine->myUnknownCommand = handoffCommand;
    if (withLevel)
        engine->postCommand(COMMAND{CODE_LOAD, 0, 0, 0, 0});
    if (!engine->park(nullptr, 10000))
        fail("the engine did not park");
    return engine;
}

// One command there and back per iteration; the counters average the two legs.
void
runHandoffs(benchmark::State &state, ENGINE &engine, int busyUs, bool takeSnapshot)
{
    double wake = 0, back = 0;
    for (auto _ : state) {
        int64_t posted = nowNs();
        engine.postCommand(COMMAND{CODE_STAMP, busyUs, 0, 0, 0});
        if (!engine.park(nullptr, 10000))
            fail("the engine did not park");
        if (takeSnapshot) {
            MAP *map = engine.copyMap();
            benchmark::DoNotOptimize(map);
            map->decRef();
        }
        int64_t seen = nowNs();
        wake += double(theRunAt.load(std::memory_order_relaxed) - posted);
        back += double(seen - theDoneAt.load(std::memory_order_relaxed));
    }
    double perIteration = 1000.0 * double(state.iterations());
    state.counters["wake_us"] = wake / perIteration;
    state.counters["back_us"] = back / perIteration;
}

// Each case's argument is the command's work; medians of five runs.
void
handoffRuns(benchmark::internal::Benchmark *b)
{
    b->ArgName("busy_us")
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

// No level: nothing is published, so the wall time less the busy time is the hand-off alone.
void
BM_HandoffRoundTrip(benchmark::State &state)
{
    static ENGINE *engine = newEngine(false);
    runHandoffs(state, *engine, int(state.range(0)), false);
}
BENCHMARK(BM_HandoffRoundTrip)->Arg(0)->Arg(100)->Arg(500)->Apply(handoffRuns);

// Commands at a player's pace (one every PACE_MS, longer than any watch for an answer): the
// counter engine_cpu_us is the engine thread's processor time per command, which is all
// waiting here (the command's work is a stamp), so it shows what the engine spends on
// watching for the next command before it sleeps.
constexpr int PACE_MS = 5;

void
BM_HandoffAtPlayersPace(benchmark::State &state)
{
    static ENGINE *engine = newEngine(false);
    int64_t firstCpu = -1;
    for (auto _ : state) {
        engine->postCommand(COMMAND{CODE_STAMP, 0, 0, 0, 0});
        if (!engine->park(nullptr, 10000))
            fail("the engine did not park");
        if (firstCpu < 0)
            firstCpu = theEngineCpuNs.load(std::memory_order_relaxed);
        std::this_thread::sleep_for(std::chrono::milliseconds(PACE_MS));
    }
    double spent = double(theEngineCpuNs.load(std::memory_order_relaxed) - firstCpu);
    state.counters["engine_cpu_us"] = spent / 1000.0 / double(state.iterations() - 1);
}
BENCHMARK(BM_HandoffAtPlayersPace)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// With a level: each command is published twice (as the engine does for every step without
// a world turn) and the waiting side takes the newest snapshot.
void
BM_HandoffSnapshot(benchmark::State &state)
{
    static ENGINE *engine = newEngine(true);
    runHandoffs(state, *engine, int(state.range(0)), true);
}
BENCHMARK(BM_HandoffSnapshot)->Arg(0)->Arg(500)->Apply(handoffRuns);
} // namespace
