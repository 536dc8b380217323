// The level-wide finders: rooms in list order, each room's creatures or items in list order.

#include "world/map.h"

#include "core/rand.h"
#include "core/speed.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/room.h"

// Answers questions about the whole level by walking its rooms afresh on each call, with no index
// to keep up to date. The single finders stop at the first match and give null when there is none,
// while the list finders append to the caller's list. The time, the phase and this cache value are
// global, so they are the same for every level.
std::atomic<int> glbItemCache{-1};

MOB *
MAP::findAvatar() const
{
    // Searches the rooms instead of reading myAvatar, so an avatar that is in no room's list is
    // not found.
    return findMobByType(MOB_AVATAR);
}

MOB *
MAP::findMob(int uid) const
{
    for (int r = 0; r < myRooms.entries(); r++) {
        const PTRLIST<MOB *> &mobs = myRooms(r)->myMobs;
        for (int i = 0; i < mobs.entries(); i++)
            if (mobs(i)->getUID() == uid)
                return mobs(i);
    }
    return nullptr;
}

MOB *
MAP::findMobByType(MOB_NAMES kind) const
{
    for (int r = 0; r < myRooms.entries(); r++) {
        const PTRLIST<MOB *> &mobs = myRooms(r)->myMobs;
        for (int i = 0; i < mobs.entries(); i++)
            if (mobs(i)->getDefinition() == kind)
                return mobs(i);
    }
    return nullptr;
}

int
MAP::getAllMobs(PTRLIST<MOB *> &list) const
{
    for (int r = 0; r < myRooms.entries(); r++) {
        const PTRLIST<MOB *> &mobs = myRooms(r)->myMobs;
        for (int i = 0; i < mobs.entries(); i++)
            list.append(mobs(i));
    }
    // The length of the whole list, including what the caller had in it: 2 entries before and 5
    // creatures found give 7.
    return list.entries();
}

int
MAP::getAllMobsOfType(PTRLIST<MOB *> &list, MOB_NAMES kind) const
{
    for (int r = 0; r < myRooms.entries(); r++) {
        const PTRLIST<MOB *> &mobs = myRooms(r)->myMobs;
        for (int i = 0; i < mobs.entries(); i++)
            if (mobs(i)->getDefinition() == kind)
                list.append(mobs(i));
    }
    return list.entries();
}

int
MAP::getAllItems(PTRLIST<ITEM *> &list) const
{
    for (int r = 0; r < myRooms.entries(); r++) {
        const PTRLIST<ITEM *> &items = myRooms(r)->myItems;
        for (int i = 0; i < items.entries(); i++)
            list.append(items(i));
    }
    return list.entries();
}

int
MAP::getNumMobs() const
{
    int total = 0;
    for (int r = 0; r < myRooms.entries(); r++)
        total += myRooms(r)->myMobs.entries();
    return total;
}

POS
MAP::getRandomTile(TILE_NAMES tile) const
{
    POS choice;
    // The choice and the count pass through every room in turn, so each room's draw builds on the
    // earlier ones.
    int count = 1;
    for (int r = 0; r < myRooms.entries(); r++)
        choice = myRooms(r)->getRandomTile(tile, choice, &count);
    return choice;
}

POS
MAP::spiralSearch(POS centre, int radius, bool avoidMob) const
{
    const ROOM *room = centre.room();
    // A centre without a room gives an invalid position.
    return room ? room->spiralSearch(centre, radius, avoidMob) : POS();
}

int
MAP::getTime() const
{
    return spd_gettime();
}

int
MAP::getPhase() const
{
    return spd_getphase();
}

void
MAP::cacheItemPos()
{
    glbItemCache = -1;
}
