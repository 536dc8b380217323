#pragma once
// Test levels. fix_init sets up, once per test program, what building a level needs: the
// built-in definitions, settings, a small word list and the cube's template catalogue (one
// blank 13 by 13 face fragment, carved anew for every room). Whole cubes come from the real
// level code (fix_newCube); small levels are drawn as pictures (fix_room) and joined with
// portals (fix_portal), with creatures and items placed by hand.

#include "defs/glbdef.h"
#include "world/map.h"

#include <initializer_list>
#include <string>
#include <vector>

class ROOM;
class MOB;
class ITEM;

// The words of the test word list. "education", "auctioned" and "cautioned" are anagrams
// of each other.
extern const char *const fix_words[];
extern const int fix_numWords;

// Once per program (later calls only reseed the generator of the calling thread).
void fix_init(long seed = 1);

// A new cube level at depth 1 around a new avatar of kind 1 (none when withAvatar is false).
// The reference count is 0: release it with delete or decRef.
MAP *fix_newCube(bool withAvatar = true);

// A level without rooms, for pictures; its face table is unused.
MAP *fix_emptyLevel();

// A room drawn row by row (y grows downwards), appended to the level:
//   ' ' outside (tile 0)   '#' wall            '.' floor           '+' proto-portal
//   'X' monolith           '~' water           '%' blocking wall of another kind
//   '@' the avatar on floor (it becomes the level's avatar)   'm' a monster of kind 2 on
//   floor   '$' a gold coin on floor
// The room's depth is its home face; its type is the cube's.
ROOM *fix_room(MAP *map, const std::vector<std::string> &rows, int depth = 0);
ROOM *fix_room(MAP *map, std::initializer_list<const char *> rows, int depth = 0);

// A creature of the kind standing at (x, y) of the room.
MOB *fix_mob(ROOM *room, int x, int y, MOB_NAMES kind);
// An item lying at (x, y); it may merge into a stack there, which is returned.
ITEM *fix_item(ROOM *room, int x, int y, ITEM_NAMES kind, int count = 1);

// One portal pair without tile changes: a walker on (ax, ay) of room a stepping towards
// four-way direction dirA arrives on (bx, by) of room b, and back the other way.
bool fix_portal(ROOM *a, int ax, int ay, int dirA, ROOM *b, int bx, int by, int dirB);

// Checks of the portal invariants of a level, as gtest failures: every portal has its back
// portal with the opposite angle, the portal flags lie exactly on the portals' squares, and
// a step out through a portal and back returns to the same square and angle.
void fix_expectPortalInvariants(const MAP &map);
// The same, and the cube's own rule: every face holds 72 portals (twelve links of three
// pairs), each leading to a grid neighbour on the same face, in the same frame.
void fix_expectCubePortals(const MAP &map);
