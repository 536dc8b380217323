// The map hand-off: the engine publishes its live level as a snapshot that the UI reads, and
// carries on with a deep copy of it. A snapshot never changes after publication.

#include "sim/engine.h"

#include "world/map.h"

void
ENGINE::updateMap()
{
    {
        AUTOLOCK hold(myMapLock);
        if (myPublishedMap)
            myPublishedMap->decRef();
        // The live level's reference passes to the snapshot.
        myPublishedMap = myMap;
    }
    if (!myPublishedMap)
        return;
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
