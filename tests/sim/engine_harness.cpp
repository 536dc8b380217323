/*
 * Starts, drives and stops an engine for tests. Commands go to the engine through post; waitIdle,
 * restart and save then block with a time limit, and each question raised meanwhile comes back
 * through answer, which records it and replies. The order of setup matters: the definitions and
 * the log panel are in place before the engine starts, and the engine is stopped before the panel
 * is unregistered.
 */
#include "engine_harness.h"

#include "console/panel.h"
#include "sim/msg.h"
#include "world/fixture.h"
#include "world/map.h"

#include <gtest/gtest.h>

ENGINE_HARNESS::ENGINE_HARNESS(long seed)
{
    fix_init(seed);
    myLog = std::make_unique<PANEL>(1000, 4, true);
    msg_registerpanel(myLog.get());
    startEngine(seed);
}

ENGINE_HARNESS::~ENGINE_HARNESS()
{
    stopEngine();
    msg_registerpanel(nullptr);
}

void
ENGINE_HARNESS::startEngine(long seed)
{
    myEngine = new ENGINE(nullptr, seed);
    glbEngine = myEngine;
    // The engine's first prompt is in the log before any test looks.
    waitIdle();
}

void
ENGINE_HARNESS::stopEngine()
{
    myEngine->stop();
    if (mySnapshot)
        mySnapshot->decRef();
    mySnapshot = nullptr;
    // Cleared before the delete, so that nothing reaches a dead engine through it.
    glbEngine = nullptr;
    delete myEngine;
    myEngine = nullptr;
}

void
ENGINE_HARNESS::post(int action, int dx, int dy, int dz)
{
    myEngine->postCommand(COMMAND{action, dx, dy, dz, 0});
}

bool
ENGINE_HARNESS::waitIdle()
{
    bool parked =
        myEngine->park([this](const ENGINE::Question &q) { return answer(q); }, TIMEOUT_MS);
    EXPECT_TRUE(parked) << "the engine did not park in time";
    return parked;
}

bool
ENGINE_HARNESS::run(int action, int dx, int dy, int dz)
{
    post(action, dx, dy, dz);
    return waitIdle();
}

int
ENGINE_HARNESS::restart(int depth)
{
    // Values of earlier restarts that nobody waited for are not this one's.
    myEngine->myLevelReadyQueue.clear();
    post(ACTION_RESTART, depth);
    int loaded = -1;
    bool done = myEngine->awaitDone(
        myEngine->myLevelReadyQueue, loaded, false,
        [this](const ENGINE::Question &q) { return answer(q); }, TIMEOUT_MS);
    EXPECT_TRUE(done) << "no level came in time";
    return done && waitIdle() ? loaded : -1;
}

int
ENGINE_HARNESS::save()
{
    myEngine->mySaveDoneQueue.clear();
    post(ACTION_SAVE);
    int saved = -2;
    bool done = myEngine->awaitDone(
        myEngine->mySaveDoneQueue, saved, false,
        [this](const ENGINE::Question &q) { return answer(q); }, TIMEOUT_MS);
    EXPECT_TRUE(done) << "no save finished in time";
    return done && waitIdle() ? saved : -2;
}

void
ENGINE_HARNESS::scriptText(const char *text)
{
    ENGINE::Response r;
    r.type = 1;
    r.text.strcpy(text);
    myScript.push_back(r);
}

void
ENGINE_HARNESS::scriptChoice(int choice)
{
    ENGINE::Response r;
    r.type = 2;
    r.choice = choice;
    myScript.push_back(r);
}

ENGINE::Response
ENGINE_HARNESS::answer(const ENGINE::Question &q)
{
    myAsked.push_back(q);
    // A set answerer wins and leaves the script untouched; the question has been recorded either
    // way.
    if (myAnswerer)
        return myAnswerer(q);
    if (myScript.empty())
        return ENGINE::Response();
    ENGINE::Response r = myScript.front();
    myScript.pop_front();
    return r;
}

MAP *
ENGINE_HARNESS::snapshot()
{
    if (mySnapshot)
        mySnapshot->decRef();
    mySnapshot = myEngine->copyMap();
    return mySnapshot;
}

MOB *
ENGINE_HARNESS::avatar()
{
    // This replaces the stored snapshot, so pointers from an earlier snapshot or avatar call may
    // be dead afterwards.
    MAP *map = snapshot();
    return map ? map->myAvatar : nullptr;
}

std::string
ENGINE_HARNESS::log()
{
    // Held for the whole read, so that history and rows belong to the same moment.
    AUTOLOCK hold(myLog->myLock);
    std::string text;
    for (int i = 0; i < myLog->myHistory.entries(); i++)
        text += std::string(myLog->myHistory(i)) + "\n";
    // The rows still on the panel follow the history; with the cursor on row 2, rows 0 and 1 get a
    // line break and row 2 none.
    for (int i = 0; i <= myLog->myCursorLine && i < myLog->myHeight; i++)
        text += std::string(myLog->myLines[i]) + (i < myLog->myCursorLine ? "\n" : "");
    return text;
}

std::string
ENGINE_HARNESS::cursorLine()
{
    AUTOLOCK hold(myLog->myLock);
    return myLog->myLines[myLog->myCursorLine];
}
