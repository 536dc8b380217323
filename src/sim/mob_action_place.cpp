// Actions tied to the square the creature stands on: climbing stairs, meditating,
// searching, turning on the spot and chatting.

#include "sim/mob.h"

#include "core/rand.h"
#include "defs/gamedef.h"
#include "sim/msg.h"
#include "world/map.h"

// Returns false for the avatar in every case, even after a successful climb. Any other creature
// gets true unless it is swallowed. Monsters never change level here: they leave before the
// messages and the map calls.
bool
MOB::actionClimb()
{
    stopRunning();
    // No stairs inside another creature.
    if (mySwallowed)
        return false;
    MAP *map = getMap();
    int depth = map->myDepth;
    TILE_NAMES tile = myPos.tile();
    if (tile == TILE_DOWNSTAIRS) {
        // The flee count and the hurt timer are reset before the avatar test, so a monster
        // standing on downstairs gets this reset too.
        myFleeCount = 0;
        myTicksSinceHurt = 0;
        if (!isAvatar())
            return true;
        formatAndReport("%S <climb> down...");
        // Only a descent from a depth at or beyond the creature's level earns a level. At level 3,
        // leaving depth 3 gains one; at level 4, the same stairs give nothing.
        if (depth >= myLevel) {
            formatAndReport("%S <gain> experience!");
            gainLevel();
        }
        map->moveAvatarToDepth(depth + 1);
        return false;
    }
    if (tile == TILE_UPSTAIRS) {
        if (!isAvatar())
            return true;
        // Depth 1 is the top: from depth 2 the avatar arrives at 1, but from 1 it needs
        // ITEM_MACGUFFIN, and then myEscaped is set instead of a move.
        if (depth >= 2) {
            formatAndReport("%S <climb> up...");
            map->moveAvatarToDepth(depth - 1);
        } else if (hasItem(ITEM_MACGUFFIN)) {
            formatAndReport("%S <escape>!");
            myEscaped = true;
        } else {
            formatAndReport("%S cannot climb without the %o!",
                            GAMEDEF::itemdef(ITEM_MACGUFFIN)->name);
        }
        return false;
    }
    formatAndReport("%S <see> nothing to climb here.");
    return !isAvatar();
}

// A toggle whose whole state is myMeditatePos: valid means meditating. Stopping is tested first,
// so it works on any tile, while starting needs TILE_SACREDISLE under the body.
bool
MOB::actionMeditate()
{
    stopRunning();
    if (myMeditatePos.valid()) {
        formatAndReport("%S <stop> meditating.");
        myMeditatePos = POS();
        int phase = getMap()->getPhase();
        if (phase == PHASE_FAST || phase == PHASE_RUNNING)
            mySkipTurn = true;
        return true;
    }
    if (myPos.tile() != TILE_SACREDISLE) {
        formatAndReport("This location is not tranquil enough to support meditation.");
        return false;
    }
    formatAndReport("%S <close> %r eyes and meditate.");
    myMeditatePos = myPos;
    return true;
}

bool
MOB::actionSearch(bool quiet)
{
    stopRunning();
    mySearchRadius = 1;
    if (!quiet)
        formatAndReport("%S <search>.");
    // The corners first, then the sides.
    for (int i = -1; i <= 0; i++) {
        // Each pass turns one offset through four quarters. With i = -1 they are (-1,-1), (1,-1),
        // (1,1), (-1,1); with i = 0 they are (0,-1), (1,0), (0,1), (-1,0). The creature's own
        // square is not searched.
        searchOffset(i, -1, quiet);
        searchOffset(1, i, quiet);
        searchOffset(-i, 1, quiet);
        searchOffset(-1, -i, quiet);
    }
    return true;
}

// Finds are reported even when quiet; that flag only suppresses the event on a square with nothing
// to find. A trap hides a secret door on the same square until a later search.
void
MOB::searchOffset(int dx, int dy, bool quiet)
{
    POS pos = myPos.delta(dx, dy);
    if (pos.flag() & MAPFLAG_TRAP) {
        // The square's flag tells only that a trap is there, so its name, symbol and colour are
        // drawn at random on discovery.
        const TRAP_DEF &trap = glb_trapdefs[rand_choice(NUM_TRAPS)];
        formatAndReport("%S find %O and disarm it.", trap.name);
        pos.setFlag(MAPFLAG_TRAP, false);
        pos.postEvent(EVENTTYPE_NAMES(0x87), trap.symbol, ATTR_NAMES(trap.attr));
    } else if (pos.tile() == TILE_SECRETDOOR) {
        formatAndReport("%S <reveal> a secret door.");
        pos.setTile(TILE_DOOR);
        pos.postEvent(EVENTTYPE_NAMES(3), '+', ATTR_NAMES(19));
    } else if (!quiet) {
        pos.postEvent(EVENTTYPE_NAMES(3), ' ', ATTR_NAMES(19));
    }
}

// Unlike the other actions here, turning does not end a run. The meditation position turns by the
// same angle, keeping both views aligned.
bool
MOB::actionRotate(int angle)
{
    myPos = myPos.rotate(angle);
    if (myMeditatePos.valid())
        myMeditatePos = myMeditatePos.rotate(angle);
    return false;
}

bool
MOB::actionChat(int dx, int dy)
{
    stopRunning();
    if (!isAvatar())
        return false;
    if (MOB *other = myPos.delta(dx, dy).mob()) {
        formatAndReport("%S <chat> with %O.", other);
        return true;
    }
    formatAndReport("%S <talk> to %O!", this);
    return false;
}
