// Throwing: only potions fly, and one of a stack bursts over a 3 by 3 square where it lands.

#include "sim/mob.h"

#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/msg.h"
#include "sim/rangedop.h"

void
POTION_OP::apply(POS, MOB *target) const
{
    ITEM::ensurePotionEffect(myKind);
    target->applyEffect(myThrower, EFFECT_NAMES(GAMEDEF::itemdef(myKind)->potion_effect),
                        ATTACKSTYLE_RANGED);
}

bool
MOB::actionThrow(ITEM *item, int dx, int dy)
{
    item = stopRunningFor(item);
    if (!item)
        return false;
    if (!item->isPotion()) {
        msg_format("%S <be> not sufficiently aerodynamic.", item);
        return false;
    }
    ITEM *potion = splitStack(item);
    formatAndReport("%S <throw> %O.", potion);
    // A splash identifies nothing: the thrower cannot tell what the potion did.
    POTION_OP op{potion->getDefinition(), this};
    doRangedAttack(5, 2, dx, dy, '~', ATTR_NAMES(potion->defn()->attr), "hit", op);
    delete potion;
    return true;
}
