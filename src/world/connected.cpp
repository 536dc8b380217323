// The rooms one portal away, and the creatures that a yell in a room reaches.

#include "world/pos.h"

#include "world/room.h"

// Compares room pointers one by one, which suits the short lists of a room's neighbours.
static bool
connected_holds(const PTRLIST<ROOM *> &list, const ROOM *room)
{
    for (int i = 0; i < list.entries(); i++)
        if (list(i) == room)
            return true;
    return false;
}

int
ROOM::getConnectedRooms(PTRLIST<ROOM *> &list) const
{
    for (int i = 0; i < myPortals.entries(); i++) {
        ROOM *dst = myPortals(i).myDst.room();
        // Portals without a destination room are skipped, and two portals to one room add it once.
        // The list is not cleared first, so earlier entries count in the result.
        if (dst && !connected_holds(list, dst))
            list.append(dst);
    }
    return list.entries();
}

int
POS::getAllConnectedRoomMobs(PTRLIST<MOB *> &list) const
{
    const ROOM *home = room();
    if (!home)
        return list.entries();
    getAllRoomMobs(list);
    PTRLIST<ROOM *> neighbours;
    home->getConnectedRooms(neighbours);
    for (int i = 0; i < neighbours.entries(); i++) {
        const ROOM *r = neighbours(i);
        // A portal may lead back into its own room, whose creatures were added above; without this
        // test they would be listed twice.
        if (r == home)
            continue;
        for (int m = 0; m < r->myMobs.entries(); m++)
            list.append(r->myMobs(m));
    }
    return list.entries();
}
