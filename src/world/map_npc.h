#pragma once
// The resolution of postponed creature steps inside MAP::doMoveNPC, shared by map_npc.cpp
// (batches, the contact graph, the ready list) and map_delay.cpp (rotations and shoves).
//
// In a batch every mover with a postponed step is pending, with the index of its step; the
// contact graph links each pending mover to the creature standing on the square it wants
// (MOB::myCollisionTarget, and the reverse list MOB::myColliders).

#include "core/ptrlist.h"
#include "world/map.h"

class MOB;

// Carries out one batch of steps of the creatures in `all`; leaves in moves the steps that
// failed, in the order they failed, then those still pending in batch order.
void mapReduceList(const PTRLIST<MOB *> &all, PTRLIST<MOBDELAY> &moves);
void mapBuildContactGraph(const PTRLIST<MOBDELAY> &moves);
// Fails c's step and, with it, the steps of everyone queued behind c.
void mapAddAllToFinal(MOB *c, PTRLIST<MOBDELAY> &failed, const PTRLIST<MOBDELAY> &moves);
// A creature on a cycle of the contact graph reached from c; null when c's chain ends.
MOB *mapFindCycle(MOB *c);
// Every creature of p's cycle moves at once onto the square it wanted.
void mapResolveCycle(MOB *p);
// c's step onto a creature, shoving it aside; only beside the avatar.
bool mapPushMob(MOB *c, int dx, int dy);
bool mapRandomPushMob(MOB *c, int dx, int dy);
