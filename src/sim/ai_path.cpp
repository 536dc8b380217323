// Path-finding: walking down the level's distance map of the goal, through portals.

#include "sim/mob.h"

#include "sim/ai_choice.h"
#include "world/map.h"

bool
ai_walkChosen(MOB *mob, int angle)
{
    if (angle < 0) {
        if (mob->isAvatar())
            mob->formatAndReport("%S cannot find a path there.");
        return false;
    }
    int dx, dy;
    ai_step(angle, dx, dy);
    return mob->actionWalk(dx, dy);
}

bool
MOB::aiPathFindTo(POS goal, bool avoidMobs)
{
    MAP *map = getMap();
    if (!map || !goal.valid() || ai_sameSquare(myPos, goal))
        return false;
    int slot = map->buildDistMap(goal);
    int best = myPos.getDistance(slot);
    int choice = -1;
    int ties = 0;
    for (int angle = 0; angle < 8; angle++) {
        int dx, dy;
        ai_step(angle, dx, dy);
        POS next = myPos.delta(dx, dy);
        int v = next.getDistance(slot);
        // The goal itself is never avoided: stepping into it is the attack.
        if (avoidMobs && v != 0 && next.mob())
            continue;
        if (v < 0 || v > best)
            continue;
        if (v < best) {
            best = v;
            choice = angle;
            ties = 1;
        } else if (!rand_choice(++ties)) {
            // Equal to its own distance counts too: a sideways step around a crowd.
            choice = angle;
        }
    }
    return ai_walkChosen(this, choice);
}

bool
MOB::aiPathFindTo(POS goal)
{
    return aiPathFindTo(goal, true) || aiPathFindTo(goal, false);
}

bool
MOB::aiKillPathTo(MOB *m)
{
    if (!m)
        return false;
    myTarget = m->getPos();
    return aiPathFindTo(m->getPos());
}
