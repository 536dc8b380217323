// The binary item record of the saved game (46 bytes). A damaged record is refused whole:
// every index is checked before the item is built.

#include "sim/item.h"

#include "defs/gamedef.h"
#include "sim/item_fields.h"

#include <istream>
#include <ostream>

// Writes an item as an unlabelled run of fields and rebuilds one from it, so load has to read in
// exactly the order and widths that save writes. Loading reads everything into locals, checks
// them, and allocates only then, so a refusal leaves nothing to free.
void
ITEM::save(std::ostream &os) const
{
    rec_writeInt(os, myDefinition);
    myPos.save(os);
    rec_writeInt(os, myCount);
    rec_writeInt(os, myTimer);
    rec_writeInt(os, myUID);
    rec_writeInt(os, myReserved);
    rec_writeByte(os, myBroken);
    rec_writeByte(os, myEquipped);
    rec_writeInt(os, myCorpseMob);
    rec_writeInt(os, myElement);
}

namespace {

bool
item_inRange(int value, int count)
{
    return value >= 0 && value < count;
}

} // namespace

ITEM *
ITEM::load(std::istream &is)
{
    int definition, count, timer, uid, reserved, corpse, element;
    bool broken, equipped;
    POS pos;
    if (!rec_readInt(is, definition) || !rec_readPos(is, pos) || !rec_readInt(is, count) ||
        !rec_readInt(is, timer) || !rec_readInt(is, uid) || !rec_readInt(is, reserved) ||
        !rec_readBool(is, broken) || !rec_readBool(is, equipped) || !rec_readInt(is, corpse) ||
        !rec_readInt(is, element))
        return nullptr;
    // The limits are the current table sizes, so an item of an invented kind loads only once that
    // kind is defined again. A uid of -1 and a count of 0 pass; timer and reserved go unchecked.
    if (!item_inRange(definition, GAMEDEF::getNumItem()) || count < 0 || uid < -1 ||
        !item_inRange(corpse, GAMEDEF::getNumMob()) ||
        !item_inRange(element, GAMEDEF::getNumElement()))
        return nullptr;

    ITEM *item = new ITEM;
    item->myDefinition = ITEM_NAMES(definition);
    item->myPos = pos;
    item->myCount = count;
    item->myTimer = timer;
    item->myUID = uid;
    item->myReserved = reserved;
    item->myBroken = broken;
    item->myEquipped = equipped;
    item->myCorpseMob = MOB_NAMES(corpse);
    item->myElement = ELEMENT_NAMES(element);
    glb_reportUID(uid);
    return item;
}
