// The side status panel.

#include "ui/sidepanel.h"

#include "console/panel.h"
#include "defs/config.h"
#include "sim/mob.h"
#include "world/map.h"

#include <cstdio>

namespace {
// Rebuilds the panel's text from one snapshot: the avatar's state, then a line for each face, then
// the cube in debug mode. Every piece goes through write, which sets the panel's current attribute
// just before appending, so a caller names its colour with each text instead of relying on the
// last one used.
void
write(PANEL *panel, ATTR_NAMES attr, const char *text)
{
    panel->myCurrentAttr = attr;
    panel->appendText(text);
}

void
writeAvatarState(PANEL *panel, MOB *avatar)
{
    POS pos = avatar->getPos();
    char depth[32];
    // Shown counting from 1: a room depth of 0 reads "Depth: 1".
    snprintf(depth, sizeof depth, "Depth: %d\n", pos.getRoomDepth() + 1);
    write(panel, pos.room_color(), depth);
    if (avatar->isSwallowed())
        write(panel, ATTR_YELLOW2, "Swallowed!\n");
    if (avatar->hasItem(ITEM_RUNNING))
        write(panel, ATTR_YELLOW2, "Running!\n");
    if (avatar->hasItem(ITEM_POISONED))
        write(panel, ATTR_GREEN, "Poisoned!\n");
}

void
writeDiscoveries(PANEL *panel, const MAP *map)
{
    write(panel, ATTR_WHITE2, "\nDiscoveries:\n");
    for (int face = 0; face < MAP::NUM_FACES; face++) {
        // Solving a face sets its known letters to the word given, which may be an anagram
        // of the hidden one: the panel shows what the player found, never the hidden word.
        const char *mark = map->mySolved[face] ? "*" : " ";
        // WORD_LEN letters, a mark on either side, the newline and the closing null make WORD_LEN
        // + 4; the precision in the format keeps the letters within that.
        char line[MAP::WORD_LEN + 4];
        snprintf(line, sizeof line, "%s%.*s%s\n", mark, MAP::WORD_LEN, map->myKnownLetters[face],
                 map->mySolved[face] ? "*" : "");
        write(panel, MAP::depthColor(face, false), line);
    }
}

void
writeCube(PANEL *panel, const MAP *map)
{
    PTRLIST<u8> glyphs;
    PTRLIST<ATTR_NAMES> attrs;
    map->buildCube(glyphs, attrs);
    for (int i = 0; i < glyphs.entries(); i++) {
        char text[2] = {char(glyphs(i)), 0};
        write(panel, attrs(i), text);
    }
}
} // namespace

void
sidepanel_fill(PANEL *panel, MAP *map)
{
    panel->clear();
    if (!map)
        return;
    write(panel, ATTR_NORMAL, "\n");
    MOB *avatar = map->myAvatar;
    // Without an avatar the discoveries are left out too, and just the blank line remains.
    if (!avatar)
        return;
    writeAvatarState(panel, avatar);
    writeDiscoveries(panel, map);
    if (glbConfig && glbConfig->myDebug.load(std::memory_order_relaxed))
        writeCube(panel, map);
}
