// The field-of-view pass of the engine, two or three times per bump: with nothing changed
// since the last pass (the usual second pass of a turn; target: under 20 us median) and after
// a change of a tile (target: under 60 us median); and the window layout a full pass starts
// with.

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

// Argument: 1 when a tile is written before every pass (the square keeps its tile, but any
// write counts as a change of what the view depends on).
void
BM_RebuildFOV(benchmark::State &state)
{
    MAP *map = bench_sharedLevel();
    bool change = state.range(0);
    POS square = map->myAvatar->getPos();
    map->rebuildFOV();
    for (auto _ : state) {
        if (change)
            square.setTile(square.tile());
        map->rebuildFOV();
        benchmark::DoNotOptimize(map->myFOV);
    }
}
BENCHMARK(BM_RebuildFOV)
    ->ArgName("changed")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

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
