// The binary creature record of the saved game: the kind, the own name, the creature's state
// and its pack of item records. A damaged record is refused whole.

#include "sim/mob.h"

#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/item_fields.h"

#include <istream>
#include <ostream>

// More items than any pack can gather in play: a larger count is damage.
static constexpr int MOB_MAXRECORDITEMS = 4096;

void
MOB::save(std::ostream &os) const
{
    rec_writeInt(os, myDefinition);
    myName.save(os);
    for (const POS *pos : {&myPos, &myMeditatePos, &myTarget, &myHome})
        pos->save(os);
    rec_writeByte(os, myResting);
    for (int value : {myLevel, myHP, myMP, myFood, myAIDirection, myFleeCount, myTicksSinceHurt,
                      myCountdown, myDeathCount, myUID, mySearchRadius, myReserved4, myReserved3,
                      myRangeRecharge, myRunAngle, myRunSteps, (int)mySwallowed, (int)myAngry})
        rec_writeInt(os, value);
    for (bool flag : {myReacted, myReserved1, myWitnessedDeath, myReserved2})
        rec_writeByte(os, flag);
    for (int yell = 0; yell < MOB_NUMYELLS; yell++) {
        rec_writeByte(os, myHeardYell[yell]);
        rec_writeByte(os, myHeardYellInRoom[yell]);
    }
    rec_writeInt(os, myInventory.entries());
    for (int i = 0; i < myInventory.entries(); i++)
        myInventory(i)->save(os);
}

// The fields after the name, up to the item count.
static bool
mob_loadState(std::istream &is, MOB *mob)
{
    for (POS *pos : {&mob->myPos, &mob->myMeditatePos, &mob->myTarget, &mob->myHome}) {
        if (!rec_readPos(is, *pos))
            return false;
    }
    if (!rec_readBool(is, mob->myResting))
        return false;
    int swallowed = 0, angry = 0;
    for (int *value :
         {&mob->myLevel, &mob->myHP, &mob->myMP, &mob->myFood, &mob->myAIDirection,
          &mob->myFleeCount, &mob->myTicksSinceHurt, &mob->myCountdown, &mob->myDeathCount,
          &mob->myUID, &mob->mySearchRadius, &mob->myReserved4, &mob->myReserved3,
          &mob->myRangeRecharge, &mob->myRunAngle, &mob->myRunSteps, &swallowed, &angry}) {
        if (!rec_readInt(is, *value))
            return false;
    }
    mob->mySwallowed = swallowed != 0;
    mob->myAngry = angry != 0;
    for (bool *flag :
         {&mob->myReacted, &mob->myReserved1, &mob->myWitnessedDeath, &mob->myReserved2}) {
        if (!rec_readBool(is, *flag))
            return false;
    }
    for (int yell = 0; yell < MOB_NUMYELLS; yell++) {
        if (!rec_readBool(is, mob->myHeardYell[yell]) ||
            !rec_readBool(is, mob->myHeardYellInRoom[yell]))
            return false;
    }
    return true;
}

static bool
mob_loadPack(std::istream &is, MOB *mob)
{
    int count;
    if (!rec_readInt(is, count) || count < 0 || count > MOB_MAXRECORDITEMS)
        return false;
    for (int i = 0; i < count; i++) {
        ITEM *item = ITEM::load(is);
        if (!item)
            return false;
        // A carried item lies on no square, whatever the record says.
        item->clearAllPos();
        mob->myInventory.append(item);
    }
    return true;
}

MOB *
MOB::load(std::istream &is)
{
    int kind;
    if (!rec_readInt(is, kind) || kind < 0)
        return nullptr;
    MOB *mob = new MOB;
    mob->myDefinition = kind < GAMEDEF::getNumMob() ? MOB_NAMES(kind) : MOB_NONE;
    mob->myName.load(is);
    if (is.fail() || !mob_loadState(is, mob) || !mob_loadPack(is, mob)) {
        // Its positions name rooms of no level yet: leave no square on the way out.
        mob->clearAllPos();
        delete mob;
        return nullptr;
    }
    glb_reportUID(mob->myUID);
    return mob;
}
