// The field-of-view pass of the engine: with nothing changed since the last pass (the usual
// second pass of a turn; target: under 5 us median), after a change of a tile at the
// avatar's square, and over many random floor squares of the level (target for both full
// passes: at most twice libtcod's own shadow casting on the same windows, timed alongside in
// the same loop: the counters tcod_us and ratio); and the window layout a full pass starts
// with. bench_fovwalk replays a walk of play.

#include "sim/mob.h"
#include "world/map.h"
#include "world/room.h"

#include "support/benchworld.h"
#include "support/fovreference.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// The pass's time and libtcod's alone on the same window, per iteration.
struct PASS_TIMES
{
    double myPass = 0, myTcod = 0;

    void report(benchmark::State &state) const
    {
        state.counters["tcod_us"] =
            benchmark::Counter(myTcod * 1e6, benchmark::Counter::kAvgIterations);
        state.counters["ratio"] = myTcod > 0 ? myPass / myTcod : 0;
    }
};

// One pass, timed, and libtcod on its window when it is a full one.
void
timePass(benchmark::State &state, MAP *map, FOVREFERENCE *reference, PASS_TIMES &times)
{
    double start = fovref_now();
    map->rebuildFOV();
    double pass = fovref_now() - start;
    state.SetIterationTime(pass);
    times.myPass += pass;
    if (reference)
        times.myTcod += reference->time(*map->myFOV);
}

// Argument: 1 when a tile is written before every pass (the square keeps its tile, but any
// write counts as a change of what the view depends on: every pass is a full one).
void
BM_RebuildFOV(benchmark::State &state)
{
    MAP *map = bench_sharedLevel();
    bool change = state.range(0);
    POS square = map->myAvatar->getPos();
    map->myAvatar->myMeditatePos = POS();
    map->rebuildFOV();
    FOVREFERENCE reference;
    PASS_TIMES times;
    for (auto _ : state) {
        if (change)
            square.setTile(square.tile());
        timePass(state, map, change ? &reference : nullptr, times);
    }
    if (change)
        times.report(state);
}
BENCHMARK(BM_RebuildFOV)
    ->ArgName("changed")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The floor squares of the level, `count` of them drawn with a generator of their own, no
// square twice in a row.
std::vector<POS>
floorSquares(const MAP *map, int count)
{
    std::vector<POS> floor;
    for (int id = 0; id < map->myRooms.entries(); id++) {
        const ROOM *room = map->myRooms(id);
        for (int y = 0; y < room->height(); y++)
            for (int x = 0; x < room->width(); x++)
                if (room->getTile(x, y) == TILE_FLOOR)
                    floor.push_back(room->buildPos(x, y));
    }
    std::mt19937 rng(31);
    std::vector<POS> squares;
    while ((int)squares.size() < count) {
        size_t pick = rng() % floor.size();
        if (squares.empty() || squares.back().roomId() != floor[pick].roomId() ||
            squares.back().x() != floor[pick].x() || squares.back().y() != floor[pick].y())
            squares.push_back(floor[pick]);
    }
    return squares;
}

// A full pass from each of 256 random floor squares in turn, as the view square (the
// meditation point, which the pass looks from when there is one).
void
BM_FullPassRandomSquares(benchmark::State &state)
{
    MAP *map = bench_sharedLevel();
    std::vector<POS> squares = floorSquares(map, 256);
    FOVREFERENCE reference;
    // The pass and the reference see the same squares from every view square.
    for (const POS &square : squares) {
        map->myAvatar->myMeditatePos = square;
        map->rebuildFOV();
        reference.time(*map->myFOV);
        reference.check(*map, *map->myFOV);
    }
    PASS_TIMES times;
    size_t next = 0;
    for (auto _ : state) {
        map->myAvatar->myMeditatePos = squares[next];
        next = (next + 1) % squares.size();
        timePass(state, map, &reference, times);
    }
    times.report(state);
    map->myAvatar->myMeditatePos = POS();
}
BENCHMARK(BM_FullPassRandomSquares)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void
BM_WindowLayout(benchmark::State &state)
{
    MAP *map = bench_sharedLevel();
    for (auto _ : state) {
        SCRPOS window(map->myAvatar->getPos(), 40, 25);
        benchmark::DoNotOptimize(window.cells());
    }
}
BENCHMARK(BM_WindowLayout)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The layout alone, in one window kept from square to square as the pass keeps its own, over
// the squares of BM_FullPassRandomSquares.
void
BM_WindowLayoutRandomSquares(benchmark::State &state)
{
    MAP *map = bench_sharedLevel();
    std::vector<POS> squares = floorSquares(map, 256);
    SCRPOS window(40, 25);
    size_t next = 0;
    for (auto _ : state) {
        window.layout(squares[next]);
        next = (next + 1) % squares.size();
        benchmark::DoNotOptimize(window.cells());
    }
}
BENCHMARK(BM_WindowLayoutRandomSquares)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
