// Random items: the death-gated loot of new levels, which may invent new item kinds.

#include "sim/item.h"

#include "core/rand.h"
#include "defs/gamedef.h"

namespace {

// The classes of random loot, drawn with equal chance.
const ITEMCLASS_NAMES theLootClasses[4] = {ITEMCLASS_WEAPON, ITEMCLASS_ARMOUR, ITEMCLASS_POTION,
                                           ITEMCLASS_SPELLBOOK};

// A new item kind of the class and depth; a spellbook also gets a new spell of its own.
ITEM_NAMES
item_inventKind(ITEMCLASS_NAMES itemclass, int depth)
{
    int kind = GAMEDEF::createNewItemDef();
    ITEM_DEF *def = GAMEDEF::itemdef(kind);
    def->depth = depth;
    def->itemclass = itemclass;
    def->symbol = GAMEDEF::itemclassdef(itemclass)->symbol;
    if (itemclass == ITEMCLASS_SPELLBOOK) {
        int spell = GAMEDEF::createNewSpellDef();
        SPELL_DEF *sdef = GAMEDEF::spelldef(spell);
        def->spell = spell;
        sdef->item = kind;
        sdef->mana = (10 * depth + 20) / 5;
    }
    return ITEM_NAMES(kind);
}

} // namespace

ITEM *
ITEM::createRandomBalanced(int depth)
{
    ITEMCLASS_NAMES itemclass = theLootClasses[rand_choice(4)];
    if (GAMEDEF::mobdef(MOB_AVATAR)->totalkillsever <
        GAMEDEF::itemclassdef(itemclass)->neededdeaths)
        return nullptr;

    int choice = ITEM_NONE;
    int sum = 0;
    int exact = 0;
    int numitem = GAMEDEF::getNumItem();
    for (int kind = 0; kind < numitem; kind++) {
        ITEM_DEF *def = GAMEDEF::itemdef(kind);
        if (def->depth == 0 || def->itemclass != itemclass || def->depth > depth)
            continue;
        if (rand_choice(sum + def->rarity) < def->rarity)
            choice = kind;
        sum += def->rarity;
        if (def->depth == depth)
            exact++;
    }
    if (exact == 0 || (exact < 3 && rand_choice(20 * exact) == 0))
        choice = item_inventKind(itemclass, depth);
    return create(ITEM_NAMES(choice), depth);
}

ITEM *
ITEM::createRandom(int depth)
{
    ITEM_NAMES kind = itemFromHash(rand_choice(0x7fff0000), depth);
    if (kind == ITEM_NONE || kind >= GAMEDEF::getNumItem())
        return nullptr;
    return create(kind, depth);
}

// With no rarity to choose by, no kind qualifies: the list length.
ITEM_NAMES
ITEM::itemFromHash(unsigned hash, int depth)
{
    int numitem = GAMEDEF::getNumItem();
    unsigned sum = 0;
    for (int kind = 0; kind < numitem; kind++) {
        ITEM_DEF *def = GAMEDEF::itemdef(kind);
        if (def->depth <= depth && def->rarity > 0)
            sum += def->rarity;
    }
    if (sum == 0)
        return ITEM_NAMES(numitem);
    hash %= sum;
    for (int kind = 0; kind < numitem; kind++) {
        ITEM_DEF *def = GAMEDEF::itemdef(kind);
        unsigned rarity = def->depth <= depth && def->rarity > 0 ? def->rarity.get() : 0;
        if (rarity >= hash)
            return ITEM_NAMES(kind);
        hash -= rarity;
    }
    return ITEM_NAMES(numitem);
}
