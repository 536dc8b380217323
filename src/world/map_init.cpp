// The template catalogue, built once at start-up before any level exists.

#include "world/map.h"

#include "core/notice.h"
#include "core/speed.h"
#include "world/fragment.h"

PTRLIST<FRAGMENT *> MAP::theFragRooms[NUM_ROOMTYPES];

bool
MAP::init()
{
    spd_init();
    BUF error = frag_buildCatalogue(theFragRooms, "../rooms");
    if (error.isstring())
        notice_say("%s", error.buffer());
    return !error.isstring();
}
