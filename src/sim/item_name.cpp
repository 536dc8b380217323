// Item names: the kind's name, corpse kinds, elements, timers, the broken mark and counts.

#include "sim/item.h"

#include "defs/gamedef.h"

// The base-type name of an identified potion or ring; null when there is none.
static const char *
item_baseTypeName(const ITEM *item)
{
    // An unidentified kind gives null, so getRawName falls back to the definition's own name.
    if (!item->isMagicClassKnown())
        return nullptr;
    int base = item->getMagicClass();
    if (item->isPotion() && base >= 0 && base < NUM_BUILTIN_POTIONS)
        return glb_potiondefs[base];
    // Checked per table: readGlobal accepts a base type up to the larger of the two tables, so one
    // that fits potions may be out of range here.
    if (item->isRing() && base >= 0 && base < NUM_RINGS)
        return glb_ringdefs[base].name;
    return nullptr;
}

BUF
ITEM::getRawName() const
{
    BUF name;
    // getSingleName still puts the creature kind's name in front of "body".
    if (myDefinition == ITEM_CORPSE && myCorpseMob != MOB_NONE &&
        GAMEDEF::mobdef(myCorpseMob)->isfriendly) {
        name.reference("body");
        return name;
    }
    const char *base = item_baseTypeName(this);
    name.reference(base ? base : defn()->name.get());
    return name;
}

BUF
ITEM::getSingleName() const
{
    BUF name = getRawName();
    bool qualified = false;
    if (myCorpseMob != MOB_NONE) {
        BUF corpse;
        corpse.sprintf("%s %s", GAMEDEF::mobdef(myCorpseMob)->name.get(), name.buffer());
        name = corpse;
        qualified = true;
    }
    if (myElement != ELEMENT_NONE) {
        BUF withElement;
        withElement.sprintf("%s %s", name.buffer(), GAMEDEF::elementdef(myElement)->name.get());
        name = withElement;
        qualified = true;
    }
    // A corpse kind or an element hides the timer. Timer 0 still shows, as "(0)"; a negative one
    // means untimed.
    if (!qualified && myTimer >= 0) {
        BUF timed;
        timed.sprintf("%s (%d)", name.buffer(), myTimer);
        name = timed;
    }
    // Applied last, so the mark leads the whole name: "sword" with timer 5 becomes "broken sword
    // (5)".
    if (myBroken) {
        BUF broken;
        broken.sprintf("broken %s", name.buffer());
        name = broken;
    }
    return name;
}

BUF
ITEM::getName() const
{
    return gram_createcount(getSingleName(), myCount, false);
}

BUF
ITEM::getArticleName() const
{
    BUF name = getName();
    BUF result;
    // The format adds no space, so any gap must come from the article string itself.
    result.sprintf("%s%s", gram_getarticle(name.buffer()), name.buffer());
    return result;
}
