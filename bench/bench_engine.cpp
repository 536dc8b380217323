// One engine step as the UI sees it: a bump command posted, the avatar's move, 50 monsters
// acting in the world turn, and the publication of the new snapshot, until the engine waits
// again (target: under 1 ms median). A command that takes no time, for comparison, costs the
// two publications alone.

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
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int NUM_MONSTERS = 50;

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
    bench_setUpWorld();
    for (int i = 0; i < GAMEDEF::getNumMob(); i++) {
        MOB_DEF *def = GAMEDEF::mobdef(i);
        def->set_hp = def->set_damagereduction = def->set_rarity = def->set_ai = true;
        def->set_corpsechance = def->set_special = def->set_range = true;
    }
    std::string root = "/tmp/orbbenchXXXXXX";
    if (!mkdtemp(root.data()))
        fail("no temporary folder");
    std::string run = root + "/run";
    if (mkdir(run.c_str(), 0700) || chdir(run.c_str()))
        fail("no working folder");
}

// A new level with exactly NUM_MONSTERS monsters besides the avatar, written as the saved
// game that the engine's restart loads.
void
saveCrowdedLevel()
{
    MAP *level = new MAP(1, MOB::create(MOB_AVATAR), nullptr);
    PTRLIST<MOB *> mobs;
    level->getAllMobs(mobs);
    for (int i = 0; i < mobs.entries() && level->getNumMobs() > NUM_MONSTERS + 1; i++)
        if (mobs(i) != level->myAvatar)
            delete mobs(i);
    while (level->getNumMobs() < NUM_MONSTERS + 1) {
        MOB *mob = MOB::createNPC(1);
        POS square = level->spiralSearch(level->getRandomTile(TILE_FLOOR), 1, true);
        if (!mob || !square.valid())
            fail("cannot place the monsters");
        mob->move(square, false);
    }
    if (!level->save("../save/Default.sav"))
        fail("cannot write the saved game");
    delete level;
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

struct BENCH_ENGINE
{
    BENCH_ENGINE() : engine(nullptr, 1)
    {
        glbEngine = &engine;
        saveCrowdedLevel();
        engine.postCommand(COMMAND{ACTION_RESTART, 1, 0, 0, 0});
        if (!engine.awaitRebuild(false) || !engine.park())
            fail("the crowded level did not load");
    }
    ~BENCH_ENGINE() { glbEngine = nullptr; }

    ENGINE engine;
};

ENGINE &
theEngine()
{
    static bool ready = (setUp(), true);
    static BENCH_ENGINE bench;
    (void)ready;
    return bench.engine;
}

void
BM_EngineBump(benchmark::State &state)
{
    ENGINE &engine = theEngine();
    for (auto _ : state) {
        state.PauseTiming();
        // The avatar stays alive among the monsters; healing takes no time.
        engine.postCommand(COMMAND{ACTION_HEAL, 0, 0, 0, 0});
        engine.park();
        COMMAND bump = nextBump(engine);
        state.ResumeTiming();
        engine.postCommand(bump);
        engine.park();
    }
}
BENCHMARK(BM_EngineBump)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void
BM_EngineCommandWithoutTurn(benchmark::State &state)
{
    ENGINE &engine = theEngine();
    for (auto _ : state) {
        engine.postCommand(COMMAND{ACTION_NONE, 0, 0, 0, 0});
        engine.park();
    }
}
BENCHMARK(BM_EngineCommandWithoutTurn)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
} // namespace
