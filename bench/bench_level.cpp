// Building a new level (target: under 5 ms median), alone and as the whole restart of a
// new game, and deep-copying it, as the engine does after every step to publish a snapshot:
// with one keyed distance layer, and with all 64 keyed (target for both: under 5 us median,
// the copy's part of a publication).

#include "core/rand.h"
#include "core/wordlist.h"
#include "defs/config.h"
#include "defs/gamedef.h"
#include "sim/engine.h"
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
BM_NewLevel(benchmark::State &state)
{
    bench_setUpWorld();
    for (auto _ : state) {
        MAP *map = new MAP(1, MOB::create(MOB_AVATAR), nullptr);
        benchmark::DoNotOptimize(map->myRooms.entries());
        state.PauseTiming();
        delete map;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewLevel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A new game as the player starts one: the restart command posted, the old level let go,
// the new one built, its first view pass and the publication, until the engine waits again.
void
BM_Restart(benchmark::State &state)
{
    bench_setUpWorld();
    // No saved game there: every restart builds.
    bench_enterScratchFolder();
    static ENGINE *engine = new ENGINE(nullptr, 1);
    glbEngine = engine;
    for (auto _ : state) {
        engine->postCommand(COMMAND{ACTION_RESTART, 1, 0, 0, 0});
        if (engine->awaitRebuild(false) || !engine->park()) {
            fprintf(stderr, "bench_level: the restart loaded a saved game or did not end\n");
            exit(1);
        }
    }
}
BENCHMARK(BM_Restart)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Argument: the keyed layers, 1 or 64.
void
BM_CopyLevel(benchmark::State &state)
{
    bench_setUpWorld();
    MAP *live = new MAP(1, MOB::create(MOB_AVATAR), nullptr);
    // A level in play has distance maps in its cache.
    live->buildDistMap(live->myAvatar->getPos());
    for (int tries = 0; tries < 100000 && live->myDistKey[state.range(0) - 1].roomId() < 0; tries++)
        live->buildDistMap(live->getRandomTile(TILE_FLOOR));
    for (auto _ : state) {
        MAP *copy = new MAP(*live);
        benchmark::DoNotOptimize(copy->myRooms.entries());
        state.PauseTiming();
        delete copy;
        state.ResumeTiming();
    }
    delete live;
}
BENCHMARK(BM_CopyLevel)
    ->ArgName("keyed")
    ->Arg(1)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
} // namespace
