// The slice turn as the player meets it: the bump on a monolith turns the cube, then the
// field of view is recomputed and the map view forgets what it remembered (the view draws
// from its memory, which no longer matches the turned rooms).

#include "world/map.h"

#include "ui/display.h"
#include "world/room.h"

void
MAP::rotateBlocks(int roomId, int dx, int dy)
{
    turnSlice(roomId, dx, dy);
    refreshView();
}

void
MAP::refreshView()
{
    rebuildFOV();
    if (myDisplay)
        myDisplay->requestClear();
}

void
POS::rotateBlocks(int dx, int dy) const
{
    ORB_ASSERT(dx || dy);
    ORB_ASSERT(!(dx && dy));
    rotateToLocal(dx, dy);
    if (room())
        map()->rotateBlocks(roomId(), dx, dy);
}
