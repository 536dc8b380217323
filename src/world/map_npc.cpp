// Creature turns: every creature but the avatar decides in turn; steps into occupied squares
// are postponed and resolved together in batches, so that crowds move as a body, rings of
// creatures swap places at once and monsters beside the avatar shove others aside.
// Creatures killed meanwhile are freed only at the end of the turn.

#include "world/map_npc.h"

#include "sim/mob.h"
#include "world/room.h"

namespace {

void
mapClearPending(MOB *mob)
{
    mob->myDelayPending = false;
    mob->myDelayIndex = -1;
}

bool
mapIsReady(const MOB *mob)
{
    const MOB *target = mob->myCollisionTarget;
    return mob->getHP() > 0 && mob->myDelayPending && (!target || !target->myDelayPending);
}

// The step is taken: whoever queued behind the creature may now try its own.
void
mapStepDone(MOB *c, PTRLIST<MOB *> &ready)
{
    mapClearPending(c);
    for (int i = 0; i < c->myColliders.entries(); i++) {
        MOB *collider = c->myColliders(i);
        collider->setCollisionTarget(nullptr);
        ready.append(collider);
    }
    c->myColliders.clear();
}

// The creatures whose way is free, then those behind them as squares free up.
void
mapWalkReadyList(PTRLIST<MOBDELAY> &moves, PTRLIST<MOBDELAY> &failed)
{
    PTRLIST<MOB *> ready;
    for (int i = 0; i < moves.entries(); i++) {
        if (mapIsReady(moves(i).mob))
            ready.append(moves(i).mob);
    }
    for (int r = 0; r < ready.entries(); r++) {
        MOB *c = ready(r);
        if (c->getHP() > 0) {
            // Shoved aside or failed since it was queued here.
            if (!c->myDelayPending)
                continue;
            MOBDELAY step = moves(c->myDelayIndex);
            bool occupied = c->getPos().delta(step.dx, step.dy).mob() != nullptr;
            bool moved =
                occupied ? mapPushMob(c, step.dx, step.dy) : c->actionWalk(step.dx, step.dy);
            if (!moved) {
                mapAddAllToFinal(c, failed, moves);
                continue;
            }
        }
        mapStepDone(c, ready);
    }
}

bool
mapResolveCycles(const PTRLIST<MOBDELAY> &moves)
{
    bool resolved = false;
    for (int i = 0; i < moves.entries(); i++) {
        MOB *mob = moves(i).mob;
        if (mob->getHP() <= 0 || !mob->myDelayPending)
            continue;
        if (MOB *onCycle = mapFindCycle(mob)) {
            mapResolveCycle(onCycle);
            resolved = true;
        }
    }
    return resolved;
}

// Each creature decides again; new steps into occupied squares may be postponed again.
void
mapDecideAgain(const PTRLIST<MOBDELAY> &moves)
{
    for (int i = 0; i < moves.entries(); i++) {
        if (moves(i).mob->getHP() > 0)
            moves(i).mob->aiDoAI();
    }
}

} // namespace

void
mapBuildContactGraph(const PTRLIST<MOBDELAY> &moves)
{
    for (int i = 0; i < moves.entries(); i++)
        moves(i).mob->clearCollision();
    for (int i = 0; i < moves.entries(); i++) {
        const MOBDELAY &step = moves(i);
        MOB *mob = step.mob;
        if (mob->getHP() > 0 && mob->myDelayPending)
            mob->setCollisionTarget(mob->getPos().delta(step.dx, step.dy).mob());
    }
}

void
mapAddAllToFinal(MOB *c, PTRLIST<MOBDELAY> &failed, const PTRLIST<MOBDELAY> &moves)
{
    if (!c->myDelayPending)
        return;
    failed.append(moves(c->myDelayIndex));
    mapClearPending(c);
    for (int i = 0; i < c->myColliders.entries(); i++) {
        MOB *collider = c->myColliders(i);
        collider->setCollisionTarget(nullptr);
        mapAddAllToFinal(collider, failed, moves);
    }
}

void
mapReduceList(const PTRLIST<MOB *> &all, PTRLIST<MOBDELAY> &moves)
{
    for (int i = 0; i < all.entries(); i++) {
        all(i)->clearCollision();
        mapClearPending(all(i));
    }
    for (int i = 0; i < moves.entries(); i++) {
        moves(i).mob->myDelayPending = true;
        moves(i).mob->myDelayIndex = i;
    }

    PTRLIST<MOBDELAY> failed;
    do {
        mapBuildContactGraph(moves);
        mapWalkReadyList(moves, failed);
        mapBuildContactGraph(moves);
    } while (mapResolveCycles(moves));

    for (int i = 0; i < moves.entries(); i++) {
        MOB *mob = moves(i).mob;
        if (mob->getHP() > 0 && mob->myDelayPending)
            failed.append(moves(i));
    }
    for (int i = 0; i < moves.entries(); i++)
        mapClearPending(moves(i).mob);
    moves = failed;
}

void
MAP::doMoveNPC()
{
    PTRLIST<MOB *> all;
    for (int r = 0; r < myRooms.entries(); r++) {
        const ROOM *room = myRooms(r);
        for (int i = 0; room && i < room->myMobs.entries(); i++) {
            if (room->myMobs(i) != myAvatar)
                all.append(room->myMobs(i));
        }
    }

    myDelayedMoves.clear();
    myAllowDelay = true;
    for (int i = 0; i < all.entries(); i++) {
        MOB *mob = all(i);
        if (mob->getHP() > 0 && !mob->aiForcedAction())
            mob->aiDoAI();
    }

    // Batches while they shrink: each one frees squares for the next.
    int pending = myDelayedMoves.entries();
    while (pending > 0) {
        PTRLIST<MOBDELAY> batch = myDelayedMoves;
        batch.shuffle();
        myDelayedMoves.clear();
        mapReduceList(all, batch);
        mapDecideAgain(batch);
        int left = myDelayedMoves.entries();
        if (left == 0 || left >= pending)
            break;
        pending = left;
    }

    // The last word, without postponing: a step onto a creature now simply fails.
    myAllowDelay = false;
    PTRLIST<MOBDELAY> last = myDelayedMoves;
    myDelayedMoves.clear();
    mapDecideAgain(last);

    // The contact graph is scratch of this turn; the avatar may have been a target.
    for (int i = 0; i < all.entries(); i++)
        all(i)->clearCollision();
    if (myAvatar)
        myAvatar->clearCollision();
    reapMobs();
}

bool
MAP::requestDelayedMove(MOB *mob, int dx, int dy)
{
    if (!myAllowDelay)
        return false;
    myDelayedMoves.append(MOBDELAY{mob, dx, dy});
    return true;
}

void
MAP::addDeadMob(MOB *mob)
{
    if (mob)
        myDeadMobs.append(mob);
}

void
MAP::reapMobs()
{
    for (int i = 0; i < myDeadMobs.entries(); i++)
        delete myDeadMobs(i);
    myDeadMobs.clear();
}
