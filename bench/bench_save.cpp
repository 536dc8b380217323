// Writing the saved game and reading it back (target: under 10 ms each, median). Both go
// through the file system in a temporary folder, as the game does.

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
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The saved game, in the program's temporary folder.
std::string
savePath()
{
    static std::string path;
    if (path.empty())
        path = std::string(bench_tempFolder()) + "/Default.sav";
    return path;
}

void
BM_Save(benchmark::State &state)
{
    MAP *map = bench_sharedLevel();
    std::string path = savePath();
    for (auto _ : state) {
        if (!map->save(path.c_str())) {
            state.SkipWithError("the game could not be saved");
            break;
        }
    }
    state.counters["bytes"] = (double)std::ifstream(path, std::ios::binary | std::ios::ate).tellg();
    unlink(path.c_str());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void
BM_Load(benchmark::State &state)
{
    MAP *map = bench_sharedLevel();
    std::string path = savePath();
    for (auto _ : state) {
        state.PauseTiming();
        map->save(path.c_str());
        state.ResumeTiming();
        MAP *loaded = MAP::load(path.c_str());
        if (!loaded) {
            state.SkipWithError("the saved game did not load");
            break;
        }
        state.PauseTiming();
        delete loaded;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
