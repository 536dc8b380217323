// The monster AI's targets: the remembered square it heads for, the charge at it, and the
// decision to shoot.

#include "sim/mob.h"

#include "defs/gamedef.h"
#include "sim/ai_choice.h"
#include "world/map.h"

// Keeps one remembered square for a creature, myTarget, and turns it into moves. aiCharge
// refreshes that square through aiAcquireTarget and moves only while it is valid; aiAcquireAvatar
// does the same refresh for the map's avatar unless the avatar is dead. Shooting ignores the
// memory: aiRangeAttack works from the target's present position, once the recharge has run out.
MOB *
ai_avatar(const MOB *mob)
{
    MAP *map = mob->getMap();
    return map ? map->myAvatar : nullptr;
}

bool
ai_avatarDead(const MOB *mob)
{
    MOB *avatar = ai_avatar(mob);
    return avatar && avatar->getHP() <= 0;
}

bool
ai_sameSquare(POS a, POS b)
{
    return a.roomId() == b.roomId() && a.x() == b.x() && a.y() == b.y();
}

bool
MOB::aiAcquireTarget(MOB *m)
{
    if (m && m->isSwallowed()) {
        myTarget = POS();
        return false;
    }
    if (m && (m->getPos().flag() & MAPFLAG_FOV) && (myPos.flag() & MAPFLAG_FOV)) {
        // Out of sight range it keeps heading where it last saw it.
        if (myPos.dist(m->getPos()) <= defn()->sightrange)
            myTarget = m->getPos();
        return myTarget.valid();
    }
    // Standing on the remembered square without seeing the target means the trail is cold, so it
    // is dropped.
    if (ai_sameSquare(myPos, myTarget))
        myTarget = POS();
    // One call in ten also forgets the square, so a creature that can't reach it does not head for
    // it forever.
    if (!rand_choice(10))
        myTarget = POS();
    return myTarget.valid();
}

bool
MOB::aiAcquireAvatar()
{
    if (ai_avatarDead(this))
        return false;
    return aiAcquireTarget(ai_avatar(this));
}

bool
MOB::aiCharge(MOB *m, AI_NAMES mode, bool orthogonalOnly)
{
    if (!aiAcquireTarget(m))
        return false;
    if (mode == AI_FLANK)
        return aiFlankTo(myTarget);
    return aiMoveTo(myTarget, orthogonalOnly);
}

bool
MOB::aiRangeAttack(MOB *m)
{
    ensureRange();
    if (myRangeRecharge)
        return false;
    if (!defn()->range_valid && !lookupWand())
        return false;
    MOB *target = m ? m : ai_avatar(this);
    if (!target || target->getHP() <= 0)
        return false;
    int dx, dy;
    myPos.dirTo(target->getPos(), dx, dy);
    if (myPos.dist(target->getPos()) <= 1)
        return false;
    // Only a clear line to the target itself is worth the shot.
    if (myPos.traceBullet(getRangedRange(), dx, dy, nullptr) != target)
        return false;
    return actionFire(dx, dy);
}

bool
MOB::canTargetAtRange(POS p) const
{
    int dx, dy;
    myPos.dirTo(p, dx, dy);
    int range = getRangedRange();
    if (myPos.dist(p) <= 1 || range <= 0)
        return false;
    POS cur = myPos;
    for (int i = 0; i < range; i++) {
        cur = cur.delta(dx, dy);
        // The target's square is tested before the blocking test, or the creature standing on it
        // would block its own line. A target off the eight straight directions is never met and
        // ends as false.
        if (ai_sameSquare(cur, p))
            return true;
        if (cur.mob() || !cur.defn()->ispassable)
            return false;
    }
    return false;
}
