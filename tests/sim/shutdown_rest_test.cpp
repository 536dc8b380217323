// Shut-down during a rest: the saved game is the world at the moment of the key, not the
// world after the rest ran on.

#include "engine_harness.h"

#include "core/speed.h"
#include "defs/config.h"
#include "sim/gamefiles.h"
#include "sim/mob.h"
#include "world/map.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
using CLOCK = std::chrono::steady_clock;

constexpr int HOOK_RESTTICK = 100;
constexpr auto WAIT = std::chrono::seconds(5);

// Set on the engine thread inside the rest tick; read by the test.
std::atomic<bool> theInRestTick{false};
std::atomic<int> theKeyClock{-1};

// A tick of a rest still running when the player quits. The avatar runs, so that a rest
// left alone goes on through the running-only tick that follows (the upkeep, which ends a
// rest by itself, skips that tick). The tick lasts until the player's key has queued
// something (or, should nothing ever come, a while), so that the key lands inside the
// rest whatever the machine's speed.
bool
restTick(ENGINE &engine, const COMMAND &cmd)
{
    if (cmd.action != HOOK_RESTTICK)
        return false;
    MOB *avatar = engine.myMap->myAvatar;
    if (!avatar->hasItem(ITEM_RUNNING))
        avatar->giftItem(ITEM_RUNNING);
    avatar->myResting = true;
    theKeyClock = spd_gettime();
    theInRestTick = true;
    CLOCK::time_point deadline = CLOCK::now() + WAIT;
    while (engine.myCommandQueue.peekEntries() == 0 && CLOCK::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

class SHUTDOWNRESTTEST : public ::testing::Test
{
protected:
    void TearDown() override { glbConfig->myDebug = false; }
};

TEST_F(SHUTDOWNRESTTEST, QuittingDuringARestSavesTheWorldOfTheKey)
{
    // Every speed phase of the tick after the key: some let a running rest take further
    // ticks of its own before it ends.
    for (int ticks = 0; ticks < 5; ticks++) {
        ENGINE_HARNESS h(7);
        glbConfig->myDebug = true; // relaxed rules: no time drain, as resting needs
        ASSERT_EQ(h.restart(), 0);
        for (int i = 0; i < ticks; i++)
            ASSERT_TRUE(h.run(ACTION_PASSTIME));
        h.myEngine->myUnknownCommand = restTick;
        theInRestTick = false;
        h.post(HOOK_RESTTICK);
        CLOCK::time_point deadline = CLOCK::now() + WAIT;
        while (!theInRestTick && CLOCK::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(theInRestTick) << "the rest tick never ran";

        // 'Q': the game's shut-down writes, with the saved game.
        EXPECT_TRUE(gamefiles_writeAll(h.myTree.path("orbelline.cfg").c_str(),
                                       h.myTree.path("save/Default.txt").c_str(), true));
        MAP *saved = MAP::load();
        ASSERT_NE(saved, nullptr) << ticks;
        // The tick under way at the key ends, and the avatar (not of a fast kind) sits out a
        // fast-only tick whatever it does; no tick of the rest follows.
        int next = theKeyClock + 1;
        int turnEnds = next + (glbPhaseOrder[next % 5] == PHASE_FAST ? 1 : 0);
        EXPECT_EQ(spd_gettime(), turnEnds) << "the key at " << theKeyClock;
        ASSERT_NE(saved->myAvatar, nullptr);
        EXPECT_FALSE(saved->myAvatar->myResting) << ticks;
        delete saved;
    }
}

} // namespace
