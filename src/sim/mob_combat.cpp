// Melee: the damage distributions, the to-hit roll and the attack with its special
// abilities (vampirism, swallowing, theft).

#include "sim/mob.h"

#include "core/rand.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/msg.h"

#include <algorithm>
#include <climits>

namespace {

// The average of four draws in 0..b, shifted into 1..b+1: a hump around the middle.
int
mob_fourDrawAverage(int b)
{
    int sum = 0;
    for (int i = 0; i < 4; i++)
        sum += rand_range(0, b);
    return (sum + 2) / 4 + 1;
}

} // namespace

int
MOB::evaluateDistribution(int n, DISTRIBUTION_NAMES distribution)
{
    switch (distribution) {
    case DISTRIBUTION_UNIFORM:
        return 1 + rand_range(0, 2 * n - 1);
    case DISTRIBUTION_NORMAL:
        return mob_fourDrawAverage(2 * n - 1);
    case DISTRIBUTION_BIMODAL:
        if (rand_choice(2))
            return mob_fourDrawAverage(2 * (n + n / 2) - 1);
        return mob_fourDrawAverage(n / 2 == 0 ? 1 : 2 * (n / 2) - 1);
    default:
        return n;
    }
}

int
MOB::evaluateAttackDamage(ATTACK_NAMES attack) const
{
    ATTACK_DEF *def = GAMEDEF::attackdef(attack);
    return evaluateDistribution(def->damage, DISTRIBUTION_NAMES(def->distribution));
}

bool
MOB::evaluateWillHit(ATTACK_NAMES attack, MOB *target) const
{
    if (!target)
        return true;
    int roll = rand_range(1, 20);
    if (roll == 1)
        return false;
    if (roll == 20)
        return true;
    int needed = target->defn()->dodgebonus + target->myLevel - myLevel -
                 GAMEDEF::attackdef(attack)->chancebonus + 10;
    return roll >= needed;
}

int
MOB::evaluateMeleeDamage() const
{
    return evaluateAttackDamage(getMeleeAttack());
}

bool
MOB::evaluateMeleeWillHit(MOB *target) const
{
    return evaluateWillHit(getMeleeAttack(), target);
}

bool
MOB::actionMelee(int dx, int dy)
{
    stopRunning();
    // Inside a swallower the only one within reach is the swallower.
    POS where = mySwallowed ? myPos : myPos.delta(dx, dy);
    MOB *victim = where.mob();
    if (!victim) {
        msg_format("%S <swing> at empty air!", this);
        return false;
    }
    if (victim->getHP() <= 0)
        return false;

    myTicksSinceHurt = 0;
    ensureMeleeAttack();
    ATTACK_NAMES attack = getMeleeAttack();
    int damage = evaluateWillHit(attack, victim) ? evaluateAttackDamage(attack) : 0;
    if (damage == 0) {
        msg_format("%S <miss> %O.", this, victim);
        return true;
    }

    ATTACK_DEF *def = GAMEDEF::attackdef(attack);
    msg_format("%S %v %O.", this, def->verb, victim);
    bool died =
        victim->applyDamage(this, damage, ELEMENT_NAMES(def->element), ATTACKSTYLE_MELEE, false);
    if (defn()->isvampire) {
        // Drunk life ignores the maximum.
        long long hp = (long long)myHP + damage;
        myHP = (int)std::clamp<long long>(hp, INT_MIN, INT_MAX);
    }
    if (died)
        return true;
    if (def->effect && victim->applyEffect(this, EFFECT_NAMES(def->effect), ATTACKSTYLE_MELEE))
        return true;
    if (defn()->swallows && !mySwallowed) {
        // Moved before it counts as swallowed, so that what it had swallowed comes along.
        victim->move(myPos, true);
        victim->mySwallowed = true;
    }
    if (defn()->isthief) {
        if (ITEM *loot = victim->getRandomItem()) {
            msg_format("%S <steal> %O.", this, loot);
            myFleeCount += 30;
            victim->removeItem(loot, true);
            // The victim wore it, not the thief.
            loot->setEquipped(false);
            addItem(loot);
        }
    }
    return true;
}
