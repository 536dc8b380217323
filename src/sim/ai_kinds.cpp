// The behaviours of their own: straight-line walkers, wall huggers, packs and the orcs that
// keep to the friendly folk.

#include "sim/mob.h"

#include "defs/gamedef.h"
#include "sim/ai_choice.h"
#include "world/distlayers.h"
#include "world/map.h"
#include "world/room.h"

#include <array>
#include <climits>
#include <cstddef>

namespace {

bool
ai_openOrFriend(const MOB *mob, POS square)
{
    MOB *other = square.mob();
    return !other || mob->isFriends(other);
}

// The distance-map distances from one square, its room looked up once: the square stays and
// the level keeps its rooms while the maps are built.
class AI_DISTANCES
{
public:
    explicit AI_DISTANCES(POS from)
        : myRoom(from.room()), myIndex(myRoom ? from.y() * myRoom->width() + from.x() : 0)
    {
    }

    // To the goal; unreachable squares are farthest.
    int to(MAP *map, POS goal) const
    {
        int slot = map->buildDistMap(goal);
        // The room's table is read anew: a fill may have replaced it.
        const DISTLAYERS *layers = myRoom ? myRoom->myDists : nullptr;
        int d = layers ? layers->get(map->distLayer(slot), myIndex) : -1;
        return d < 0 ? INT_MAX : d;
    }

private:
    const ROOM *myRoom;
    int myIndex;
};

// Whether a creature listed by the room stands on a square of the level: its own room's
// tile is read directly when its position names that room.
bool
ai_placed(const MAP *map, const ROOM *room, int roomId, const MOB *mob)
{
    const POS &pos = mob->getPos();
    if (pos.roomId() == roomId && pos.map() == map)
        return room->getTile(pos.x(), pos.y()) != TILE_OUTSIDE;
    return pos.valid();
}

// Whether creatures are friendly, asked of the definitions once a kind: an orc weighs every
// creature of the level, and nothing changes a definition meanwhile.
class AI_FRIENDLIES
{
public:
    AI_FRIENDLIES() { myKnown.fill(-1); }

    bool isFriendly(const MOB *mob)
    {
        size_t kind = size_t(mob->getDefinition());
        if (kind >= myKnown.size())
            return mob->defn()->isfriendly;
        if (myKnown[kind] < 0)
            myKnown[kind] = mob->defn()->isfriendly;
        return myKnown[kind];
    }

private:
    std::array<signed char, 256> myKnown;
};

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
    MOB *choice = nullptr;
    int best = INT_MAX;
    AI_FRIENDLIES friendlies;
    AI_DISTANCES distances(myPos);
    // Every creature of the level, room by room in arrival order: the nearest friendly one
    // by the distance maps, the first of equals.
    for (int r = 0; map && r < map->myRooms.entries(); r++) {
        const ROOM *room = map->myRooms(r);
        const PTRLIST<MOB *> &mobs = room->myMobs;
        for (int i = 0; i < mobs.entries(); i++) {
            MOB *m = mobs(i);
            if (!friendlies.isFriendly(m) || !ai_placed(map, room, r, m))
                continue;
            int d = distances.to(map, m->getPos());
            if (!choice || d < best) {
                choice = m;
                best = d;
            }
        }
    }
    if (!choice)
        return aiRandomWalk(false, false);
    myTarget = choice->getPos();
    return aiPathFindTo(choice->getPos());
}
