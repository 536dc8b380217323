// The pack: adding, removing and finding items, gold, stacks and the temporary statuses.

#include "sim/mob.h"

#include "core/assert.h"
#include "core/rand.h"
#include "sim/item.h"
#include "sim/msg.h"

// Takes ownership of the item. Afterwards the caller must not rely on the pointer: the item may
// have been merged and deleted, or dropped onto the square because the pack was full.
void
MOB::addItem(ITEM *item)
{
    if (!item)
        return;
    const char *gaintxt = item->defn()->gaintxt;
    // Reported before the stacking loop, which may delete the item.
    if (gaintxt && isVisibleToAvatar())
        msg_format(gaintxt, this, item);
    for (int i = 0; i < myInventory.entries(); i++) {
        ITEM *held = myInventory(i);
        if (held->canStackWith(item)) {
            held->combineItem(item);
            delete item;
            return;
        }
    }
    myInventory.append(item);
    updateEquippedItems();
}

// Detaches the item without deleting it; the caller then deletes it or passes it on. A monster
// also chooses its equipment anew, since the lost item may have been in use.
void
MOB::removeItem(ITEM *item, bool silent)
{
    const char *losetxt = item ? item->defn()->losetxt : nullptr;
    if (!silent && losetxt && isVisibleToAvatar())
        msg_format(losetxt, this, item);
    myInventory.removePtr(item);
    updateEquippedItems();
}

bool
MOB::hasItem(ITEM_NAMES kind) const
{
    return lookupItem(kind) != nullptr;
}

ITEM *
MOB::lookupItem(ITEM_NAMES kind) const
{
    for (int i = 0; i < myInventory.entries(); i++) {
        if (myInventory(i)->getDefinition() == kind)
            return myInventory(i);
    }
    return nullptr;
}

ITEM *
MOB::getItemFromId(int uid) const
{
    for (int i = 0; i < myInventory.entries(); i++) {
        if (myInventory(i)->getUID() == uid)
            return myInventory(i);
    }
    return nullptr;
}

// Every entry is equally likely, statuses included, and a stack counts once whatever its size. An
// empty pack gives null.
ITEM *
MOB::getRandomItem() const
{
    if (!myInventory.entries())
        return nullptr;
    return myInventory(rand_choice(myInventory.entries()));
}

ITEM *
MOB::giftItem(ITEM_NAMES kind)
{
    addItem(ITEM::create(kind, 0));
    // Looked up again because addItem may have merged the new item away; the result can be an
    // older item of that kind.
    return lookupItem(kind);
}

void
MOB::gainGold(int n)
{
    if (!n)
        return;
    if (ITEM *gold = lookupItem(ITEM_GOLD)) {
        // A negative n takes gold from the held stack through this same path, without a gain
        // message. Only a creature with no gold at all reaches the assertion below.
        gold->setStackCount(gold->getStackCount() + n);
        return;
    }
    if (n < 0)
        ORB_ASSERT(!"Negative gold?");
    ITEM *gold = ITEM::create(ITEM_GOLD, 0);
    gold->setStackCount(n);
    addItem(gold);
}

int
MOB::getGold() const
{
    ITEM *gold = lookupItem(ITEM_GOLD);
    return gold ? gold->getStackCount() : 0;
}

void
MOB::loseTempItems()
{
    for (int i = myInventory.entries() - 1; i >= 0; i--) {
        // One removal can shrink the pack by more than one entry, because removeItem also drops
        // overflow. If ten entries become seven at i = 9, then 8 and 7 are skipped and the walk
        // resumes at 6.
        if (i >= myInventory.entries())
            continue;
        ITEM *item = myInventory(i);
        if (item->isTimed() || item->isFlag()) {
            removeItem(item, true);
            delete item;
        }
    }
}

void
MOB::loseAllItems()
{
    while (myInventory.entries()) {
        ITEM *item = myInventory(myInventory.entries() - 1);
        removeItem(item, true);
        delete item;
    }
}

// Returns a single piece that is no longer in the pack and belongs to the caller. A stack of 5
// stays as 4 and a copy of 1 is returned; a lone item is itself removed, with its loss message.
ITEM *
MOB::splitStack(ITEM *item)
{
    if (item->getStackCount() < 2) {
        removeItem(item, false);
        return item;
    }
    item->setStackCount(item->getStackCount() - 1);
    ITEM *one = item->createCopy();
    one->setStackCount(1);
    return one;
}

bool
MOB::hasSurplusItems() const
{
    for (int i = 0; i < myInventory.entries(); i++) {
        ITEM *item = myInventory(i);
        if (!item->isPotion() && !item->isFlag() && item->getDefinition() != ITEM_GOLD &&
            !item->isEquipped())
            return true;
    }
    return false;
}

// Counts pieces, not entries, the wielded one included, and keeps one back: stacks of 3 and 2 give
// 4. With nothing ranged the result is -1, so test for greater than zero.
int
MOB::numSurplusRange() const
{
    int count = 0;
    for (int i = 0; i < myInventory.entries(); i++) {
        if (myInventory(i)->isRanged())
            count += myInventory(i)->getStackCount();
    }
    return count - 1;
}
