// The item identification tables: which kinds are identified and their base types. The engine
// thread grows and clears them while the UI thread names items, so every access locks.

#include "sim/item.h"

#include "defs/gamedef.h"
#include "sim/item_fields.h"

#include <istream>
#include <ostream>

namespace {

LOCK theIdLock;
PTRLIST<bool> glbItemIded;
PTRLIST<int> glbItemMagicClass;

// Base types index the potion and ring tables, each of which starts at 0.
constexpr int theNumBaseTypes = NUM_BUILTIN_POTIONS > NUM_RINGS ? NUM_BUILTIN_POTIONS : NUM_RINGS;

} // namespace

bool
ITEM::isKindKnown(ITEM_NAMES kind)
{
    AUTOLOCK hold(theIdLock);
    return kind >= 0 && kind < glbItemIded.entries() && glbItemIded(kind);
}

int
ITEM::kindMagicClass(ITEM_NAMES kind)
{
    AUTOLOCK hold(theIdLock);
    return kind >= 0 && kind < glbItemMagicClass.entries() ? glbItemMagicClass(kind) : 0;
}

bool
ITEM::isMagicClassKnown() const
{
    return isKindKnown(myDefinition);
}

int
ITEM::getMagicClass() const
{
    return kindMagicClass(myDefinition);
}

void
ITEM::markMagicClassKnown()
{
    AUTOLOCK hold(theIdLock);
    glbItemIded.indexAnywhere(myDefinition) = true;
}

// Ring kinds need no set-up: every kind beyond the tables has base type 0, the plain ring.
void
ITEM::initSystem()
{
    AUTOLOCK hold(theIdLock);
    glbItemIded.clear();
    glbItemMagicClass.clear();
}

void
ITEM::saveGlobal(std::ostream &os)
{
    int numitem = GAMEDEF::getNumItem();
    AUTOLOCK hold(theIdLock);
    rec_writeInt(os, numitem);
    for (int kind = 0; kind < numitem; kind++) {
        bool known = kind < glbItemIded.entries() && glbItemIded(kind);
        int base = kind < glbItemMagicClass.entries() ? glbItemMagicClass(kind) : 0;
        rec_writeInt(os, known ? 1 : 0);
        rec_writeInt(os, base);
    }
}

bool
ITEM::readGlobal(std::istream &is, ITEM_IDTABLE &table)
{
    table.myKnown.clear();
    table.myBaseType.clear();
    int count;
    if (!rec_readInt(is, count) || count < 0 || count > GAMEDEF::getNumItem())
        return false;
    for (int kind = 0; kind < count; kind++) {
        int known, base;
        if (!rec_readInt(is, known) || !rec_readInt(is, base))
            return false;
        if (base < 0 || base >= theNumBaseTypes)
            return false;
        table.myKnown.append(known != 0);
        table.myBaseType.append(base);
    }
    return true;
}

void
ITEM::installGlobal(const ITEM_IDTABLE &table)
{
    AUTOLOCK hold(theIdLock);
    glbItemIded = table.myKnown;
    glbItemMagicClass = table.myBaseType;
}

bool
ITEM::loadGlobal(std::istream &is)
{
    ITEM_IDTABLE table;
    if (!readGlobal(is, table))
        return false;
    installGlobal(table);
    return true;
}
