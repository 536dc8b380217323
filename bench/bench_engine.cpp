// One engine step as the UI sees it: a bump command posted, the avatar's move, the monsters
// acting in the world turns, and the publication of the new snapshot, until the engine waits
// again. The monster count is topped up before every step, so that it stays at its number.
//
// The cases, by the kinds of monster (each case rebuilds the level):
//   shipped   the shipped kinds, which never ask for a distance map;
//   tracking  every kind a tracker, with all 64 distance-map slots keyed at the start;
//   orcs      every kind a peaceful orc, the kinds of all six faces' depths, half of the
//             kinds friendly, at most 50 friendly creatures (each orc measures its way to
//             every friendly one: more friends than the 64 distance-map slots would thrash
//             the cache whatever the step costs).
// Targets (medians): 50 shipped under 0.35 ms, 50 tracking under 0.5 ms, 500 tracking under
// 1.5 ms, 200 orcs under 2 ms, growing linearly with the count. The reference peer takes
// 0.67 ms for a player turn without its screen refresh, measured on this machine; the
// targets ask for about twice its speed.
//
// A command that takes no time costs the publication and the hand-off alone; the
// publication itself is measured on its own, with 0 and 64 keyed layers (target: under
// 30 us whatever the layers).

#include "core/rand.h"
#include "defs/gamedef.h"
#include "sim/engine.h"
#include "sim/mob.h"
#include "world/map.h"

#include "support/benchworld.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
enum KIND_NAMES
{
    KIND_SHIPPED,
    KIND_TRACKING,
    KIND_ORCS
};

// Codes outside the command table, performed by the hook on the engine thread.
constexpr int TOPUP = 1001;
constexpr int KEYALL = 1002;
constexpr int MAX_FRIENDLY = 50;
// What the hook tops the level up to.
int theMonsters = 0;
KIND_NAMES theKind = KIND_SHIPPED;

[[noreturn]] void
fail(const char *what)
{
    fprintf(stderr, "bench_engine: %s\n", what);
    exit(1);
}

// The shipped templates and word list; every monster kind already defined, so that no
// definition question interrupts the steps; a working directory one level below a fresh
// temporary folder, where the saved game goes.
void
setUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    bench_setUpWorld();
    std::string run = std::string(bench_tempFolder()) + "/run";
    if (mkdir(run.c_str(), 0700) || chdir(run.c_str()))
        fail("no working folder");
}

void
setKinds(KIND_NAMES kind)
{
    GAMEDEF::reset(true);
    for (int i = 0; i < GAMEDEF::getNumMob(); i++) {
        MOB_DEF *def = GAMEDEF::mobdef(i);
        def->set_hp = def->set_damagereduction = def->set_rarity = def->set_ai = true;
        def->set_corpsechance = def->set_special = def->set_range = true;
        if (i == MOB_AVATAR)
            continue;
        if (kind == KIND_TRACKING)
            def->ai = AI_TRACKER;
        if (kind == KIND_ORCS) {
            def->ai = AI_ORC;
            def->isfriendly = i % 2;
        }
    }
}

int
friendlyMonsters(MAP *level)
{
    PTRLIST<MOB *> mobs;
    level->getAllMobs(mobs);
    int friendly = 0;
    for (int i = 0; i < mobs.entries(); i++)
        friendly += mobs(i) != level->myAvatar && mobs(i)->defn()->isfriendly;
    return friendly;
}

// Monsters of the first face's depth (of any face's for the orcs) on random free floor
// squares until the level holds `count` of them.
void
topUp(MAP *level, int count)
{
    int friendly = friendlyMonsters(level);
    while (level->getNumMobs() < count + 1) {
        MOB *mob = MOB::createNPC(theKind == KIND_ORCS ? rand_choice(MAP::NUM_FACES) : 1);
        if (mob && mob->defn()->isfriendly && theKind == KIND_ORCS && friendly >= MAX_FRIENDLY) {
            delete mob;
            continue;
        }
        POS square = level->spiralSearch(level->getRandomTile(TILE_FLOOR), 1, true);
        if (!mob || !square.valid())
            fail("cannot place the monsters");
        friendly += mob->defn()->isfriendly;
        mob->move(square, false);
    }
}

// A new level with exactly `count` monsters besides the avatar, written as the saved game
// that the engine's restart loads.
void
saveCrowdedLevel(int count)
{
    MAP *level = new MAP(1, MOB::create(MOB_AVATAR), nullptr);
    PTRLIST<MOB *> mobs;
    level->getAllMobs(mobs);
    for (int i = 0; i < mobs.entries(); i++) {
        bool tooMany = level->getNumMobs() > count + 1;
        bool tooFriendly = theKind == KIND_ORCS && mobs(i)->defn()->isfriendly &&
                           friendlyMonsters(level) > MAX_FRIENDLY;
        if (mobs(i) != level->myAvatar && (tooMany || tooFriendly))
            delete mobs(i);
    }
    topUp(level, count);
    if (!level->save("../save/Default.sav"))
        fail("cannot write the saved game");
    delete level;
}

// Fills every distance-map slot, each for another floor square.
void
keyAllSlots(MAP *level)
{
    for (int tries = 0; tries < 100000; tries++) {
        int keyed = 0;
        for (int slot = 0; slot < MAP::NUM_DISTMAPS; slot++)
            keyed += level->myDistKey[slot].roomId() >= 0;
        if (keyed == MAP::NUM_DISTMAPS)
            return;
        level->buildDistMap(level->getRandomTile(TILE_FLOOR));
    }
    fail("cannot key every distance map");
}

bool
hook(ENGINE &engine, const COMMAND &cmd)
{
    if (cmd.action == TOPUP)
        topUp(engine.myMap, theMonsters);
    else if (cmd.action == KEYALL)
        keyAllSlots(engine.myMap);
    return false;
}

// The engine on a loaded level of the case; rebuilt when the case changes.
struct BENCH_ENGINE
{
    BENCH_ENGINE(KIND_NAMES kind, int count, bool keyed) : engine(nullptr, 1)
    {
        glbEngine = &engine;
        engine.myUnknownCommand = hook;
        setKinds(kind);
        // The case's level is the same whichever cases ran before it.
        rand_setseed(1);
        theKind = kind;
        theMonsters = count;
        saveCrowdedLevel(count);
        engine.postCommand(COMMAND{ACTION_RESTART, 1, 0, 0, 0});
        if (!engine.awaitRebuild(false) || !engine.park())
            fail("the crowded level did not load");
        if (keyed) {
            engine.postCommand(COMMAND{KEYALL, 0, 0, 0, 0});
            engine.park();
        }
    }
    ~BENCH_ENGINE() { glbEngine = nullptr; }

    ENGINE engine;
};

ENGINE &
theEngine(KIND_NAMES kind, int count, bool keyed)
{
    // The folder goes at exit after the engine, which is made (and so destroyed) later.
    setUp();
    static std::unique_ptr<BENCH_ENGINE> bench;
    static int current[3] = {-1, -1, -1};
    if (!bench || current[0] != kind || current[1] != count || current[2] != keyed) {
        bench.reset();
        bench = std::make_unique<BENCH_ENGINE>(kind, count, keyed);
        current[0] = kind;
        current[1] = count;
        current[2] = keyed;
    }
    return bench->engine;
}

// A step that the avatar can take from where it stands in the newest snapshot.
COMMAND
nextBump(ENGINE &engine)
{
    COMMAND bump{ACTION_BUMP, 1, 0, 0, 0};
    MAP *map = engine.copyMap();
    static const int steps[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int i = 0, start = rand_choice(4); i < 4; i++) {
        const int *step = steps[(start + i) % 4];
        if (map->myAvatar->canMoveDir(step[0], step[1], false)) {
            bump.dx = step[0];
            bump.dy = step[1];
            break;
        }
    }
    map->decRef();
    return bump;
}

// Arguments: the kind, the monster count.
void
BM_EngineBump(benchmark::State &state)
{
    KIND_NAMES kind = KIND_NAMES(state.range(0));
    ENGINE &engine = theEngine(kind, int(state.range(1)), kind == KIND_TRACKING);
    for (auto _ : state) {
        state.PauseTiming();
        // The avatar stays alive among the monsters; healing takes no time.
        engine.postCommand(COMMAND{ACTION_HEAL, 0, 0, 0, 0});
        engine.postCommand(COMMAND{TOPUP, 0, 0, 0, 0});
        engine.park();
        COMMAND bump = nextBump(engine);
        state.ResumeTiming();
        engine.postCommand(bump);
        engine.park();
    }
}
BENCHMARK(BM_EngineBump)
    ->ArgNames({"kind", "monsters"})
    ->ArgsProduct({{KIND_SHIPPED}, {0, 10, 50, 200, 500}})
    ->ArgsProduct({{KIND_TRACKING}, {0, 10, 50, 200, 500}})
    ->Args({KIND_ORCS, 200})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void
BM_EngineCommandWithoutTurn(benchmark::State &state)
{
    ENGINE &engine = theEngine(KIND_SHIPPED, 50, false);
    for (auto _ : state) {
        engine.postCommand(COMMAND{ACTION_NONE, 0, 0, 0, 0});
        engine.park();
    }
}
BENCHMARK(BM_EngineCommandWithoutTurn)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The publication alone, called while the engine is parked (so its thread does not touch
// the levels): the snapshot of 50 tracking monsters, with 0 or 64 keyed layers.
void
BM_Publication(benchmark::State &state)
{
    bool keyed = state.range(0);
    ENGINE &engine = theEngine(KIND_TRACKING, 50, keyed);
    for (auto _ : state)
        engine.updateMap();
}
BENCHMARK(BM_Publication)
    ->ArgName("keyed")
    ->Arg(0)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same as play has it: the UI holds the newest snapshot while the engine publishes the
// next one, and lets go of it afterwards (here, as at its next redraw).
void
BM_PublicationWhileHeld(benchmark::State &state)
{
    ENGINE &engine = theEngine(KIND_TRACKING, 50, false);
    for (auto _ : state) {
        MAP *held = engine.copyMap();
        engine.updateMap();
        held->decRef();
    }
}
BENCHMARK(BM_PublicationWhileHeld)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
} // namespace
