// The kind's ranged attack as the creature's: its look, element, weapon name and damage.

#include "sim/mob.h"

#include "defs/gamedef.h"

void
MOB::getRangedLook(u8 &symbol, ATTR_NAMES &attr) const
{
    MOB_DEF *def = defn();
    symbol = def->range_symbol;
    attr = ATTR_NAMES(def->range_attr);
}

ELEMENT_NAMES
MOB::getRangedElement() const
{
    return ELEMENT_NAMES(GAMEDEF::attackdef(defn()->range_attack)->element);
}

const char *
MOB::getRangedWeaponName() const
{
    return GAMEDEF::attackdef(defn()->range_attack)->noun;
}

int
MOB::getRangedDamage() const
{
    ATTACK_DEF *attack = GAMEDEF::attackdef(defn()->range_attack);
    return evaluateDistribution(attack->damage, DISTRIBUTION_NAMES(attack->distribution));
}
