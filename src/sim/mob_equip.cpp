// Equipment: what a creature wields, wears and puts on; the monsters' own choice of it; and
// the overflow of a full pack onto the creature's square.

#include "sim/mob.h"

#include "sim/item.h"

namespace {

typedef bool (ITEM::*ITEM_TEST)() const;
typedef ITEM *(MOB::*MOB_PREFERENCE)(ITEM *, ITEM *) const;

ITEM *
mob_lookupEquipped(const PTRLIST<ITEM *> &pack, ITEM_TEST isClass)
{
    for (int i = 0; i < pack.entries(); i++) {
        ITEM *item = pack(i);
        if (item->isEquipped() && (item->*isClass)())
            return item;
    }
    return nullptr;
}

// The preference shared by all equipment: unbroken over broken, present over absent, then
// the other item only when it weighs strictly more.
template <typename WEIGHT>
ITEM *
mob_likeMore(ITEM *a, ITEM *b, WEIGHT weight)
{
    if (b && b->isBroken())
        return a;
    if (!a)
        return b;
    if (!b)
        return a;
    if (a->isBroken())
        return b;
    return weight(b) > weight(a) ? b : a;
}

} // namespace

double
avatar_weight_weapon(ITEM *item)
{
    return item->defn()->depth;
}

double
avatar_weight_wand(ITEM *item)
{
    int range, power, consistency, area;
    item->getRangeStats(range, power, consistency, area);
    return range * 0.5 * area * (consistency + power * 0.5);
}

ITEM *
MOB::lookupWeapon() const
{
    return mob_lookupEquipped(myInventory, &ITEM::isMelee);
}

ITEM *
MOB::lookupWand() const
{
    return mob_lookupEquipped(myInventory, &ITEM::isRanged);
}

ITEM *
MOB::lookupArmour() const
{
    return mob_lookupEquipped(myInventory, &ITEM::isArmour);
}

ITEM *
MOB::lookupRing() const
{
    return mob_lookupEquipped(myInventory, &ITEM::isRing);
}

ITEM *
MOB::aiLikeMoreWeapon(ITEM *a, ITEM *b) const
{
    return mob_likeMore(a, b, avatar_weight_weapon);
}

ITEM *
MOB::aiLikeMoreArmour(ITEM *a, ITEM *b) const
{
    return mob_likeMore(a, b, [](ITEM *item) { return (double)item->defn()->damagereduction; });
}

ITEM *
MOB::aiLikeMoreWand(ITEM *a, ITEM *b) const
{
    return mob_likeMore(a, b, avatar_weight_wand);
}

// Drops non-status items from the back of the pack until it holds MOB_MAXPACK of them. Each
// leaves the pack before it reaches the square, where it may merge into a stack. A creature
// that stands on no square keeps its items.
static void
mob_dropOverflow(MOB *mob)
{
    PTRLIST<ITEM *> &pack = mob->myInventory;
    int things = 0;
    for (int i = 0; i < pack.entries(); i++)
        things += !pack(i)->isFlag();
    if (things <= MOB_MAXPACK)
        return;
    mob->formatAndReport("%r backpack is out of room!");
    if (!mob->getPos().room())
        return;
    for (int i = pack.entries() - 1; i >= 0 && things > MOB_MAXPACK; i--) {
        ITEM *item = pack(i);
        if (item->isFlag())
            continue;
        mob->formatAndReport("%S <drop> %O.", item);
        pack.removeAt(i);
        item->setEquipped(false);
        item->move(mob->getPos());
        things--;
    }
}

// A monster's choice, folded over the pack in order among unbroken items of one class.
static void
mob_chooseBest(MOB *mob, ITEM_TEST isClass, MOB_PREFERENCE prefer)
{
    ITEM *best = nullptr;
    for (int i = 0; i < mob->myInventory.entries(); i++) {
        ITEM *item = mob->myInventory(i);
        if ((item->*isClass)() && !item->isBroken())
            best = (mob->*prefer)(item, best);
    }
    if (best)
        best->setEquipped(true);
}

// The overflow goes first, so that a monster chooses among what it still carries.
void
MOB::updateEquippedItems()
{
    mob_dropOverflow(this);
    if (isAvatar())
        return;
    for (int i = 0; i < myInventory.entries(); i++) {
        if (!myInventory(i)->isRing())
            myInventory(i)->setEquipped(false);
    }
    mob_chooseBest(this, &ITEM::isMelee, &MOB::aiLikeMoreWeapon);
    mob_chooseBest(this, &ITEM::isRanged, &MOB::aiLikeMoreWand);
    mob_chooseBest(this, &ITEM::isArmour, &MOB::aiLikeMoreArmour);
}
