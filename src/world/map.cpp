// The level's life cycle: construction, deep copy, reference counts and tearing down.

#include "world/map.h"

#include "sim/mob.h"
#include "world/room.h"

#include <cstring>

// Unique level ids; new and loaded levels take the next one, copies keep their source's.
static std::atomic<int> glbMapId{0};

int
MAP::allocId()
{
    return glbMapId.fetch_add(1, std::memory_order_relaxed) + 1;
}

MAP::MAP(int depth, MOB *avatar, DISPLAY *display)
{
    myId = allocId();
    rebuild(depth, avatar, display, true);
}

MAP::MAP(const MAP &src)
{
    *this = src;
}

MAP &
MAP::operator=(const MAP &src)
{
    if (this == &src)
        return *this;
    // The rooms held are overwritten in place, with their creatures and items: a copy into
    // an older copy of the level allocates next to nothing.
    deleteAllButRooms();
    while (myRooms.entries() > src.myRooms.entries()) {
        int last = myRooms.entries() - 1;
        delete myRooms(last);
        myRooms.removeAt(last);
    }
    for (int i = 0; i < src.myRooms.entries(); i++) {
        // The distance layers are shared with the source until either writes them.
        if (i < myRooms.entries())
            *myRooms(i) = *src.myRooms(i);
        else
            myRooms.append(new ROOM(*src.myRooms(i)));
        myRooms(i)->setMap(this);
    }
    memcpy(mySolved, src.mySolved, sizeof(mySolved));
    memcpy(myWords, src.myWords, sizeof(myWords));
    memcpy(myKnownLetters, src.myKnownLetters, sizeof(myKnownLetters));
    memcpy(myFaceRooms, src.myFaceRooms, sizeof(myFaceRooms));
    for (int i = 0; i < 2; i++) {
        myUserPortal[i] = src.myUserPortal[i];
        myUserPortal[i].myMap = this;
        myUserPortalDir[i] = src.myUserPortalDir[i];
    }
    for (int i = 0; i < NUM_DISTMAPS; i++) {
        myDistKey[i] = src.myDistKey[i];
        myDistKey[i].myMap = this;
        myDistUse[i] = src.myDistUse[i] * 0.75;
    }
    myDistKept = src.myDistKept;
    myAvatar = findAvatar();
    myFOV = nullptr;
    // The rooms are the same: so is the view, until either level changes.
    myTopology = src.myTopology;
    myFOVCache = src.myFOVCache;
    myId = src.myId;
    myDepth = src.myDepth;
    myDisplay = src.myDisplay;
    myAllowDelay = false;
    return *this;
}

MAP::~MAP()
{
    deleteContents();
    delete mySpareFOV;
}

void
MAP::incRef()
{
    myRefCnt.fetch_add(1, std::memory_order_relaxed);
}

void
MAP::decRef()
{
    // The releasing thread must see every write of the other holders before it frees.
    if (myRefCnt.fetch_sub(1, std::memory_order_acq_rel) > 1)
        return;
    if (!myReusable || !keepAsSpare())
        delete this;
}

void
MAP::deleteContents()
{
    deleteAllButRooms();
    for (int i = 0; i < myRooms.entries(); i++)
        delete myRooms(i);
    myRooms.clear();
}

void
MAP::deleteAllButRooms()
{
    for (int i = 0; i < myDeadMobs.entries(); i++)
        delete myDeadMobs(i);
    myDeadMobs.clear();
    clearAllDistKeys();
    for (int i = 0; i < 2; i++) {
        myUserPortal[i] = POS();
        myUserPortalDir[i] = 0;
    }
    myAvatar = nullptr;
    if (myFOV) {
        delete mySpareFOV;
        mySpareFOV = myFOV;
        myFOV = nullptr;
    }
    myFOVCache.reset();
    bumpTopology();
    myDelayedMoves.clear();
    myMobCount.clear();
}

ROOM *
MAP::faceRoom(int face, int cell) const
{
    ORB_ASSERT(face >= 0 && face < NUM_FACES && cell >= 0 && cell < FACE_CELLS);
    return myRooms(myFaceRooms[face][cell]);
}

bool
MAP::findFaceCell(int roomId, int &face, int &cell) const
{
    for (face = 0; face < NUM_FACES; face++)
        for (cell = 0; cell < FACE_CELLS; cell++)
            if (myFaceRooms[face][cell] == roomId)
                return true;
    return false;
}
