// The field-of-view passes of play, replayed: a walk of the avatar through a level with its
// monsters, made the same on every round by seeded generators, each step as the engine
// takes it (the avatar's move, a pass, the monsters' turn and the clock, a pass, then the
// publication: the engine goes on with a copy of the level it publishes, which has no
// window of its own and shares the record of the last pass with the snapshot).
//
// The time is the full pass after the avatar's move; the counters: tcod_us, libtcod's own
// shadow casting on that pass's window in the same loop, and ratio (target: at most 2);
// second_us, the pass after the monsters' turn, which finds the view unchanged.

#include "core/rand.h"
#include "core/speed.h"
#include "sim/mob.h"
#include "world/map.h"

#include "support/benchworld.h"
#include "support/fovreference.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <utility>

namespace {

constexpr int WALK_STEPS = 300;
constexpr int DIRS[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};

// The walk's level as it starts: built once from a seed of its own, with its first pass.
const MAP &
startLevel()
{
    static MAP *start = nullptr;
    if (!start) {
        bench_setUpWorld();
        rand_setseed(17);
        spd_init();
        start = new MAP(1, MOB::create(MOB_AVATAR), nullptr);
        start->myAvatar->myLevel = 1;
        start->rebuildFOV();
    }
    return *start;
}

// The walk: the avatar keeps its heading while it can step that way, and otherwise (and now
// and then anyway) takes another heading that it can step, as a player exploring does; hemmed
// in by creatures, it attacks one.
class WALK
{
public:
    WALK() : myLive(new MAP(startLevel())), myOld(new MAP(startLevel())) { restart(); }

    void restart()
    {
        *myLive = startLevel();
        *myOld = *myLive;
        rand_setseed(5);
        myRng.seed(3);
        myHeading = 0;
        mySteps = 0;
    }

    // The avatar's next action; true when it stepped onto another square. `turn`: whether
    // the action took time (a world turn follows).
    bool act(bool &turn)
    {
        MOB *avatar = myLive->myAvatar;
        // The avatar outlives the walk: healing takes no time.
        avatar->gainHP(avatar->getMaxHP());
        if (myRng() % 8 == 0 || !canStep(myHeading, true)) {
            int open[8], count = 0;
            for (int pass = 0; pass < 2 && !count; pass++)
                for (int d = 0; d < 8; d++)
                    if (canStep(d, pass == 0))
                        open[count++] = d;
            myHeading = count ? open[myRng() % count] : 0;
        }
        POS before = avatar->getPos();
        turn = avatar->actionBump(DIRS[myHeading][0], DIRS[myHeading][1]);
        POS after = myLive->myAvatar->getPos();
        return after.roomId() != before.roomId() || after.x() != before.x() ||
               after.y() != before.y();
    }

    // An action that left the avatar where it was, played as the engine would.
    void playStill(bool turn)
    {
        if (turn) {
            myLive->rebuildFOV();
            monstersAndClock();
            myLive->rebuildFOV();
        }
        publish();
    }

    // What the engine does after the avatar's action, the passes timed by the caller.
    void monstersAndClock()
    {
        myLive->doMoveNPC();
        myLive->doHeartbeat();
    }

    // The publication: the live level becomes the snapshot, and play goes on with a copy
    // of it made into the storage of the older snapshot.
    void publish()
    {
        *myOld = *myLive;
        std::swap(myLive, myOld);
        if (++mySteps == WALK_STEPS)
            restart();
    }

    MAP *live() const { return myLive.get(); }

private:
    // Onto a free square, or (not free) onto one a creature may stand on.
    bool canStep(int d, bool free) const
    {
        return myLive->myAvatar->canMoveDir(DIRS[d][0], DIRS[d][1], free);
    }

    std::unique_ptr<MAP> myLive, myOld;
    std::mt19937 myRng;
    int myHeading = 0;
    int mySteps = 0;
};

void
BM_WalkReplay(benchmark::State &state)
{
    WALK walk;
    FOVREFERENCE reference;
    // The first round checks that the pass and the reference see the same squares.
    for (int step = 0; step < WALK_STEPS; step++) {
        bool turn;
        if (!walk.act(turn)) {
            walk.playStill(turn);
            continue;
        }
        walk.live()->rebuildFOV();
        reference.time(*walk.live()->myFOV);
        reference.check(*walk.live(), *walk.live()->myFOV);
        walk.monstersAndClock();
        walk.live()->rebuildFOV();
        walk.publish();
    }
    double pass = 0, tcod = 0, second = 0;
    for (auto _ : state) {
        bool turn;
        while (!walk.act(turn))
            walk.playStill(turn);
        double start = fovref_now();
        walk.live()->rebuildFOV();
        double full = fovref_now() - start;
        state.SetIterationTime(full);
        pass += full;
        tcod += reference.time(*walk.live()->myFOV);
        walk.monstersAndClock();
        start = fovref_now();
        walk.live()->rebuildFOV();
        second += fovref_now() - start;
        walk.publish();
    }
    state.counters["tcod_us"] = benchmark::Counter(tcod * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = tcod > 0 ? pass / tcod : 0;
    state.counters["second_us"] =
        benchmark::Counter(second * 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WalkReplay)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
