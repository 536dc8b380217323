// Building a new level (target: under 5 ms median) and deep-copying it, as the engine does
// after every step to publish a snapshot (target: under 0.5 ms median).

#include "core/rand.h"
#include "core/wordlist.h"
#include "defs/config.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/fragment.h"
#include "world/map.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {
// The shipped templates and word list, read from the source tree.
void
setUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    GAMEDEF::reset(true);
    glbConfig = new CONFIG;
    glbWordList = new WORDLIST(9, 9);
    glbWordList->appendFile(ORB_SOURCE_DIR "/wordlist/wordlist.txt");
    BUF error = frag_buildCatalogue(MAP::theFragRooms, ORB_SOURCE_DIR "/rooms");
    if (error.buffer() || !glbWordList->myWords.entries()) {
        fprintf(stderr, "bench_level: no templates or words in %s\n", ORB_SOURCE_DIR);
        exit(1);
    }
    ITEM::initSystem();
    rand_setseed(1);
}

void
BM_NewLevel(benchmark::State &state)
{
    setUp();
    for (auto _ : state) {
        MAP *map = new MAP(1, MOB::create(MOB_AVATAR), nullptr);
        benchmark::DoNotOptimize(map->myRooms.entries());
        state.PauseTiming();
        delete map;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewLevel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void
BM_CopyLevel(benchmark::State &state)
{
    setUp();
    MAP *live = new MAP(1, MOB::create(MOB_AVATAR), nullptr);
    // A level in play has distance maps in its cache.
    live->buildDistMap(live->myAvatar->getPos());
    for (auto _ : state) {
        MAP *copy = new MAP(*live);
        benchmark::DoNotOptimize(copy->myRooms.entries());
        state.PauseTiming();
        delete copy;
        state.ResumeTiming();
    }
    delete live;
}
BENCHMARK(BM_CopyLevel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
} // namespace
