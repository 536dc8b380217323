// Path-finding: walking down the level's distance map of the goal, through portals.

#include "sim/mob.h"

#include "sim/ai_choice.h"
#include "world/distlayers.h"
#include "world/map.h"
#include "world/plainstep.h"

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

namespace {

// The eight squares around a creature, by angle, and their distances to the goal.
struct AI_AROUND
{
    POS myNext[8];
    int myDist[8];
};

void
ai_lookAround(POS from, int slot, AI_AROUND &around)
{
    // A plain step is its own offset in the room: no walk, and the distance read from the
    // room's table at hand.
    const ROOM *r = from.room();
    bool placed = r && r->getTile(from.x(), from.y()) != TILE_OUTSIDE;
    bool open = placed && plain_around(r, from.x(), from.y());
    int layer = r ? r->distLayer(slot) : slot;
    const PLAINSTEP *steps = plain_steps(from.angle());
    for (int angle = 0; angle < 8; angle++) {
        POS &next = around.myNext[angle];
        const PLAINSTEP &s = steps[angle];
        if (open || (placed && plain_step(r, from.x(), from.y(), s))) {
            next = from;
            next.myX += s.ax + s.bx;
            next.myY += s.ay + s.by;
            const DISTLAYERS *layers = r->myDists;
            around.myDist[angle] = layers ? layers->get(layer, next.myY * r->myW + next.myX) : -1;
            continue;
        }
        int dx, dy;
        ai_step(angle, dx, dy);
        next = from.delta(dx, dy);
        around.myDist[angle] = next.getDistance(slot);
    }
}

// The angle down the distance map from `best`, the creature's own distance; -1 for none.
int
ai_choosePath(const AI_AROUND &around, int best, bool avoidMobs)
{
    int choice = -1;
    int ties = 0;
    for (int angle = 0; angle < 8; angle++) {
        int v = around.myDist[angle];
        // The goal itself is never avoided: stepping into it is the attack.
        if (avoidMobs && v != 0 && around.myNext[angle].mob())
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
    return choice;
}

// One pass of the path-finding; `around` holds the squares around the creature when `known`,
// and is filled otherwise.
bool
ai_pathFindPass(MOB *mob, POS goal, bool avoidMobs, AI_AROUND &around, bool &known)
{
    MAP *map = mob->getMap();
    POS from = mob->getPos();
    if (!map || !goal.valid() || ai_sameSquare(from, goal))
        return false;
    int slot = map->buildDistMap(goal);
    if (!known)
        ai_lookAround(from, slot, around);
    int choice = ai_choosePath(around, from.getDistance(slot), avoidMobs);
    // A step tried may have changed the squares around.
    known = choice < 0;
    return ai_walkChosen(mob, choice);
}

} // namespace

bool
MOB::aiPathFindTo(POS goal, bool avoidMobs)
{
    AI_AROUND around;
    bool known = false;
    return ai_pathFindPass(this, goal, avoidMobs, around, known);
}

bool
MOB::aiPathFindTo(POS goal)
{
    // The second pass looks at the same squares unless the first tried a step.
    AI_AROUND around;
    bool known = false;
    return ai_pathFindPass(this, goal, true, around, known) ||
           ai_pathFindPass(this, goal, false, around, known);
}

bool
MOB::aiKillPathTo(MOB *m)
{
    if (!m)
        return false;
    myTarget = m->getPos();
    return aiPathFindTo(m->getPos());
}
