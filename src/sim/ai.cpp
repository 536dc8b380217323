// The monster AI's turn: the preamble every creature runs (home, rage, flight, speech), then
// the behaviour of its kind.

#include "sim/mob.h"

#include "defs/gamedef.h"
#include "sim/ai_choice.h"
#include "sim/item.h"

namespace {

bool
ai_wander(MOB *mob)
{
    return mob->aiRandomWalk(false, false);
}

// Shoot the avatar if it can, else run at it, else wander.
bool
ai_chargeSequence(MOB *mob)
{
    return mob->aiRangeAttack(nullptr) || mob->aiCharge(ai_avatar(mob), AI_CHARGE, false) ||
           ai_wander(mob);
}

bool
ai_flankSequence(MOB *mob)
{
    return mob->aiCharge(ai_avatar(mob), AI_FLANK, false) || ai_wander(mob);
}

bool
ai_hangAroundHome(MOB *mob)
{
    if (!mob->defn()->isfriendly &&
        (mob->aiRangeAttack(nullptr) || mob->aiCharge(ai_avatar(mob), AI_CHARGE, false)))
        return true;
    if (rand_chance(70))
        return mob->actionBump(0, 0);
    // The farther from home, the likelier it heads back.
    if (!rand_choice(mob->getPos().dist(mob->myHome)))
        return ai_wander(mob);
    return mob->aiMoveTo(mob->myHome, false) || ai_wander(mob);
}

// Keeps its distance: retreats from an adjacent avatar, shoots from afar, and closes in
// only when out of range.
bool
ai_attackFromAfar(MOB *mob)
{
    if (!(mob->getPos().flag() & MAPFLAG_FOV) || !mob->aiAcquireAvatar())
        return ai_flankSequence(mob);
    int d = mob->getPos().dist(mob->myTarget);
    if (d == 1) {
        if (mob->aiFleeFrom(mob->myTarget, false))
            return true;
        int dx, dy;
        mob->getPos().dirTo(mob->myTarget, dx, dy);
        return mob->actionMelee(dx, dy);
    }
    if (mob->aiRangeAttack(nullptr))
        return true;
    if (d <= mob->getRangedRange())
        return ai_wander(mob);
    return ai_flankSequence(mob);
}

bool
ai_runAway(MOB *mob)
{
    return mob->aiRangeAttack(nullptr) || mob->aiFleeFromAvatar() ||
           mob->aiCharge(ai_avatar(mob), AI_CHARGE, false) || ai_wander(mob);
}

bool
ai_avoidDiagonals(MOB *mob)
{
    return mob->aiRangeAttack(nullptr) || mob->aiCharge(ai_avatar(mob), AI_ORTHOGONAL, true) ||
           mob->aiRandomWalk(true, false);
}

bool
ai_byKind(MOB *mob, AI_NAMES type)
{
    switch (type) {
    case AI_NONE:
        return true;
    case AI_STAYHOME:
        if (ai_sameSquare(mob->getPos(), mob->myHome))
            return true;
        return ai_hangAroundHome(mob);
    case AI_HOMEBODY:
        return ai_hangAroundHome(mob);
    case AI_CHARGE:
        return ai_chargeSequence(mob);
    case AI_RAT:
        return mob->aiDoRat();
    case AI_STRAIGHTLINE:
        return mob->aiStraightLine();
    case AI_TRACKER:
        return mob->aiKillPathTo(ai_avatar(mob)) || ai_wander(mob);
    case AI_ORTHOGONAL:
        return ai_avoidDiagonals(mob);
    case AI_FLANK:
        return mob->aiRangeAttack(nullptr) || ai_flankSequence(mob);
    case AI_RANGED:
        return ai_attackFromAfar(mob);
    case AI_COWARD:
        return ai_runAway(mob);
    case AI_MOUSE:
        return mob->aiDoMouse();
    case AI_ORC:
        return mob->aiDoOrc();
    default:
        // "Commits Genocide for Profit" and unknown kinds do nothing.
        return false;
    }
}

} // namespace

bool
MOB::aiDoAI()
{
    return aiDoAIType(getAI());
}

bool
MOB::aiDoAIType(AI_NAMES type)
{
    if (!myHome.valid())
        myHome = myPos;
    if (myHeardYell[YELL_MURDERER] && !myReacted) {
        myReacted = true;
        giftItem(ITEM_ENRAGED);
    }
    if (myFleeCount > 0) {
        myFleeCount--;
        if (!isAvatar() && !ai_avatarDead(this) && aiAcquireTarget(ai_avatar(this)) &&
            aiFleeFrom(myTarget, false))
            return true;
    }
    aiTrySpeaking();
    if (hasItem(ITEM_ENRAGED))
        return ai_chargeSequence(this);
    if (type == AI_PEACEFUL)
        return myAngry ? ai_chargeSequence(this) : ai_wander(this);
    return ai_byKind(this, type);
}
