// The field-of-view pass of the engine, once or twice per turn (target: under 0.2 ms median),
// and the window layout it starts with.

#include "core/rand.h"
#include "core/wordlist.h"
#include "defs/config.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/fragment.h"
#include "world/map.h"

#include "support/benchworld.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

void
BM_RebuildFOV(benchmark::State &state)
{
    MAP *map = bench_sharedLevel();
    for (auto _ : state) {
        map->rebuildFOV();
        benchmark::DoNotOptimize(map->myFOV);
    }
}
BENCHMARK(BM_RebuildFOV)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void
BM_WindowLayout(benchmark::State &state)
{
    MAP *map = bench_sharedLevel();
    for (auto _ : state) {
        SCRPOS window(map->myAvatar->getPos(), 40, 25);
        benchmark::DoNotOptimize(window.myCells);
    }
}
BENCHMARK(BM_WindowLayout)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
