// One world turn of a level with 50 monsters acting: every creature's upkeep and decision,
// the batches of postponed steps among the crowd around the avatar, and the clock's tick
// (MAP::doMoveNPC and MAP::doHeartbeat; part of the engine step's 1 ms budget).

#include "core/rand.h"
#include "core/speed.h"
#include "sim/mob.h"
#include "world/map.h"
#include "world/room.h"

#include "support/benchworld.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int MONSTERS = 50;

// Fills the room with monsters of the first face's kind on free squares.
void
addMonsters(ROOM *room, int count)
{
    for (int i = 0; i < count; i++) {
        POS square = room->getRandomPos(POS(), nullptr);
        if (!square.valid())
            return;
        MOB::create(MOB_ONE)->setPos(square);
    }
}

// A level of the shipped templates with exactly MONSTERS monsters: those the builder made,
// topped up (or thinned out) so that a crowd of 20 stands in the avatar's room.
MAP *
crowdedLevel()
{
    bench_setUpWorld();
    spd_init();
    MAP *map = new MAP(1, MOB::create(MOB_AVATAR), nullptr);
    MOB *avatar = map->myAvatar;
    avatar->myLevel = 1;
    addMonsters(avatar->getPos().room(), 20);
    PTRLIST<MOB *> all;
    map->getAllMobs(all);
    int monsters = all.entries() - 1;
    for (int i = all.entries() - 1; i >= 0 && monsters > MONSTERS; i--) {
        if (all(i) != avatar && all(i)->getPos().room() != avatar->getPos().room()) {
            delete all(i);
            monsters--;
        }
    }
    while (monsters < MONSTERS) {
        ROOM *room = map->myRooms(rand_choice(map->myRooms.entries()));
        int before = map->getNumMobs();
        addMonsters(room, 1);
        monsters += map->getNumMobs() - before;
    }
    map->rebuildFOV();
    return map;
}

void
BM_WorldTurn(benchmark::State &state)
{
    MAP *map = crowdedLevel();
    MOB *avatar = map->myAvatar;
    for (auto _ : state) {
        // The avatar only stands there; the crowd must not kill it.
        avatar->myHP = 1 << 30;
        map->doMoveNPC();
        map->doHeartbeat();
        benchmark::DoNotOptimize(map->myDeadMobs.entries());
    }
    state.counters["creatures"] = map->getNumMobs();
    delete map;
}
BENCHMARK(BM_WorldTurn)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
