// The engine's life cycle, its thread loop and the command table.

#include "sim/engine.h"

#include "core/rand.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "sim/msg.h"
#include "world/map.h"

#include <algorithm>
#include <ctime>

static void *
engine_threadstarter(void *engine)
{
    static_cast<ENGINE *>(engine)->mainLoop();
    return nullptr;
}

ENGINE::ENGINE(DISPLAY *display, long seed) : myDisplay(display), mySeed(seed)
{
    myRunning.store(true, std::memory_order_release);
    myThread = THREAD::alloc();
    myThread->start(engine_threadstarter, this);
}

ENGINE::~ENGINE()
{
    stop();
    delete myThread;
    if (myMap)
        myMap->decRef();
    if (myPublishedMap)
        myPublishedMap->decRef();
}

// Each pass is one step: the avatar's forced action or one command, then the world turn
// when time passed. Every step is published.
void
ENGINE::mainLoop()
{
    markEngineThread(true);
    rand_setseed(mySeed < 0 ? long(time(nullptr)) : mySeed);
    bool worldMoved = true;
    while (!myStopRequested.load(std::memory_order_acquire)) {
        MOB *avatar = myMap ? myMap->myAvatar : nullptr;
        // Any waiting command ends resting.
        if (avatar && avatar->myResting && myCommandQueue.peekEntries() > 0)
            avatar->myResting = false;
        int action = ACTION_NONE;
        bool timeTaken = false;
        bool forced = false;
        if (worldMoved) {
            forced = avatar && avatar->aiForcedAction();
            if (!forced || avatar->myResting)
                msg_newturn();
            timeTaken = forced;
        }
        if (!forced) {
            updateMap();
            COMMAND cmd;
            if (!takeCommand(cmd))
                break;
            action = cmd.action;
            timeTaken = performCommand(cmd);
            worldMoved = false;
        }
        if (myMap && timeTaken) {
            worldTurn(action);
            worldMoved = true;
        }
        updateMap();
    }
    markEngineThread(false);
    {
        std::lock_guard<std::mutex> hold(mySignalMutex);
        myRunning.store(false, std::memory_order_release);
    }
    signalUI();
}

// Blocks for the next command; false when the engine is asked to stop. The flag
// myWaitingForCommand tells the UI that every queued command is done.
bool
ENGINE::takeCommand(COMMAND &cmd)
{
    bool parked = false;
    {
        AUTOLOCK hold(myCommandQueue.myLock);
        if (!myCommandQueue.myList.entries()) {
            myWaitingForCommand = true;
            parked = true;
        }
    }
    if (parked)
        signalUI();
    AUTOLOCK hold(myCommandQueue.myLock);
    bool taken = false;
    while (!myStopRequested.load(std::memory_order_acquire)) {
        taken = myCommandQueue.remove(cmd);
        if (taken)
            break;
        myWaitingForCommand = true;
        myCommandQueue.myCond.wait(myCommandQueue.myLock);
    }
    myWaitingForCommand = false;
    return taken;
}

void
ENGINE::worldTurn(int action)
{
    myQuestionCoolDown = std::max(myQuestionCoolDown - 1, 0);
    MOB *avatar = myMap->myAvatar;
    if (avatar && action != ACTION_NONE && action != ACTION_SEARCH)
        avatar->mySearchRadius = 0;
    if (avatar && avatar->getHP() > 0)
        myMap->rebuildFOV();
    myMap->doMoveNPC();
    myMap->doHeartbeat();
    avatar = myMap->myAvatar;
    if (avatar && avatar->getHP() > 0)
        myMap->rebuildFOV();
}

namespace {
// What a command comes to: a world turn, nothing, a fresh message line, the dead message, or
// the avatar's action (whose result is one of the first three).
enum OUTCOME
{
    OUTCOME_NOTURN,
    OUTCOME_TURN,
    OUTCOME_NEWLINE,
    OUTCOME_DEAD,
    OUTCOME_PERFORM
};

// Per code: without an avatar, with a dead one. A living avatar always performs.
struct COMMAND_ROW
{
    OUTCOME noAvatar;
    OUTCOME dead;
};

constexpr COMMAND_ROW theCommandTable[NUM_ACTIONS] = {
    {OUTCOME_NOTURN, OUTCOME_NOTURN},   // ACTION_NONE
    {OUTCOME_PERFORM, OUTCOME_PERFORM}, // ACTION_RESTART
    {OUTCOME_NEWLINE, OUTCOME_DEAD},    // ACTION_BUMP
    {OUTCOME_NEWLINE, OUTCOME_DEAD},    // ACTION_FIRE
    {OUTCOME_NOTURN, OUTCOME_PERFORM},  // ACTION_ROTATE
    {OUTCOME_NOTURN, OUTCOME_PERFORM},  // ACTION_HEAL
    {OUTCOME_NEWLINE, OUTCOME_DEAD},    // ACTION_DROP
    {OUTCOME_NEWLINE, OUTCOME_DEAD},    // ACTION_BREAK
    {OUTCOME_NOTURN, OUTCOME_NOTURN},   // 8
    {OUTCOME_NEWLINE, OUTCOME_DEAD},    // ACTION_QUAFF
    {OUTCOME_NEWLINE, OUTCOME_DEAD},    // ACTION_EAT
    {OUTCOME_NOTURN, OUTCOME_NOTURN},   // ACTION_TIMEOUT
    {OUTCOME_NEWLINE, OUTCOME_DEAD},    // ACTION_MEDITATE
    {OUTCOME_NEWLINE, OUTCOME_DEAD},    // ACTION_SEARCH
    {OUTCOME_TURN, OUTCOME_PERFORM},    // ACTION_PASSTIME
    {OUTCOME_NOTURN, OUTCOME_DEAD},     // ACTION_REST
    {OUTCOME_NOTURN, OUTCOME_DEAD},     // ACTION_STOPREST
    {OUTCOME_NOTURN, OUTCOME_NOTURN},   // ACTION_EXAMINE
    {OUTCOME_PERFORM, OUTCOME_PERFORM}, // ACTION_SAVE
    {OUTCOME_NOTURN, OUTCOME_DEAD},     // ACTION_CREATEITEM
    {OUTCOME_NEWLINE, OUTCOME_DEAD},    // ACTION_CAST
    {OUTCOME_NEWLINE, OUTCOME_DEAD},    // ACTION_THROW
    {OUTCOME_NEWLINE, OUTCOME_DEAD},    // ACTION_WEAR
    {OUTCOME_NEWLINE, OUTCOME_DEAD},    // ACTION_CLIMB
};

OUTCOME
turnOrNewLine(bool turnUsed)
{
    return turnUsed ? OUTCOME_TURN : OUTCOME_NEWLINE;
}
} // namespace

bool
ENGINE::performCommand(const COMMAND &cmd)
{
    // Negative codes count as large ones.
    if (unsigned(cmd.action) >= unsigned(NUM_ACTIONS))
        return myUnknownCommand && myUnknownCommand(*this, cmd);
    MOB *avatar = myMap ? myMap->myAvatar : nullptr;
    const COMMAND_ROW &row = theCommandTable[cmd.action];
    OUTCOME outcome = OUTCOME_PERFORM;
    if (!avatar)
        outcome = row.noAvatar;
    else if (avatar->getHP() <= 0)
        outcome = row.dead;
    if (outcome == OUTCOME_PERFORM)
        outcome = avatarAction(cmd, avatar) ? OUTCOME_TURN : OUTCOME_NOTURN;
    if (outcome == OUTCOME_NEWLINE)
        msg_newturn();
    if (outcome == OUTCOME_DEAD)
        msg_report("Dead people can't move.  ");
    return outcome == OUTCOME_TURN;
}

ITEM *
ENGINE::inventoryItem(MOB *avatar, int index) const
{
    if (index < 0 || index >= avatar->myInventory.entries())
        return nullptr;
    return avatar->myInventory(index);
}

// The avatar's side of a command (restart and save need none); true when a world turn
// follows. An action that refuses opens a fresh message line.
bool
ENGINE::avatarAction(const COMMAND &cmd, MOB *avatar)
{
    OUTCOME outcome = OUTCOME_NOTURN;
    switch (cmd.action) {
    case ACTION_RESTART:
        restart(cmd.dx);
        break;
    case ACTION_SAVE:
        save();
        break;
    case ACTION_BUMP:
        outcome = turnOrNewLine(avatar->actionBump(cmd.dx, cmd.dy));
        break;
    case ACTION_FIRE:
        outcome = turnOrNewLine(avatar->actionFire(cmd.dx, cmd.dy));
        break;
    case ACTION_ROTATE:
        avatar->actionRotate(cmd.dx);
        break;
    case ACTION_HEAL:
        avatar->gainHP(avatar->getMaxHP());
        break;
    case ACTION_DROP:
        outcome = turnOrNewLine(avatar->actionDrop(inventoryItem(avatar, cmd.dx)));
        break;
    case ACTION_BREAK:
        outcome = turnOrNewLine(avatar->actionBreak(inventoryItem(avatar, cmd.dx)));
        break;
    case ACTION_QUAFF:
        outcome = turnOrNewLine(avatar->actionQuaff(inventoryItem(avatar, cmd.dx)));
        break;
    case ACTION_EAT:
        outcome = turnOrNewLine(avatar->actionEat(inventoryItem(avatar, cmd.dx)));
        break;
    case ACTION_TIMEOUT:
        msg_report("Your time has run out!  ");
        avatar->gainHP(-avatar->getHP());
        break;
    case ACTION_MEDITATE:
        outcome = turnOrNewLine(avatar->actionMeditate());
        break;
    case ACTION_SEARCH:
        outcome = turnOrNewLine(avatar->actionSearch(false));
        break;
    case ACTION_PASSTIME:
        avatar->stopRunning();
        outcome = OUTCOME_TURN;
        break;
    case ACTION_REST:
        avatar->myResting = true;
        msg_newturn();
        outcome = OUTCOME_TURN;
        break;
    case ACTION_STOPREST:
        avatar->myResting = false;
        break;
    case ACTION_CREATEITEM:
        // An unknown kind is refused rather than reaching the definitions' checks.
        if (cmd.dx >= 0 && cmd.dx < GAMEDEF::getNumItem())
            avatar->addItem(ITEM::create(ITEM_NAMES(cmd.dx), 0));
        break;
    case ACTION_CAST:
        if (cmd.dz >= 0 && cmd.dz < GAMEDEF::getNumSpell())
            outcome = turnOrNewLine(avatar->actionCast(SPELL_NAMES(cmd.dz), cmd.dx, cmd.dy));
        break;
    case ACTION_THROW:
        outcome = turnOrNewLine(avatar->actionThrow(inventoryItem(avatar, cmd.dz), cmd.dx, cmd.dy));
        break;
    case ACTION_WEAR:
        outcome = turnOrNewLine(avatar->actionWear(inventoryItem(avatar, cmd.dx)));
        break;
    case ACTION_CLIMB:
        outcome = turnOrNewLine(avatar->actionClimb());
        break;
    default:
        break;
    }
    if (outcome == OUTCOME_NEWLINE)
        msg_newturn();
    return outcome == OUTCOME_TURN;
}

void
ENGINE::restart(int depth)
{
    myQuestionsAllowed = false;
    if (myMap)
        myMap->decRef();
    myMap = nullptr;
    MAP *map = MAP::load();
    int loaded = 1;
    if (!map) {
        ITEM::initSystem();
        MOB *avatar = MOB::create(MOB_AVATAR);
        avatar->myLevel = 1;
        map = new MAP(depth, avatar, myDisplay);
        loaded = 0;
    }
    map->incRef();
    myMap = map;
    map->myDisplay = myDisplay;
    map->rebuildFOV();
    map->cacheItemPos();
    myLevelReadyQueue.append(loaded);
    signalUI();
    myQuestionsAllowed = true;
}

int
ENGINE::saveLevel()
{
    // The live level belongs to the engine thread while it runs.
    ORB_ASSERT(isEngineThread() || !isRunning());
    MOB *avatar = myMap ? myMap->myAvatar : nullptr;
    if (!avatar || avatar->getHP() <= 0)
        return SAVEDONE_NOTHING;
    return myMap->save() ? SAVEDONE_WRITTEN : SAVEDONE_FAILED;
}

void
ENGINE::save()
{
    mySaveDoneQueue.append(saveLevel());
    signalUI();
}
