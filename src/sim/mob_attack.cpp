// What a creature fights with: its melee attack, from the wielded weapon or its kind, and the
// damage its armour takes off.

#include "sim/mob.h"

#include "defs/gamedef.h"
#include "sim/item.h"

ATTACK_NAMES
MOB::getMeleeAttack() const
{
    ITEM *weapon = lookupWeapon();
    return ATTACK_NAMES(weapon ? weapon->defn()->melee_attack : defn()->melee_attack);
}

ELEMENT_NAMES
MOB::getMeleeElement() const
{
    return ELEMENT_NAMES(GAMEDEF::attackdef(getMeleeAttack())->element);
}

const char *
MOB::getMeleeVerb() const
{
    return GAMEDEF::attackdef(getMeleeAttack())->verb;
}

const char *
MOB::getMeleeWeaponName() const
{
    ITEM *weapon = lookupWeapon();
    if (weapon)
        return weapon->defn()->name;
    return GAMEDEF::attackdef(defn()->melee_attack)->noun;
}

int
MOB::getDamageReduction() const
{
    ITEM *armour = lookupArmour();
    return defn()->damagereduction.get() + (armour ? armour->defn()->damagereduction.get() : 0);
}
