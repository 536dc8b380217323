// The map hand-off: the engine publishes its live level as a snapshot that the UI reads, and
// carries on with a deep copy of it. A snapshot never changes after publication.
//
// The copy is made into the storage of the snapshot it replaces when the engine holds the
// last reference to that one: no one else can reach it any more (a snapshot is only handed
// out while it is the published one), so the step neither frees a level nor allocates a new
// one. A snapshot that the UI still holds is released by whichever holder drops it last.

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
    // Acquire: the writes of a holder that dropped it meanwhile come before the reuse.
    MAP *reuse = nullptr;
    if (old && old->myRefCnt.load(std::memory_order_acquire) == 1)
        reuse = old;
    else if (old)
        old->decRef();
    if (!myPublishedMap) {
        myMap = nullptr;
        if (reuse)
            reuse->decRef();
        return;
    }
    if (reuse) {
        // Its one reference becomes the live level's.
        *reuse = *myPublishedMap;
        myMap = reuse;
        return;
    }
    myMap = new MAP(*myPublishedMap);
    myMap->incRef();
}

MAP *
ENGINE::copyMap()
{
    AUTOLOCK hold(myMapLock);
    if (myPublishedMap)
        myPublishedMap->incRef();
    return myPublishedMap;
}
