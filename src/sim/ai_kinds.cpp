// The behaviours of their own: straight-line walkers, wall huggers, packs and the orcs that
// keep to the friendly folk.

#include "sim/mob.h"

#include "defs/gamedef.h"
#include "sim/ai_choice.h"
#include "world/map.h"

#include <climits>

namespace {

bool
ai_openOrFriend(const MOB *mob, POS square)
{
    MOB *other = square.mob();
    return !other || mob->isFriends(other);
}

// The distance-map distance from the creature to the goal; unreachable squares are farthest.
int
ai_mapDistance(MAP *map, POS from, POS goal)
{
    int d = from.getDistance(map->buildDistMap(goal));
    return d < 0 ? INT_MAX : d;
}

} // namespace

bool
MOB::aiStraightLine()
{
    int h = myAIDirection & 7;
    int dx, dy;
    ai_step(h, dx, dy);
    POS next = myPos.delta(dx, dy);
    if (ai_openOrFriend(this, next)) {
        if (!canMove(next, true))
            h = (myAIDirection + rand_choice(7) + 1) & 7;
        myAIDirection = h;
        ai_step(h, dx, dy);
        next = myPos.delta(dx, dy);
        if (ai_openOrFriend(this, next) && !canMove(next, true))
            return false;
    }
    // Whatever is in the way and not a friend gets bumped, that is, attacked.
    return actionBump(dx, dy);
}

bool
MOB::aiDoMouse()
{
    int a = myAIDirection & 7;
    int dx, dy;
    ai_step(a + 2, dx, dy);
    int c = canMoveDir(dx, dy, true) ? a : a + 1;
    // Turning left 45 degrees at a time until a way opens.
    for (int i = 0; i < 8; i++) {
        int angle = (c - i) & 7;
        ai_step(angle, dx, dy);
        if (canMoveDir(dx, dy, true)) {
            myAIDirection = angle;
            return actionBump(dx, dy);
        }
    }
    ai_step(c + 1, dx, dy);
    return actionBump(dx, dy);
}

bool
MOB::aiDoRat()
{
    if (aiRangeAttack(nullptr))
        return true;
    MOB *avatar = ai_avatar(this);
    if (myPos.flag() & MAPFLAG_FOV) {
        int kind = getDefinition();
        int inView = kind < glbMobsInFOV.entries() ? glbMobsInFOV(kind) : 0;
        // Alone it runs; with friends around it attacks.
        if (inView <= 1 && !ai_avatarDead(this) && aiAcquireTarget(avatar) &&
            aiFleeFrom(myTarget, false))
            return true;
    }
    if (aiAcquireTarget(avatar) && aiMoveTo(myTarget, false))
        return true;
    return aiRandomWalk(false, false);
}

bool
MOB::aiDoOrc()
{
    MAP *map = getMap();
    PTRLIST<MOB *> all;
    if (map)
        map->getAllMobs(all);
    MOB *choice = nullptr;
    int best = INT_MAX;
    for (int i = 0; i < all.entries(); i++) {
        MOB *m = all(i);
        if (!m->getPos().valid() || !m->defn()->isfriendly)
            continue;
        int d = ai_mapDistance(map, myPos, m->getPos());
        if (!choice || d < best) {
            choice = m;
            best = d;
        }
    }
    if (!choice)
        return aiRandomWalk(false, false);
    myTarget = choice->getPos();
    return aiPathFindTo(choice->getPos(), true) || aiPathFindTo(choice->getPos(), false);
}
