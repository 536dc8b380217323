// AI routines that no behaviour uses yet: path-finding that keeps away from a creature,
// fleeing out of reach and out of the line of fire, item wishes, battle preparation, and the
// empty tactical hooks.

#include "sim/mob.h"

#include "sim/ai_choice.h"
#include "sim/item.h"
#include "world/map.h"

namespace {

// Squares a distance map never reached count as far from the creature to avoid.
constexpr int AI_FARAWAY = 1 << 20;

// A raw -1 would look nearer than the threat's own square and cost 12.1 in aiWeightedDist; the
// large value costs nothing.
int
ai_reachedOrFar(int dist)
{
    return dist < 0 ? AI_FARAWAY : dist;
}

// Whether the creature standing on the square (if any) carries a ranged item and could
// shoot p.
bool
ai_shooterCovers(const MOB *shooter, POS p)
{
    return shooter && shooter->lookupWand() && shooter->canTargetAtRange(p);
}

} // namespace

// The surcharge grows with the square of the closeness: nothing from 10 steps on, 2.5 at 5 steps,
// 10 at 0. A goal 12 steps away with the threat at 5 thus scores 14.5.
double
aiWeightedDist(double dist, double avoidDist)
{
    if (avoidDist > 10)
        return dist;
    return dist + (10 - avoidDist) * (10 - avoidDist) / 10;
}

bool
MOB::aiPathFindToAvoid(POS goal, MOB *avoid, bool avoidMobs)
{
    if (!avoid)
        return aiPathFindTo(goal, avoidMobs);
    MAP *map = getMap();
    if (!map || !goal.valid() || ai_sameSquare(myPos, goal))
        return false;
    POS threat = avoid->getPos();
    int goalSlot = map->buildDistMap(goal);
    int avoidSlot = map->buildDistMap(threat);
    // The creature's own square sets the bar: a neighbour must score no worse than staying put.
    double best =
        aiWeightedDist(myPos.getDistance(goalSlot), ai_reachedOrFar(myPos.getDistance(avoidSlot)));
    int choice = -1, ties = 0;
    for (int angle = 0; angle < 8; angle++) {
        int dx, dy;
        ai_step(angle, dx, dy);
        POS next = myPos.delta(dx, dy);
        int g = next.getDistance(goalSlot);
        // Squares next to the threat are barred outright, whatever their score. With avoidMobs an
        // occupied goal is skipped as well, unlike in ai_choosePath.
        if (g < 0 || (avoidMobs && next.mob()) || next.dist(threat) <= 1 ||
            ai_shooterCovers(avoid, next))
            continue;
        double score = aiWeightedDist(g, ai_reachedOrFar(next.getDistance(avoidSlot)));
        // A strictly better score restarts the tie count; an equal one replaces the choice with
        // chance one in the new count, so ties are drawn evenly.
        if (score < best) {
            best = score;
            choice = angle;
            ties = 1;
        } else if (score == best && !rand_choice(++ties)) {
            choice = angle;
        }
    }
    return ai_walkChosen(this, choice);
}

bool
MOB::aiPathFindToAvoid(POS goal, MOB *avoid)
{
    // The second pass, which admits occupied squares, runs whenever the first fails, be it for
    // want of a step or because the walk itself failed.
    return aiPathFindToAvoid(goal, avoid, true) || aiPathFindToAvoid(goal, avoid, false);
}

bool
MOB::aiFleeFromSafe(POS threat, bool avoidShots, bool checkMob)
{
    int dx, dy;
    myPos.dirTo(threat, dx, dy);
    int a = rand_dirtoangle(-dx, -dy);
    // Stays null when shots are ignored or nobody stands there, and ai_shooterCovers then bars no
    // square.
    const MOB *shooter = avoidShots ? threat.mob() : nullptr;
    auto accept = [&](int angle) {
        int sx, sy;
        ai_step(angle, sx, sy);
        POS next = myPos.delta(sx, sy);
        return next.dist(threat) > 1 && !ai_shooterCovers(shooter, next) &&
               canMoveDir(sx, sy, checkMob);
    };
    // Straight away and its two neighbours come first, the sideways steps only if all three fail:
    // for a = 0 that is 7, 0, 1, then 6, 2.
    int angle = ai_chooseAngle({{a - 1, a, a + 1}, {a - 2, a + 2}}, accept);
    if (angle < 0)
        return false;
    ai_step(angle, dx, dy);
    return actionBump(dx, dy);
}

bool
MOB::aiFleeFromSafe(POS threat, bool avoidShots)
{
    return aiFleeFromSafe(threat, avoidShots, true) || aiFleeFromSafe(threat, avoidShots, false);
}

bool
MOB::aiWantsItem(ITEM *item) const
{
    if (!item)
        return false;
    // Melee is tested first, so an item that is both kinds is judged by the weapon alone.
    if (item->isMelee())
        return !lookupWeapon();
    if (item->isRanged())
        return !lookupWand();
    return false;
}

bool
MOB::aiWantsAnyMoreItems() const
{
    return !lookupWeapon() || !lookupWand();
}

bool
MOB::aiBattlePrep()
{
    for (int i = 0; i < myInventory.entries(); i++) {
        // The first potion decides the result; if drinking it fails, no other is tried.
        if (myInventory(i)->isPotion())
            return actionQuaff(myInventory(i));
    }
    return false;
}

bool
MOB::aiDestroySomethingGood(MOB *denyee)
{
    ITEM *mine = lookupWand();
    if (!mine)
        return false;
    ITEM *theirs = denyee ? denyee->lookupWand() : nullptr;
    // The wand is kept only if the other creature has a different, unbroken one and its own is
    // broken or weighs less. Equal weights lead to breaking.
    bool spoil = !theirs || theirs->isBroken() || theirs == mine ||
                 (!mine->isBroken() && !(avatar_weight_wand(mine) < avatar_weight_wand(theirs)));
    bool acted = spoil && actionBreak(mine);
    // The potion is tried whether or not the wand was broken, hence the stored result and this
    // order of the operands.
    return aiBattlePrep() || acted;
}

bool
MOB::aiAvoidDirection(int, int) const
{
    return false;
}

bool
MOB::aiTwitch(MOB *)
{
    return false;
}

// False reports that no action was taken, so a chain of behaviours joined by || would go on to its
// next one.
bool
MOB::aiTactics(MOB *)
{
    return false;
}
