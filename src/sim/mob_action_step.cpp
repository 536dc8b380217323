// The movement primitives: where a creature may step, the step itself (carrying what it
// swallowed), what the avatar sees on arrival, and the end of a run.

#include "sim/mob.h"

#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/msg.h"
#include "world/pos.h"

#include <string>

bool
MOB::canMove(POS pos, bool checkMob) const
{
    TILE_NAMES square = pos.tile();
    if (square == TILE_OUTSIDE)
        return false;
    TILE_DEF *tile = GAMEDEF::tiledef(square);
    MOB_DEF *def = defn();
    bool enter = tile->ispassable || (tile->isphaseable && def->passwall) ||
                 (tile->isdiggable && def->candig);
    if (!enter)
        return false;
    return !checkMob || !pos.mob();
}

bool
MOB::canMoveDir(int dx, int dy, bool checkMob) const
{
    return canMove(myPos.delta(dx, dy), checkMob);
}

void
MOB::move(POS pos, bool keepAngle)
{
    if (!mySwallowed) {
        // A swallower carries what it swallowed.
        PTRLIST<MOB *> carried;
        myPos.getSwallowedMobs(carried, this);
        for (int i = 0; i < carried.entries(); i++)
            carried(i)->move(pos, true);
    }
    if (keepAngle)
        pos.setAngle(myPos.angle());
    myPos.removeMob(this);
    myPos = pos;
    myPos.addMob(this);
    reportSquare(myPos);
}

void
MOB::reportSquare(POS pos)
{
    if (!isAvatar())
        return;
    MOB *other = pos.mob();
    if (other && other != this)
        formatAndReport("%S <see> %O.", other);
    if (pos.item()) {
        PTRLIST<ITEM *> items;
        pos.allItems(items);
        // Item names may have been typed by the player: they go in as literal text.
        std::string list;
        for (int i = 0; i < items.entries(); i++) {
            if (i > 0)
                list += i == items.entries() - 1 ? " and " : ", ";
            list += items(i)->getArticleName().buffer();
        }
        std::string fmt = "%S <see> ";
        fmt += msg_escape(list.c_str()).buffer();
        fmt += ".";
        formatAndReport(fmt.c_str());
    }
    if (pos.defn()->describe)
        formatAndReport("%S <see> %O.", pos.defn()->legend);
}

void
MOB::meditateMove(POS pos)
{
    myMeditatePos = pos;
    reportSquare(pos);
}

void
MOB::stopRunning()
{
    if (ITEM *running = lookupItem(ITEM_RUNNING)) {
        removeItem(running, false);
        delete running;
    }
    myRunSteps = 0;
}

ITEM *
MOB::stopRunningFor(ITEM *item)
{
    bool deleted = item && item == lookupItem(ITEM_RUNNING);
    stopRunning();
    return deleted ? nullptr : item;
}
