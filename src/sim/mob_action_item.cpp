// Actions on items: picking up, dropping, wearing, eating, drinking and breaking.

#include "sim/mob.h"

#include "core/assert.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "world/map.h"

namespace {

// Carries out what a creature does with items on its square or in its pack. Each action first ends
// any run, and since that can delete the Running status item, those given a pack item continue
// with the pointer that stopRunningFor returns. Unsuitable items are refused with a message and
// false, which leaves the turn unused. Eating and drinking split one piece off the stack and
// delete it, while dropped items reach the floor through mob_putDown.
bool
mob_liesOn(const ITEM *item, POS pos)
{
    POS at = item->getPos();
    return at.roomId() == pos.roomId() && at.x() == pos.x() && at.y() == pos.y();
}

// Onto the square, no longer worn. The item may merge into a floor stack and vanish.
void
mob_putDown(ITEM *item, POS pos)
{
    item->setEquipped(false);
    item->move(pos);
}

} // namespace

bool
MOB::actionPickup(ITEM *item)
{
    stopRunning();
    if (!item) {
        formatAndReport("%S <grope> the ground foolishly.");
        return false;
    }
    if (!mob_liesOn(item, myPos)) {
        formatAndReport("%S <be> too far away to pick up %O.", item);
        return false;
    }
    item->ensureNamed();
    formatAndReport("%S <pick> up %O.", item);
    item->myReserved = -1;
    item->move(POS());

    // Kinds marked discardextra are held once: a second one is deleted, but if it is intact it
    // first mends a broken one in the pack. The item may thus be gone after a true result, so
    // callers must not use it again.
    ITEM *held = item->defn()->discardextra ? lookupItem(item->getDefinition()) : nullptr;
    if (!held) {
        addItem(item);
        return true;
    }
    if (held->isBroken() && !item->isBroken()) {
        formatAndReport("%S <replace> %O.", held);
        held->setBroken(false);
    }
    formatAndReport("%S already <have> one of these, so %S <discard> it.");
    delete item;
    return true;
}

void
MOB::actionPickup()
{
    actionPickup(myPos.item());
}

bool
MOB::actionDrop(ITEM *item)
{
    // Remembered before the stop, which can turn the item into null: no item at all costs no turn,
    // while a vanished Running status still uses one.
    bool chosen = item != nullptr;
    // The Running status, deleted by the stop, is then dropped as any status: nothing.
    item = stopRunningFor(item);
    if (!chosen)
        return false;
    bool carried = false;
    // The pointer is compared before isFlag is called, so an item is not dereferenced until it is
    // found in the pack. Status items count as not carried.
    for (int i = 0; item && i < myInventory.entries(); i++)
        carried = carried || (myInventory(i) == item && !item->isFlag());
    if (!carried) {
        formatAndReport("%S <drop> nothing.");
        return true;
    }
    formatAndReport("%S <drop> %O.", item);
    // Out of the pack before it reaches the floor, where it may merge and be deleted.
    myInventory.removePtr(item);
    mob_putDown(item, myPos);
    updateEquippedItems();
    return true;
}

bool
MOB::actionDropSurplus()
{
    // Done before the lookups and the loop, because it may delete an entry of the pack they walk
    // through.
    stopRunning();
    ITEM *weapon = lookupWeapon();
    ITEM *wand = lookupWand();
    for (int i = 0; i < myInventory.entries(); i++) {
        ITEM *item = myInventory(i);
        // One item goes per call, so clearing the pack takes repeated calls until false. Potions,
        // statuses and the current weapon and wand are passed over; after the rest, only the
        // spares in those two stacks are dropped.
        if (item != weapon && item != wand && !item->isPotion() && !item->isFlag())
            return actionDrop(item);
    }
    if (weapon && weapon->getStackCount() >= 2)
        return actionDropButOne(weapon);
    if (wand && wand->getStackCount() >= 2)
        return actionDropButOne(wand);
    return false;
}

bool
MOB::actionDropButOne(ITEM *item)
{
    item = stopRunningFor(item);
    if (!item)
        return false;
    ORB_ASSERT(item->getStackCount() >= 2);
    // The original stays in the pack as the single piece and the copy takes the rest: a stack of 5
    // leaves 1 and drops 4. The message comes before the put-down, which may merge the copy away.
    ITEM *rest = item->createCopy();
    rest->setStackCount(item->getStackCount() - 1);
    item->setStackCount(1);
    formatAndReport("%S <drop> %O.", rest);
    mob_putDown(rest, myPos);
    return true;
}

bool
MOB::actionWear(ITEM *item)
{
    item = stopRunningFor(item);
    if (!item)
        return false;
    if (item->isRanged()) {
        formatAndReport("You already know the best bow to use.");
        return false;
    }
    ITEM *current;
    const char *puton;
    if (item->isMelee()) {
        current = lookupWeapon();
        puton = "%S <wield> %O.";
        if (current)
            formatAndReport("%S <unwield> %O.", current);
    } else if (item->isArmour() || item->isRing()) {
        current = item->isArmour() ? lookupArmour() : lookupRing();
        puton = "%S <put> on %O.";
        if (current)
            formatAndReport("%S <take> off %O.", current);
    } else {
        formatAndReport("%S cannot wear %O.", item);
        return false;
    }
    // Choosing the piece already in use only takes it off; any other choice frees the slot first,
    // so that two are not worn at once.
    if (current) {
        current->setEquipped(false);
        if (current == item)
            return true;
    }
    formatAndReport(puton, item);
    item->setEquipped(true);
    return true;
}

bool
MOB::actionEat(ITEM *item)
{
    item = stopRunningFor(item);
    if (!item)
        return false;
    if (!item->isFood()) {
        formatAndReport("%S cannot eat %O.", item);
        return false;
    }
    if (myFood >= getMaxFood()) {
        formatAndReport("%S <be> too full to eat any more.");
        return false;
    }
    ITEM *meal = splitStack(item);
    formatAndReport("%S <eat> %O.", meal);
    // Fullness is tested only before the meal, so eating at 950 gives 1050 and the next attempt is
    // refused.
    myFood += 100;
    meal->ensureCorpseEffect();
    if (EFFECT_NAMES effect = meal->corpseEffect())
        applyEffect(this, effect, ATTACKSTYLE_SELF);
    delete meal;
    return true;
}

bool
MOB::actionQuaff(ITEM *item)
{
    item = stopRunningFor(item);
    if (!item)
        return false;
    if (!item->isPotion()) {
        formatAndReport("%S cannot drink %O.", item);
        return false;
    }
    // The piece has left the pack and is owned here, so it stays valid while the effect runs and
    // must be deleted afterwards.
    ITEM *potion = splitStack(item);
    postEvent(EVENTTYPE_NAMES(0x88), ' ', ATTR_NAMES(24), "*quaff*");
    formatAndReport("%S <quaff> %O.", potion);
    // Has to come before potion_effect is read, so that the kind's effect is settled by then.
    ITEM::ensurePotionEffect(potion->getDefinition());
    applyEffect(this, EFFECT_NAMES(potion->defn()->potion_effect), ATTACKSTYLE_SELF);
    delete potion;
    return true;
}

bool
MOB::actionBreak(ITEM *item)
{
    item = stopRunningFor(item);
    if (!item)
        return false;
    if (!item->isRanged()) {
        formatAndReport("%S cannot break %O.", item);
        return false;
    }
    formatAndReport("%S <break> %O.", item);
    postEvent(EVENTTYPE_NAMES(0x88), ' ', ATTR_NAMES(24), "*snap*");
    item->setBroken(true);
    // A monster gives up the broken weapon at once.
    updateEquippedItems();
    return true;
}
