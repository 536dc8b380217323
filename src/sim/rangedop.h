#pragma once
// The operations that MOB::doRangedAttack applies to every square of its area: a ranged
// attack with its to-hit roll and damage, a spell's effect, a thrown potion's effect. Each
// is a small value object; doRangedAttack is instantiated for these three (mob_ranged.cpp).

#include "defs/glbdef.h"
#include "sim/mob.h"
#include "world/pos.h"

struct ATTACK_OP
{
    ATTACK_NAMES myAttack;
    MOB *myAttacker;
    // The attacker is never hit by its own area.
    void apply(POS square, MOB *target) const;
};

struct SPELL_OP
{
    SPELL_NAMES mySpell;
    MOB *myCaster;
    // Every creature in the area, the caster included.
    void apply(POS square, MOB *target) const;
};

struct POTION_OP
{
    ITEM_NAMES myKind;
    MOB *myThrower;
    // Every creature in the area, the thrower included.
    void apply(POS square, MOB *target) const;
};

extern template bool MOB::doRangedAttack<ATTACK_OP>(int, int, int, int, u8, ATTR_NAMES,
                                                    const char *, ATTACK_OP &);
extern template bool MOB::doRangedAttack<SPELL_OP>(int, int, int, int, u8, ATTR_NAMES, const char *,
                                                   SPELL_OP &);
extern template bool MOB::doRangedAttack<POTION_OP>(int, int, int, int, u8, ATTR_NAMES,
                                                    const char *, POTION_OP &);
