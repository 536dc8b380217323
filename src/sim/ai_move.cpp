// The monster AI's movement: stepping towards a square, flanking it, fleeing and wandering.
// Candidate steps are judged by the creature's own canMove, so walls it can phase through or
// dig count as open; steps into other creatures go to the delayed-move resolution.

#include "sim/mob.h"

#include "defs/gamedef.h"
#include "sim/ai_choice.h"
#include "sim/msg.h"

namespace {

// Whether the step of the angle leads onto a square the creature may enter, free of others.
bool
ai_canStep(const MOB *mob, int angle)
{
    int dx, dy;
    ai_step(angle, dx, dy);
    return mob->canMoveDir(dx, dy, true);
}

} // namespace

bool
MOB::aiMoveTo(POS goal, bool orthogonalOnly)
{
    int dx, dy;
    myPos.dirTo(goal, dx, dy);
    if (orthogonalOnly && dx && dy) {
        if (rand_choice(2))
            dx = 0;
        else
            dy = 0;
    }
    int d = myPos.dist(goal);
    if (d == 1)
        return canMoveDir(dx, dy, false) && actionBump(dx, dy);

    int a = rand_dirtoangle(dx, dy);
    auto accept = [this](int angle) { return ai_canStep(this, angle); };
    int angle = orthogonalOnly ? ai_chooseAngle({{a}, {a - 2, a + 2}}, accept)
                               : ai_chooseAngle({{a}, {a - 1, a + 1}, {a - 2, a + 2}}, accept);
    if (angle < 0)
        return false;
    ai_step(angle, dx, dy);
    if (defn()->canleap && d > 2 && canMoveDir(2 * dx, 2 * dy, true)) {
        formatAndReport("%S <leap>.");
        return actionWalk(2 * dx, 2 * dy);
    }
    return actionWalk(dx, dy);
}

bool
MOB::aiFlankTo(POS goal)
{
    MOB *target = goal.mob();
    MOB *shooter = target && target->lookupWand() ? target : nullptr;
    int dx, dy;
    myPos.dirTo(goal, dx, dy);
    if (myPos.dist(goal) == 1)
        return canMove(goal, false) && actionBump(dx, dy);

    // The oblique approaches first, and never into a shooter's line of fire.
    int m = rand_dirtoangle(dx, dy);
    auto accept = [this, shooter](int angle) {
        int sx, sy;
        ai_step(angle, sx, sy);
        if (!canMoveDir(sx, sy, true))
            return false;
        return !shooter || !shooter->canTargetAtRange(myPos.delta(sx, sy));
    };
    int angle = ai_chooseAngle({{m - 1, m + 1}, {m}, {m - 2, m + 2}}, accept);
    if (angle < 0)
        return false;
    ai_step(angle, dx, dy);
    return actionWalk(dx, dy);
}

bool
MOB::aiFleeFrom(POS threat, bool sameRoom)
{
    int dx, dy;
    myPos.dirTo(threat, dx, dy);
    int a = rand_dirtoangle(-dx, -dy);
    auto accept = [this, sameRoom](int angle) {
        int sx, sy;
        ai_step(angle, sx, sy);
        if (!canMoveDir(sx, sy, true))
            return false;
        return !sameRoom || myPos.delta(sx, sy).roomId() == myPos.roomId();
    };
    int angle = ai_chooseAngle({{a - 1, a, a + 1}, {a - 2, a + 2}}, accept);
    if (angle < 0)
        return false;
    ai_step(angle, dx, dy);
    return actionBump(dx, dy);
}

bool
MOB::aiFleeFromAvatar()
{
    if (ai_avatarDead(this))
        return false;
    return aiAcquireTarget(ai_avatar(this)) && aiFleeFrom(myTarget, false);
}

bool
MOB::aiRandomWalk(bool orthogonalOnly, bool sameRoom)
{
    auto accept = [this, sameRoom](int angle) {
        int dx, dy;
        ai_step(angle, dx, dy);
        POS next = myPos.delta(dx, dy);
        if (next.defn()->forbidrandomwander || !canMove(next, true))
            return false;
        return !sameRoom || (next.roomId() == myPos.roomId() && next.tile() != TILE_DOOR);
    };
    int angle = orthogonalOnly ? ai_chooseAngle({{0, 2, 4, 6}}, accept)
                               : ai_chooseAngle({{0, 1, 2, 3, 4, 5, 6, 7}}, accept);
    if (angle < 0)
        return false;
    int dx, dy;
    ai_step(angle, dx, dy);
    return actionWalk(dx, dy);
}
