// The map hand-off: the engine publishes its live level as a snapshot that the UI reads, and
// carries on with a deep copy of it. A snapshot never changes after publication.
//
// The copy is made into the storage of an older level: the snapshot it replaces when the
// engine holds the last reference to that one (no one else can reach it any more: a
// snapshot is only handed out while it is the published one), else the spare level that the
// last holder of an older snapshot gave back (MAP::takeSpare). So in play the step neither
// frees a level nor allocates a new one.

#include "sim/engine.h"

#include "world/map.h"

void
ENGINE::updateMap()
{
    MAP *old;
    {
        AUTOLOCK hold(myMapLock);
        old = myPublishedMap;
        // The live level's reference passes to the snapshot.
        myPublishedMap = myMap;
    }
    MAP *next = nullptr;
    // Acquire: the writes of a holder that dropped it meanwhile come before the reuse.
    if (old && old->myRefCnt.load(std::memory_order_acquire) == 1) {
        next = old;
    } else {
        if (old)
            old->decRef();
        next = MAP::takeSpare();
        if (next)
            next->incRef();
    }
    if (!myPublishedMap) {
        myMap = nullptr;
        if (next)
            next->decRef();
        return;
    }
    if (next) {
        // Its one reference becomes the live level's.
        *next = *myPublishedMap;
    } else {
        next = new MAP(*myPublishedMap);
        next->incRef();
    }
    next->myReusable = true;
    myMap = next;
}

MAP *
ENGINE::copyMap()
{
    AUTOLOCK hold(myMapLock);
    if (myPublishedMap)
        myPublishedMap->incRef();
    return myPublishedMap;
}
