// Everything a creature does at a distance goes through doRangedAttack: a bolt is traced and
// drawn, then the square area around the creature it hits (or the end of its flight) is
// swept with the operation. Here too: the ranged attack itself, actionFire.

#include "sim/mob.h"

#include "core/grammar.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/msg.h"
#include "sim/rangedop.h"

template <typename OP>
bool
MOB::doRangedAttack(int range, int area, int dx, int dy, u8 symbol, ATTR_NAMES attr,
                    const char *verb, OP &op)
{
    MOB *hit = myPos.traceBullet(range, dx, dy, nullptr);
    myTicksSinceHurt = 0;
    myPos.displayBullet(range, dx, dy, symbol, attr, true);
    POS centre;
    if (hit) {
        msg_format("%S %v %O.", this, verb, hit);
        centre = hit->getPos();
    } else {
        centre = myPos.traceBulletPos(range, dx, dy, true, true);
    }
    for (int i = 1 - area; i < area; i++) {
        for (int k = 1 - area; k < area; k++) {
            POS square = centre.delta(k, i);
            if (!square.valid())
                continue;
            square.postEvent(EVENTTYPE_NAMES(EVENTTYPE_FORE | EVENTTYPE_SYMBOL), symbol, attr);
            if (MOB *target = square.mob())
                op.apply(square, target);
        }
    }
    return true;
}

template bool MOB::doRangedAttack<ATTACK_OP>(int, int, int, int, u8, ATTR_NAMES, const char *,
                                             ATTACK_OP &);
template bool MOB::doRangedAttack<SPELL_OP>(int, int, int, int, u8, ATTR_NAMES, const char *,
                                            SPELL_OP &);
template bool MOB::doRangedAttack<POTION_OP>(int, int, int, int, u8, ATTR_NAMES, const char *,
                                             POTION_OP &);

void
ATTACK_OP::apply(POS square, MOB *target) const
{
    if (target == myAttacker)
        return;
    if (!myAttacker->evaluateWillHit(myAttack, target)) {
        myAttacker->formatAndReport("%S <miss> %O.", target);
        return;
    }
    ATTACK_DEF *def = GAMEDEF::attackdef(myAttack);
    int damage = myAttacker->evaluateAttackDamage(myAttack);
    ELEMENT_NAMES element = ELEMENT_NAMES(def->element);
    if (target->applyDamage(myAttacker, damage, element, ATTACKSTYLE_RANGED, false))
        return;
    MOB *victim = square.mob();
    if (def->effect && victim)
        victim->applyEffect(myAttacker, EFFECT_NAMES(def->effect), ATTACKSTYLE_RANGED);
}

namespace {

// The ammunition an equipped range weapon of the avatar needs; ITEM_NONE when none.
ITEM_NAMES
mob_ammoKind(const MOB *mob, ITEM *wand)
{
    if (!wand || !mob->isAvatar())
        return ITEM_NONE;
    return ITEM_NAMES(wand->defn()->ammo);
}

BUF
mob_ammoPlural(ITEM_NAMES ammo)
{
    return gram_makeplural(GAMEDEF::itemdef(ammo)->name);
}

// One round off the first stack; the last one goes with a remark.
void
mob_useAmmo(MOB *mob, ITEM_NAMES ammo)
{
    ITEM *stack = mob->lookupItem(ammo);
    stack->setStackCount(stack->getStackCount() - 1);
    if (stack->getStackCount() > 0)
        return;
    mob->removeItem(stack, true);
    mob->formatAndReport("%S <shoot> the last of %r %o.", mob_ammoPlural(ammo).buffer());
    delete stack;
}

} // namespace

bool
MOB::actionFire(int dx, int dy)
{
    stopRunning();
    ITEM *wand = lookupWand();
    MOB_DEF *def = defn();
    if (!def->range_valid && !wand) {
        msg_format("%S <lack> a ranged attack!", this);
        return false;
    }
    ITEM_NAMES ammo = mob_ammoKind(this, wand);
    if (ammo != ITEM_NONE && !hasItem(ammo)) {
        // The name may have been typed by the player: it goes in as text, never as markup.
        formatAndReport("%S <be> out of %o!", mob_ammoPlural(ammo).buffer());
        return false;
    }
    if (!dx && !dy) {
        msg_format("%S <decide> not to aim at %O.", this, this);
        return false;
    }
    if (mySwallowed) {
        msg_format("%S <do> not have enough room inside here.", this);
        return false;
    }
    if (ammo != ITEM_NONE)
        mob_useAmmo(this, ammo);
    myRangeRecharge += def->range_recharge;

    // The attack and its look are the kind's; a weapon only makes it possible.
    ATTACK_OP op{ATTACK_NAMES(def->range_attack), this};
    return doRangedAttack(def->range_range, 1, dx, dy, def->range_symbol,
                          ATTR_NAMES(def->range_attr), GAMEDEF::attackdef(op.myAttack)->verb, op);
}
