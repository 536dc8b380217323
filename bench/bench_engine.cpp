// One engine step as the UI sees it: a bump command posted, the avatar's move, the monsters
// acting in the world turns, and the publication of the new snapshot, until the engine waits
// again. The monster count is topped up before every step, so that it stays at its number.
//
// The cases, by the kinds of monster (each case rebuilds the level):
//   shipped   the shipped kinds, which never ask for a distance map;
//   tracking  every kind a tracker, with all 64 distance-map slots keyed at the start; in
//             the fresh-fill case the squares the avatar may stand on after the step are
//             dropped from the cache before it, so that every step fills a map (its counter
//             fresh_fills is the share of steps that did);
//   orcs      every kind a peaceful orc, the kinds of all six faces' depths, half of the
//             kinds friendly; each orc measures its way to every friendly creature, so the
//             friendly count decides how many distance maps a turn asks for (at most 50 in
//             the bump case, 0 to 150 in the friends case, more than the 64 slots).
// Targets (medians): 50 shipped under 0.15 ms, 50 tracking under 0.2 ms (0.3 ms with a fresh
// fill every step), 500 tracking under 1 ms, 200 orcs under 3 ms with up to 150 friends.
//
// A command that takes no time costs the publication and the hand-off alone; the
// publication itself is measured on its own, with 0 and 64 keyed layers (target: under
// 5 us whatever the layers).

#include "core/rand.h"
#include "defs/gamedef.h"
#include "sim/engine.h"
#include "sim/mob.h"
#include "world/map.h"

#include "support/benchworld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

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
constexpr int UNKEY_AVATAR = 1003;
constexpr int MAX_FRIENDLY = 50;
// What the hook tops the level up to: the monsters, and of the orcs the friendly ones.
int theMonsters = 0;
int theFriendly = MAX_FRIENDLY;
KIND_NAMES theKind = KIND_SHIPPED;

[[noreturn]] void
fail(const char *what)
{
    fprintf(stderr, "bench_engine: %s\n", what);
    exit(1);
}

// The shipped templates and word list; every monster kind already defined, so that no
// definition question interrupts the steps; a scratch working directory for the saved game.
void
setUp()
{
    bench_setUpWorld();
    bench_enterScratchFolder();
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
// squares until the level holds `count` of them, of the orcs theFriendly friendly ones.
void
topUp(MAP *level, int count)
{
    int friendly = friendlyMonsters(level);
    while (level->getNumMobs() < count + 1) {
        MOB *mob = MOB::createNPC(theKind == KIND_ORCS ? rand_choice(MAP::NUM_FACES) : 1);
        int others = level->getNumMobs() - 1 - friendly;
        bool full = mob && mob->defn()->isfriendly ? friendly >= theFriendly
                                                   : others >= count - theFriendly;
        if (mob && theKind == KIND_ORCS && full) {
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
        int friendly = friendlyMonsters(level), others = level->getNumMobs() - 1 - friendly;
        bool tooOfItsSide =
            mobs(i)->defn()->isfriendly ? friendly > theFriendly : others > count - theFriendly;
        if (mobs(i) != level->myAvatar && (tooMany || (theKind == KIND_ORCS && tooOfItsSide)))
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

// Drops from the cache the avatar's square and the square of the bump (dx, dy), where the
// avatar may stand after the step, keying their slots to other floor squares instead.
void
unkeyAvatar(MAP *level, int dx, int dy)
{
    POS here = level->myAvatar->getPos();
    POS squares[2] = {here, here.delta(dx, dy)};
    for (int tries = 0; tries < 100; tries++) {
        bool keyed = false;
        for (int slot = 0; slot < MAP::NUM_DISTMAPS; slot++) {
            for (const POS &square : squares) {
                if (DISTINDEX::matches(level->myDistKey[slot], square)) {
                    level->dropDistKey(slot);
                    keyed = true;
                }
            }
        }
        // Nor are maps kept for them outside the slots.
        level->myDistKept.forget();
        if (!keyed)
            return;
        keyAllSlots(level);
    }
    fail("the avatar's squares stay keyed");
}

bool
hook(ENGINE &engine, const COMMAND &cmd)
{
    if (cmd.action == TOPUP)
        topUp(engine.myMap, theMonsters);
    else if (cmd.action == KEYALL)
        keyAllSlots(engine.myMap);
    else if (cmd.action == UNKEY_AVATAR)
        unkeyAvatar(engine.myMap, cmd.dx, cmd.dy);
    return false;
}

// The engine on a loaded level of the case; rebuilt when the case changes.
struct BENCH_ENGINE
{
    BENCH_ENGINE(KIND_NAMES kind, int count, bool keyed, int friendly) : engine(nullptr, 1)
    {
        glbEngine = &engine;
        engine.myUnknownCommand = hook;
        setKinds(kind);
        // The case's level is the same whichever cases ran before it.
        rand_setseed(1);
        theKind = kind;
        theMonsters = count;
        theFriendly = friendly;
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
theEngine(KIND_NAMES kind, int count, bool keyed, int friendly = MAX_FRIENDLY)
{
    // The folder goes at exit after the engine, which is made (and so destroyed) later.
    setUp();
    static std::unique_ptr<BENCH_ENGINE> bench;
    static int current[4] = {-1, -1, -1, -1};
    int wanted[4] = {kind, count, keyed, friendly};
    if (!bench || !std::equal(wanted, wanted + 4, current)) {
        bench.reset();
        bench = std::make_unique<BENCH_ENGINE>(kind, count, keyed, friendly);
        std::copy(wanted, wanted + 4, current);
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

// Whether the newest snapshot keys the avatar's square: after a step that began with it
// unkeyed, whether the step filled its map.
bool
avatarKeyed(ENGINE &engine)
{
    MAP *map = engine.copyMap();
    bool keyed = map->lookupDistMap(map->myAvatar->getPos()) >= 0;
    map->decRef();
    return keyed;
}

// Timed steps of the engine; with `freshFill`, each begins with the avatar's squares
// unkeyed.
void
runSteps(benchmark::State &state, ENGINE &engine, bool freshFill)
{
    int filled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The avatar stays alive among the monsters; healing takes no time.
        engine.postCommand(COMMAND{ACTION_HEAL, 0, 0, 0, 0});
        engine.postCommand(COMMAND{TOPUP, 0, 0, 0, 0});
        engine.park();
        COMMAND bump = nextBump(engine);
        if (freshFill) {
            engine.postCommand(COMMAND{UNKEY_AVATAR, bump.dx, bump.dy, 0, 0});
            engine.park();
        }
        state.ResumeTiming();
        engine.postCommand(bump);
        engine.park();
        if (freshFill) {
            state.PauseTiming();
            filled += avatarKeyed(engine);
            state.ResumeTiming();
        }
    }
    if (freshFill)
        state.counters["fresh_fills"] = double(filled) / double(state.iterations());
}

// Arguments: the kind, the monster count.
void
BM_EngineBump(benchmark::State &state)
{
    KIND_NAMES kind = KIND_NAMES(state.range(0));
    runSteps(state, theEngine(kind, int(state.range(1)), kind == KIND_TRACKING), false);
}
BENCHMARK(BM_EngineBump)
    ->ArgNames({"kind", "monsters"})
    ->ArgsProduct({{KIND_SHIPPED}, {0, 10, 50, 200, 500}})
    ->ArgsProduct({{KIND_TRACKING}, {0, 10, 50, 200, 500}})
    ->Args({KIND_ORCS, 200})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Argument: the tracking monsters; every slot keyed, none for the avatar's squares.
void
BM_EngineBumpFreshFill(benchmark::State &state)
{
    runSteps(state, theEngine(KIND_TRACKING, int(state.range(0)), true), true);
}
BENCHMARK(BM_EngineBumpFreshFill)
    ->ArgName("monsters")
    ->Arg(50)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// 200 orcs; argument: how many of them are friendly.
void
BM_EngineOrcFriends(benchmark::State &state)
{
    runSteps(state, theEngine(KIND_ORCS, 200, false, int(state.range(0))), false);
}
BENCHMARK(BM_EngineOrcFriends)
    ->ArgName("friends")
    ->Arg(0)
    ->Arg(32)
    ->Arg(63)
    ->Arg(64)
    ->Arg(70)
    ->Arg(100)
    ->Arg(150)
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
