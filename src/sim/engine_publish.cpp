// The map hand-off: the engine publishes its live level as a snapshot that the UI reads, and
// carries on with a deep copy of it. A snapshot never changes after publication.
//
// The engine's reference to the previous snapshot goes to a releasing thread of its own:
// when the UI no longer holds that snapshot, freeing it (every room, creature and item of a
// level) would otherwise lie on the step's path. Any thread may drop a level's last
// reference, so nothing else changes.

#include "sim/engine.h"

#include "world/map.h"

namespace {
// Never destroyed, like the definitions: snapshots released at exit stay reachable.
class SNAPSHOT_RELEASER
{
public:
    SNAPSHOT_RELEASER()
    {
        myThread = THREAD::alloc();
        myThread->start(run, this);
    }

    void release(MAP *map) { myQueue.append(map); }

private:
    static void *run(void *self)
    {
        auto *releaser = static_cast<SNAPSHOT_RELEASER *>(self);
        for (;;)
            releaser->myQueue.waitAndRemove()->decRef();
        return nullptr;
    }

    QUEUE<MAP *> myQueue;
    THREAD *myThread = nullptr;
};

SNAPSHOT_RELEASER &
engine_releaser()
{
    static SNAPSHOT_RELEASER *const releaser = new SNAPSHOT_RELEASER;
    return *releaser;
}
} // namespace

void
ENGINE::updateMap()
{
    MAP *previous = nullptr;
    {
        AUTOLOCK hold(myMapLock);
        previous = myPublishedMap;
        // The live level's reference passes to the snapshot.
        myPublishedMap = myMap;
    }
    if (previous)
        engine_releaser().release(previous);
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
