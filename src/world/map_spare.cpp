// The spare level: the last release of a published snapshot (usually on the UI thread) hands
// the level to the engine's next copy instead of freeing it, so that neither thread frees
// and the engine allocates next to nothing. At most one level is kept.

#include "world/map.h"

#include "world/distlayers.h"
#include "world/room.h"

static std::atomic<MAP *> theSpare{nullptr};

bool
MAP::keepAsSpare()
{
    if (theSpare.load(std::memory_order_relaxed))
        return false;
    // Nothing shared stays held by the spare: the live level's distance layers would look
    // shared and be copied on their next write.
    for (int i = 0; i < myRooms.entries(); i++) {
        DISTLAYERS::release(myRooms(i)->myDists);
        myRooms(i)->myDists = nullptr;
    }
    myFOVCache.reset();
    MAP *none = nullptr;
    // Release: the taker sees the level as this thread left it.
    return theSpare.compare_exchange_strong(none, this, std::memory_order_release,
                                            std::memory_order_relaxed);
}

MAP *
MAP::takeSpare()
{
    return theSpare.exchange(nullptr, std::memory_order_acquire);
}
