// The two ways a blocked step can still succeed: a ring of creatures that all want each
// other's squares turns at once, and a monster beside the avatar shoves the one in its way.
// Neither runs a walk: nothing that walking triggers happens. Creatures that were swallowed
// travel with their swallower.

#include "world/map_npc.h"

#include "core/assert.h"
#include "core/rand.h"
#include "sim/mob.h"

namespace {

bool
mapSameSquare(POS a, POS b)
{
    return a.roomId() == b.roomId() && a.x() == b.x() && a.y() == b.y();
}

// The creatures that mob has swallowed: they share its square.
void
mapPassengers(MOB *mob, PTRLIST<MOB *> &riders)
{
    if (!mob->isSwallowed())
        mob->getPos().getSwallowedMobs(riders, mob);
}

// Places the creature, with what it has swallowed, on the square.
void
mapShift(MOB *mob, POS to)
{
    PTRLIST<MOB *> riders;
    mapPassengers(mob, riders);
    mob->setPos(to);
    for (int i = 0; i < riders.entries(); i++)
        riders(i)->setPos(to);
}

bool
mapInPath(const PTRLIST<POS> &path, POS p)
{
    for (int i = 0; i < path.entries(); i++) {
        if (mapSameSquare(path(i), p))
            return true;
    }
    return false;
}

// A uniform choice among the squares that the creature may enter; invalid when none.
POS
mapChooseSquare(const MOB *mob, const POS (&squares)[3], bool checkMob)
{
    POS choice;
    int count = 0;
    for (const POS &square : squares) {
        if (mob->canMove(square, checkMob) && !rand_choice(++count))
            choice = square;
    }
    return count ? choice : POS();
}

} // namespace

MOB *
mapFindCycle(MOB *c)
{
    MOB *tortoise = c->myCollisionTarget;
    if (!tortoise)
        return nullptr;
    if (tortoise == c)
        return c;
    MOB *hare = tortoise->myCollisionTarget;
    while (hare) {
        if (tortoise == hare)
            return tortoise;
        tortoise = tortoise->myCollisionTarget;
        hare = hare->myCollisionTarget;
        if (!hare)
            return nullptr;
        hare = hare->myCollisionTarget;
    }
    return nullptr;
}

void
mapResolveCycle(MOB *p)
{
    PTRLIST<MOB *> ring;
    PTRLIST<POS> squares;
    PTRLIST<MOB *> riders;
    PTRLIST<int> riderOf;
    MOB *mob = p;
    do {
        for (int i = 0; i < mob->myColliders.entries(); i++)
            mob->myColliders(i)->setCollisionTarget(nullptr);
        int before = riders.entries();
        mapPassengers(mob, riders);
        for (int i = before; i < riders.entries(); i++)
            riderOf.append(ring.entries());
        ring.append(mob);
        squares.append(mob->getPos());
        mob->myDelayPending = false;
        mob->myDelayIndex = -1;
        mob = mob->myCollisionTarget;
    } while (mob && mob != p);

    // Everyone is lifted first, so that no square ever holds two of them.
    for (int i = 0; i < ring.entries(); i++)
        ring(i)->setPos(POS());
    for (int i = 0; i < riders.entries(); i++)
        riders(i)->setPos(POS());
    int n = ring.entries();
    for (int k = 0; k < n; k++)
        ring(k)->setPos(squares((k + 1) % n));
    for (int i = 0; i < riders.entries(); i++)
        riders(i)->setPos(squares((riderOf(i) + 1) % n));
}

bool
mapPushMob(MOB *c, int dx, int dy)
{
    if (!dx && !dy)
        return false;
    MOB *avatar = c->getMap() ? c->getMap()->myAvatar : nullptr;
    bool besideAvatar = false;
    for (int angle = 0; angle < 8 && avatar; angle++) {
        int sx, sy;
        rand_angletodir(angle, sx, sy);
        besideAvatar |= c->getPos().delta(sx, sy).mob() == avatar;
    }
    if (!besideAvatar)
        return false;
    for (int attempt = 0; attempt < 10; attempt++) {
        if (mapRandomPushMob(c, dx, dy))
            return true;
    }
    return false;
}

bool
mapRandomPushMob(MOB *c, int dx, int dy)
{
    // The two squares on either side of the step: diagonals beside a straight step, the
    // straight parts of a diagonal one.
    int s1x = dx, s1y = 0, s2x = 0, s2y = dy;
    if (!dx || !dy) {
        s1x = dx - !dx;
        s1y = dy - !dy;
        s2x = dx + !dx;
        s2y = dy + !dy;
    }

    PTRLIST<POS> path;
    path.append(c->getPos());
    POS target = c->getPos().delta(dx, dy);
    while (MOB *blocker = target.mob()) {
        if (mapInPath(path, target))
            return false;
        path.append(target);
        const POS ahead[3] = {target.delta(dx, dy), target.delta(s1x, s1y), target.delta(s2x, s2y)};
        POS free = mapChooseSquare(blocker, ahead, true);
        if (free.valid()) {
            target = free;
            break;
        }
        target = mapChooseSquare(blocker, ahead, false);
        if (!target.valid())
            return false;
    }

    // From the far end back: each creature moves into the square freed before it, the
    // pusher last, onto the first blocker's old square.
    for (int i = path.entries() - 1; i >= 0; i--) {
        MOB *mob = path(i).mob();
        ORB_ASSERT(!target.mob());
        mapShift(mob, target);
        if (mob->myDelayPending) {
            mob->myDelayPending = false;
            mob->myDelayIndex = -1;
        } else {
            mob->mySkipTurn = true;
        }
        target = path(i);
    }
    return true;
}
