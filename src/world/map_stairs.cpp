// The stairs: the avatar takes the level down (or up) with it, and the level is rebuilt in
// place as a new cube at the new depth.

#include "world/map.h"

#include "core/text.h"
#include "defs/gamedef.h"
#include "sim/engine.h"

// The depth's level record, grown as needed, with one more visit counted.
static LEVEL_DEF *
map_countVisit(int depth)
{
    while (GAMEDEF::getNumLevel() <= depth)
        GAMEDEF::createNewLevelDef();
    LEVEL_DEF *level = GAMEDEF::leveldef(depth);
    level->numcreated = level->numcreated + 1;
    return level;
}

void
MAP::askLevelType(int depth)
{
    if (!glbEngine || glbEngine->myQuestionCoolDown != 0)
        return;
    BUF number;
    number.sprintf("%d", depth);
    text_registervariable("DEPTH", number.buffer());
    static const char *rows[] = {
        "Traditional Rooms and Corridors", "Cave", "Dark Cave", "Maze", "Big Room", nullptr};
    static const ROOMTYPE_NAMES types[] = {ROOMTYPE_DUNGEON, ROOMTYPE_CAVE, ROOMTYPE_DARKCAVE,
                                           ROOMTYPE_MAZE, ROOMTYPE_DUNGEON2};
    int answer = glbEngine->askQuestionList(text_lookup("query", "level_type"), rows, 0, false);
    if (answer < 0)
        return;
    LEVEL_DEF *level = GAMEDEF::leveldef(depth);
    level->roomtype = answer < 5 ? types[answer] : ROOMTYPE_DUNGEON;
    level->set_roomtype = true;
}

void
MAP::moveAvatarToDepth(int depth)
{
    if (!myAvatar)
        return;
    LEVEL_DEF *level = map_countVisit(depth);
    if (!level->set_roomtype && level->numcreated > 10)
        askLevelType(depth);
    changeDepth(depth);
    refreshView();
}
