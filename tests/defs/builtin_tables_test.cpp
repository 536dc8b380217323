// The built-in world, written out as tables of rows: what the game holds at start-up
// without a world file must be exactly these rows, every field that a table leaves out
// holding the kind's default.

#include "defs/deffields.h"
#include "defs/gamedef.h"
#include "defs/glbdef.h"

#include "support/tmptree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each table: a header of field names, then one row a line, cells between '|'. A character
// is written as the character and its code, "'!' (33)", or as its code alone; a text is
// quoted or null; a flag is true, false, 1 or 0.
const char *const mob_table = R"T(
| index | `symbol` | `attr` | `name` | `isfriendly` | `melee_attack` | `set_range` | `set_hp` | `max_hp` | `max_mp` | `set_damagereduction` | `depth` | `set_rarity` | `rarity` | `set_ai` | `ai` | `set_corpsechance` | `corpsechance` | `loot` | `set_special` |
| 0 | '!' (33) | 34 | "program error" | false | 0 | false | false | 1 | 0 | false | 0 | true | 0 | false | 3 | false | 100 | -1 | false |
| 1 | '@' (64) | 31 | "You" | true | 1 | true | true | 1000 | 1000 | true | 0 | true | 100 | true | 0 | false | 100 | -1 | true |
| 2 | '1' (49) | 34 | "one" | false | 2 | true | true | 1 | 0 | true | 1 | true | 100 | true | 3 | true | 0 | 0 | true |
| 3 | '2' (50) | 21 | "two" | false | 3 | true | true | 2 | 0 | true | 2 | true | 100 | true | 3 | true | 0 | 0 | true |
| 4 | '3' (51) | 47 | "three" | false | 4 | true | true | 3 | 0 | true | 3 | true | 100 | true | 3 | true | 0 | 0 | true |
| 5 | '4' (52) | 43 | "four" | false | 5 | true | true | 4 | 0 | true | 4 | true | 100 | true | 3 | true | 0 | 0 | true |
| 6 | '5' (53) | 40 | "five" | false | 6 | true | true | 5 | 0 | true | 5 | true | 100 | true | 3 | true | 0 | 0 | true |
| 7 | '6' (54) | 36 | "six" | false | 7 | true | true | 6 | 0 | true | 6 | true | 100 | true | 3 | true | 0 | 0 | true |
)T";

// Rows 0 to 3 have isflag false and null for both texts; null without quotes stands for a null
// pointer, not for the word. The % and angle bracket marks in the other rows are compared
// literally, so they must match the definitions character by character.
const char *const item_table = R"T(
| index | `name` | `timer` | `rarity` | `isflag` | `symbol` | `attr` | `exclusive` | `itemclass` | `gaintxt` | `losetxt` |
| 0 | "Programming Error" | -1 | 0 | false | '!' (33) | 34 | false | 0 | null | null |
| 1 | "MacGuffin" | -1 | 0 | false | '$' (36) | 18 | false | 0 | null | null |
| 2 | "corpse" | -1 | 0 | false | '%' (37) | 42 | false | 7 | null | null |
| 3 | "gold coin" | -1 | 0 | false | '$' (36) | 20 | false | 0 | null | null |
| 4 | "Running" | -1 | 0 | true | '!' (33) | 43 | false | 0 | "%S <speed> up!" | "%S <slow> down." |
| 5 | "Blinded" | 10 | 0 | true | '&' (38) | 51 | true | 0 | "%S <be> blinded!" | "%S can see!" |
| 6 | "Enraged" | -1 | 0 | true | '&' (38) | 51 | true | 0 | "%S <be> enraged!" | "%S <calm> down." |
| 7 | "Poisoned" | 10 | 0 | true | '&' (38) | 51 | false | 0 | "%S <be> poisoned!" | "%S <be> cured." |
| 8 | "Resist" | 10 | 0 | true | '&' (38) | 51 | false | 0 | "%S <resist> %E!" | "%S no longer <resist> %E." |
| 9 | "Vulnerable" | 10 | 0 | true | '&' (38) | 51 | false | 0 | "%S <be> vulnerable to %E!" | "%S <be> no longer vulnerable to %E." |
| 10 | "Sick" | -1 | 0 | true | '&' (38) | 51 | true | 0 | "%S <fall> sick." | "%S <get> well." |
| 11 | "Slow" | 4 | 0 | true | '&' (38) | 51 | true | 0 | "%r muscles slow." | "%S <regain> normal movement." |
| 12 | "Invulnerability" | 50 | 0 | true | '&' (38) | 51 | false | 0 | "%S <become> invulnerable." | "%S <feel> vulnerable." |
)T";

// Flags are written 1 and 0 here, which cellNumber reads the same way as true and false. The
// symbols of rows 17, 18 and 20 are given by code alone, with a remark in brackets that the number
// reader stops before. Rows 8, 14 and 43, the ones with semitransparent set, have istransparent 0.
// The row numbers matter beyond this table, since the tile columns of roomtype_table refer to
// them.
const char *const tile_table = R"T(
| index | `symbol` | `attr` | `legend` | `ispassable` | `istransparent` | `isphaseable` | `isdiggable` | `describe` | `semitransparent` | `forbidrandomwander` | `roomcolor` | `roomsymbol` |
| 0 | '#' (35) | 39 | "wall" | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 |
| 1 | '&' (38) | 31 | "none" | 1 | 1 | 1 | 0 | 0 | 0 | 0 | 0 | 0 |
| 2 | 'X' (88) | 41 | "engraved monolith" | 0 | 1 | 1 | 0 | 1 | 0 | 0 | 1 | 1 |
| 3 | 'K' (75) | 40 | "large kobold statue" | 1 | 1 | 1 | 0 | 1 | 0 | 0 | 0 | 0 |
| 4 | '_' (95) | 40 | "blood-stained stone altar" | 1 | 1 | 1 | 0 | 1 | 0 | 0 | 0 | 0 |
| 5 | '.' (46) | 31 | "floor" | 1 | 1 | 1 | 0 | 0 | 0 | 0 | 1 | 0 |
| 6 | '.' (46) | 31 | "cave floor" | 1 | 1 | 1 | 0 | 0 | 0 | 0 | 0 | 0 |
| 7 | '.' (46) | 31 | "floor" | 1 | 1 | 1 | 0 | 0 | 0 | 0 | 0 | 0 |
| 8 | '.' (46) | 31 | "cave floor" | 1 | 0 | 1 | 0 | 0 | 1 | 0 | 0 | 0 |
| 9 | 'h' (104) | 39 | "wooden chair" | 1 | 1 | 1 | 0 | 1 | 0 | 0 | 0 | 0 |
| 10 | 'O' (79) | 38 | "wooden table" | 0 | 1 | 1 | 0 | 1 | 0 | 0 | 0 | 0 |
| 11 | '>' (62) | 34 | "downstairs" | 1 | 1 | 1 | 0 | 1 | 0 | 0 | 0 | 0 |
| 12 | '<' (60) | 34 | "upstairs" | 1 | 1 | 1 | 0 | 1 | 0 | 0 | 0 | 0 |
| 13 | '.' (46) | 34 | "snow covered ground" | 1 | 1 | 1 | 0 | 0 | 0 | 0 | 0 | 0 |
| 14 | '.' (46) | 39 | "path" | 1 | 0 | 1 | 0 | 0 | 1 | 0 | 0 | 0 |
| 15 | '.' (46) | 43 | "grass" | 1 | 1 | 1 | 0 | 0 | 0 | 0 | 0 | 0 |
| 16 | '^' (94) | 45 | "sacred isle" | 1 | 1 | 1 | 0 | 0 | 0 | 0 | 0 | 0 |
| 17 | 34 (double quote) | 39 | "field" | 1 | 1 | 1 | 0 | 0 | 0 | 0 | 0 | 0 |
| 18 | 34 (double quote) | 32 | "frost-killed field" | 1 | 1 | 1 | 0 | 0 | 0 | 0 | 0 | 0 |
| 19 | '&' (38) | 18 | "cooking fire" | 0 | 1 | 1 | 0 | 1 | 0 | 0 | 0 | 0 |
| 20 | 32 (blank) | 31 | "tunnel wall" | 0 | 0 | 1 | 1 | 0 | 0 | 0 | 0 | 0 |
| 21 | '#' (35) | 31 | "wall" | 0 | 0 | 1 | 1 | 0 | 0 | 0 | 1 | 0 |
| 22 | '#' (35) | 31 | "maze wall" | 0 | 0 | 1 | 1 | 0 | 0 | 0 | 0 | 0 |
| 23 | '#' (35) | 31 | "cave wall" | 0 | 0 | 1 | 1 | 0 | 0 | 0 | 0 | 0 |
| 24 | '#' (35) | 31 | "wall" | 0 | 0 | 1 | 0 | 0 | 0 | 0 | 0 | 0 |
| 25 | '#' (35) | 39 | "wooden wall" | 0 | 0 | 1 | 1 | 0 | 0 | 0 | 0 | 0 |
| 26 | '#' (35) | 39 | "wall" | 0 | 0 | 1 | 0 | 0 | 0 | 0 | 0 | 0 |
| 27 | '*' (42) | 26 | "portal" | 1 | 1 | 1 | 0 | 0 | 0 | 0 | 0 | 0 |
| 28 | '*' (42) | 17 | "orange portal" | 1 | 1 | 1 | 0 | 0 | 0 | 0 | 0 | 0 |
| 29 | '*' (42) | 16 | "blue portal" | 1 | 1 | 1 | 0 | 0 | 0 | 0 | 0 | 0 |
| 30 | '^' (94) | 31 | "mountain" | 0 | 0 | 1 | 0 | 0 | 0 | 0 | 0 | 0 |
| 31 | '#' (35) | 31 | "wall" | 0 | 0 | 1 | 0 | 0 | 0 | 0 | 1 | 0 |
| 32 | '^' (94) | 31 | "mountain" | 0 | 0 | 1 | 0 | 0 | 0 | 0 | 0 | 0 |
| 33 | '%' (37) | 31 | "broken wall" | 0 | 0 | 1 | 1 | 0 | 0 | 0 | 0 | 0 |
| 34 | '+' (43) | 39 | "door" | 1 | 0 | 1 | 0 | 1 | 0 | 0 | 0 | 0 |
| 35 | '+' (43) | 39 | "door" | 1 | 0 | 1 | 0 | 1 | 0 | 0 | 0 | 0 |
| 36 | '#' (35) | 34 | "wall" | 0 | 0 | 1 | 0 | 0 | 0 | 0 | 0 | 0 |
| 37 | '^' (94) | 31 | "mountain" | 0 | 0 | 1 | 0 | 0 | 0 | 0 | 0 | 0 |
| 38 | '^' (94) | 34 | "icy mountain" | 0 | 0 | 1 | 0 | 0 | 0 | 0 | 0 | 0 |
| 39 | 'W' (87) | 34 | "snowy pass" | 1 | 1 | 1 | 0 | 0 | 0 | 0 | 0 | 0 |
| 40 | '=' (61) | 39 | "bridge" | 1 | 1 | 1 | 0 | 1 | 0 | 0 | 0 | 0 |
| 41 | '~' (126) | 47 | "water" | 0 | 1 | 1 | 0 | 0 | 0 | 0 | 0 | 0 |
| 42 | '~' (126) | 51 | "ice" | 1 | 1 | 1 | 0 | 0 | 0 | 1 | 0 | 0 |
| 43 | '&' (38) | 46 | "forest" | 1 | 0 | 1 | 0 | 0 | 1 | 0 | 0 | 0 |
| 44 | '&' (38) | 32 | "leafless trees" | 1 | 1 | 1 | 0 | 0 | 0 | 0 | 0 | 0 |
)T";

// The attr columns of the other tables are row numbers in this one: "grass" in tile_table has attr
// 43, which is 0, 255, 0 on black. Inserting a row in the middle would shift the colours of
// whatever refers to later rows. The pulse flag is true in rows 16 to 18.
const char *const attr_table = R"T(
| index | `bg_r` | `bg_g` | `bg_b` | `fg_r` | `fg_g` | `fg_b` | `pulse` |
| 0 | 0 | 0 | 0 | 255 | 255 | 255 | false |
| 1 | 255 | 0 | 0 | 0 | 0 | 0 | false |
| 2 | 0 | 128 | 0 | 255 | 255 | 255 | false |
| 3 | 255 | 192 | 128 | 0 | 0 | 0 | false |
| 4 | 16 | 96 | 16 | 192 | 192 | 192 | false |
| 5 | 128 | 128 | 255 | 255 | 255 | 255 | false |
| 6 | 128 | 128 | 0 | 255 | 255 | 255 | false |
| 7 | 64 | 64 | 64 | 255 | 255 | 255 | false |
| 8 | 96 | 32 | 32 | 192 | 192 | 192 | false |
| 9 | 96 | 32 | 32 | 192 | 192 | 192 | false |
| 10 | 196 | 196 | 196 | 0 | 0 | 0 | false |
| 11 | 255 | 255 | 255 | 0 | 0 | 0 | false |
| 12 | 128 | 128 | 128 | 0 | 0 | 0 | false |
| 13 | 64 | 196 | 255 | 0 | 0 | 0 | false |
| 14 | 0 | 16 | 32 | 32 | 128 | 255 | false |
| 15 | 0 | 0 | 0 | 32 | 128 | 196 | false |
| 16 | 0 | 0 | 0 | 20 | 30 | 128 | true |
| 17 | 0 | 0 | 0 | 128 | 96 | 32 | true |
| 18 | 0 | 0 | 0 | 192 | 128 | 64 | true |
| 19 | 196 | 196 | 0 | 0 | 0 | 0 | false |
| 20 | 0 | 0 | 0 | 255 | 255 | 0 | false |
| 21 | 0 | 0 | 0 | 255 | 255 | 0 | false |
| 22 | 255 | 255 | 0 | 0 | 0 | 0 | false |
| 23 | 0 | 0 | 0 | 128 | 255 | 128 | false |
| 24 | 0 | 0 | 0 | 255 | 196 | 128 | false |
| 25 | 0 | 0 | 0 | 255 | 128 | 128 | false |
| 26 | 0 | 0 | 0 | 255 | 128 | 255 | false |
| 27 | 0 | 0 | 0 | 153 | 51 | 0 | false |
| 28 | 0 | 0 | 0 | 102 | 0 | 255 | false |
| 29 | 0 | 0 | 0 | 220 | 196 | 255 | false |
| 30 | 0 | 0 | 0 | 204 | 153 | 0 | false |
| 31 | 0 | 0 | 0 | 192 | 192 | 192 | false |
| 32 | 0 | 0 | 0 | 96 | 96 | 96 | false |
| 33 | 0 | 0 | 0 | 96 | 96 | 96 | false |
| 34 | 0 | 0 | 0 | 255 | 255 | 255 | false |
| 35 | 255 | 255 | 255 | 0 | 0 | 0 | false |
| 36 | 0 | 0 | 0 | 255 | 192 | 64 | false |
| 37 | 255 | 192 | 64 | 0 | 0 | 0 | false |
| 38 | 0 | 0 | 0 | 255 | 192 | 128 | false |
| 39 | 0 | 0 | 0 | 192 | 128 | 64 | false |
| 40 | 0 | 0 | 0 | 255 | 32 | 32 | false |
| 41 | 255 | 32 | 32 | 0 | 0 | 0 | false |
| 42 | 0 | 0 | 0 | 196 | 32 | 32 | false |
| 43 | 0 | 0 | 0 | 0 | 255 | 0 | false |
| 44 | 0 | 255 | 0 | 0 | 0 | 0 | false |
| 45 | 0 | 0 | 192 | 0 | 255 | 0 | false |
| 46 | 0 | 0 | 0 | 0 | 196 | 0 | false |
| 47 | 0 | 0 | 0 | 64 | 64 | 255 | false |
| 48 | 64 | 64 | 255 | 0 | 0 | 0 | false |
| 49 | 0 | 0 | 0 | 128 | 128 | 255 | false |
| 50 | 0 | 0 | 0 | 64 | 128 | 128 | false |
| 51 | 0 | 0 | 0 | 64 | 255 | 255 | false |
| 52 | 0 | 0 | 0 | 64 | 192 | 192 | false |
| 53 | 0 | 0 | 0 | 196 | 196 | 196 | false |
| 54 | 196 | 196 | 196 | 0 | 0 | 0 | false |
| 55 | 128 | 128 | 128 | 0 | 0 | 0 | false |
| 56 | 255 | 255 | 255 | 0 | 0 | 0 | false |
)T";

// The melee_attack column of mob_table points here: mob 2 uses attack 2 with damage 1, and so on
// up to mob 7, which uses attack 7 with damage 6. Element 1 is "physical" in element_table.
const char *const attack_table = R"T(
| index | `verb` | `noun` | `effect` | `element` | `damage` | `chancebonus` | `distribution` | `set_special` |
| 0 | "attack" | "attack" | 0 | 1 | 1 | 0 | 2 | false |
| 1 | "punch" | "fists" | 0 | 1 | 10 | 0 | 2 | true |
| 2 | "zap" | "electrical discharge" | 0 | 1 | 1 | 0 | 0 | true |
| 3 | "zap" | "electrical discharge" | 0 | 1 | 2 | 0 | 0 | true |
| 4 | "zap" | "electrical discharge" | 0 | 1 | 3 | 0 | 0 | true |
| 5 | "zap" | "electrical discharge" | 0 | 1 | 4 | 0 | 0 | true |
| 6 | "zap" | "electrical discharge" | 0 | 1 | 5 | 0 | 0 | true |
| 7 | "zap" | "electrical discharge" | 0 | 1 | 6 | 0 | 0 | true |
)T";

// The effect column is a row of effect_table: spell 1 uses effect 1, the one whose type is not 0.
const char *const spell_table = R"T(
| index | `name` | `verb` | `symbol` | `attr` | `mana` | `needsdir` | `radius` | `effect` | `item` |
| 0 | "unnamed" | "zap" | '*' (42) | 18 | 0 | true | 1 | 0 | 0 |
| 1 | "Disarm Level" | "zap" | '*' (42) | 18 | 0 | false | 1 | 1 | 0 |
)T";

// The itemclass column of item_table is a row number here, so the corpse, with 7, is "food". The
// symbol of row 1 is itself an opening bracket, a case that cellNumber has to allow for.
const char *const itemclass_table = R"T(
| index | `name` | `neededdeaths` | `symbol` |
| 0 | "miscellaneous" | 0 | '~' (126) |
| 1 | "melee weapon" | 5 | '(' (40) |
| 2 | "range weapon" | 0 | '~' (126) |
| 3 | "armour" | 10 | '[' (91) |
| 4 | "potion" | 15 | '!' (33) |
| 5 | "spellbook" | 20 | '=' (61) |
| 6 | "ring" | 0 | '~' (126) |
| 7 | "food" | 0 | '%' (37) |
)T";

// The five tile columns hold rows of tile_table: 21 is a "wall", 5 a "floor", 14 the "path", 34 a
// "door" and 20 the "tunnel wall". Names repeat from row 2 on, so the index is what tells these
// rows apart.
const char *const roomtype_table = R"T(
| index | `name` | `randomorient` | `portalwalls` | `usebuilder` | `spareflag` | `walltile` | `floortile` | `pathtile` | `doortile` | `rocktile` |
| 0 | "x" | 1 | 1 | 0 | 0 | 21 | 5 | 14 | 34 | 20 |
| 1 | "village" | 0 | 0 | 0 | 0 | 21 | 5 | 14 | 34 | 20 |
| 2 | "y" | 0 | 0 | 1 | 0 | 21 | 5 | 14 | 34 | 0 |
| 3 | "y" | 0 | 0 | 1 | 0 | 21 | 5 | 14 | 34 | 20 |
| 4 | "y" | 0 | 0 | 1 | 0 | 23 | 6 | 14 | 34 | 20 |
| 5 | "y" | 0 | 0 | 1 | 0 | 23 | 8 | 14 | 34 | 20 |
| 6 | "y" | 0 | 0 | 1 | 0 | 22 | 7 | 14 | 35 | 20 |
| 7 | "y" | 0 | 0 | 1 | 0 | 21 | 5 | 14 | 34 | 20 |
)T";

const char *const effect_table = R"T(
| index | `type` | `element` | `duration` | `amount` | `distribution` |
| 0 | 0 | 0 | 0 | 0 | 0 |
| 1 | 11 | 0 | 0 | 0 | 0 |
)T";

const char *const armourslot_table = R"T(
| index | `name` | `coverage` |
| 0 | "body" | 50 |
)T";

const char *const potion_table = R"T(
| index | `name` |
| 0 | "water" |
)T";

// The same five names are checked again as glb_elementdefs in the vocabulary test, so a change to
// the elements has to be made in both places.
const char *const element_table = R"T(
| index | `name` |
| 0 | "none" |
| 1 | "physical" |
| 2 | "poison" |
| 3 | "acid" |
| 4 | "light" |
)T";

// A value is compared even where its set_ flag is false: roomtype must be 3 in both rows although
// set_roomtype is false.
const char *const level_table = R"T(
| index | `numcreated` | `set_roomtype` | `roomtype` |
| 0 | 0 | false | 3 |
| 1 | 0 | false | 3 |
)T";

// With no column but the index, the one record must hold the default in all fields that def_fields
// lists for the kind.
const char *const gamerules_table = R"T(
| index |
| 0 |
)T";

// This table and ring_table are compared with the glb_ arrays, not with records fetched through
// GAMEDEF.
const char *const trap_table = R"T(
| index | `symbol` | `attr` | `element` | `sparevalue` | `name` | `item` |
| 0 | '^' (94) | 31 | 1 | 0 | "no-trap" | 0 |
)T";

const char *const ring_table = R"T(
| index | `name` | `element` | `resist` | `deflection` |
| 0 | "plain ring" | 0 | 0 | 0 |
)T";

// A table in text form, split into cells but not yet converted. Cells of a row stand in the order
// of the header, so a position found in the header is also valid in a row once expectRows has
// checked that both have the same length.
struct TABLE
{
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    int column(const char *key) const
    {
        for (size_t i = 0; i < header.size(); i++) {
            if (header[i] == key)
                return (int)i;
        }
        // Not an error: expectField takes -1 to mean that the field must hold its default.
        return -1;
    }
};

std::string
trim(const std::string &s)
{
    // Backticks go together with the blanks, so a header cell reads as the bare field name. The
    // quotes of a text stay, and they shield blanks at its ends. Example: " `name` " has its first
    // kept character at 2 and its last at 5, which gives substr(2, 4), "name".
    size_t b = s.find_first_not_of(" `");
    size_t e = s.find_last_not_of(" `");
    // A cell of nothing but blanks and backticks has no kept character; it becomes an empty text,
    // since substr with npos as its start would throw.
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Turns the text of a table into a TABLE: the first line that is not empty becomes the header, and
// the later ones become rows. Lengths are not checked here; expectRows does that. Because '|'
// always ends a cell, no text in a table may contain that character.
TABLE
parseTable(const char *text)
{
    TABLE table;
    std::istringstream is(text);
    std::string line;
    while (std::getline(is, line)) {
        // The raw strings begin with a line break, so their first line is empty. Skipping it also
        // keeps substr(1) below within the line.
        if (line.empty())
            continue;
        std::vector<std::string> cells;
        // Drops the leading '|', which would otherwise give an empty first cell and move the
        // columns by one. The closing '|' adds no cell, because getline finds nothing after it: "|
        // 0 | "body" | 50 |" gives exactly three.
        std::istringstream cs(line.substr(1));
        std::string cell;
        while (std::getline(cs, cell, '|'))
            cells.push_back(trim(cell));
        if (table.header.empty())
            table.header = cells;
        else
            table.rows.push_back(cells);
    }
    return table;
}

// The number of a cell: for a quoted character the code in brackets after it, else the
// leading number.
long
cellNumber(const std::string &cell)
{
    if (cell == "true")
        return 1;
    if (cell == "false")
        return 0;
    // The last bracket is searched for, because the quoted character may be a bracket too: in "'('
    // (40)" the brackets stand at 1 and 4, and the number starts at 5. A search from the front
    // would stop inside the quotes and find no digits.
    size_t open = cell.rfind('(');
    // The bracket position is used for quoted characters alone, so a plain number without brackets
    // does not depend on it. In "34 (double quote)" strtol reads 34 and stops at the blank.
    const char *digits = cell[0] == '\'' ? cell.c_str() + open + 1 : cell.c_str();
    char *end = nullptr;
    long n = strtol(digits, &end, 10);
    // strtol leaves end at the start when it reads no digits. The check marks the test as failed
    // but goes on, returning 0.
    EXPECT_NE(end, digits) << "not a number: " << cell;
    return n;
}

// A new record of the kind, with its defaults. Out of line, so that the compiler does not
// check member pointers of one kind of field against a record that has none.
template <typename T>
[[gnu::noinline]] const T &
defaultRecord()
{
    // Built once for each type, on first use, and never changed, so the reference stays valid for
    // all later comparisons.
    static const T record{};
    return record;
}

// Compares one field of a record with its cell. The search runs from field to column, so a field
// without a column is not passed over but held against the default record. Texts are compared by
// content; other types are converted to long on both sides.
template <typename T>
void
expectField(const T &actual, const DEFFIELD<T> &field, const TABLE &table,
            const std::vector<std::string> &row)
{
    const T &defaults = defaultRecord<T>();
    int col = table.column(field.key);
    SCOPED_TRACE(field.key);
    // The member pointer is a variant over the types a field may have. visit compiles the body
    // once for each of them, and if constexpr keeps the text branch from being compiled for
    // numbers and the reverse.
    std::visit(
        [&](auto member) {
            using V = defval_plain_t<decltype(actual.*member)>;
            if constexpr (std::is_same_v<V, const char *>) {
                const char *got = actual.*member;
                if (col < 0) {
                    // Compares the characters, not the addresses, and takes two null pointers as
                    // equal.
                    EXPECT_STREQ(got, defaults.*member);
                } else if (row[col] == "null") {
                    EXPECT_EQ(got, nullptr);
                } else {
                    // A text needs at least its two quotes. On a shorter cell the length size() -
                    // 2 would wrap round, and on an empty one substr(1) would throw.
                    ASSERT_GE(row[col].size(), 2u);
                    // Cuts off the quotes: "You" in quotes is five characters, and substr(1, 3)
                    // leaves three. Escapes are not interpreted.
                    std::string want = row[col].substr(1, row[col].size() - 2);
                    // Stops here on null, because a std::string may not be built from a null
                    // pointer. The ASSERT leaves just this lambda, so the remaining fields are
                    // still compared.
                    ASSERT_NE(got, nullptr);
                    EXPECT_EQ(std::string(got), want);
                }
            } else {
                // Characters, flags and numbers all meet as long: the symbol '!' is 33, written as
                // "'!' (33)", and true is 1.
                long want = col < 0 ? (long)(defaults.*member) : cellNumber(row[col]);
                EXPECT_EQ((long)(actual.*member), want);
            }
        },
        field.member);
}

// Compares a whole table with count records fetched through get, which hides whether they come
// from GAMEDEF or from a constant array. It checks the columns first, then the number of rows,
// then the shape of each row, and only then the fields, since each step relies on the ones before.
template <typename T>
void
expectRows(const char *kind, const char *text, std::span<const DEFFIELD<T>> fields, int count,
           const T &(*get)(int))
{
    SCOPED_TRACE(kind);
    TABLE table = parseTable(text);
    // Every column names a field of the kind.
    for (size_t c = 1; c < table.header.size(); c++) {
        // Without this check a misspelt column would go unnoticed: expectField would not find the
        // field's name and would compare the field with its default instead. The loop starts at 1
        // because column 0 is the index.
        bool known = false;
        for (const DEFFIELD<T> &field : fields)
            known |= table.header[c] == field.key;
        EXPECT_TRUE(known) << table.header[c];
    }
    // Must come before the loop: it keeps get from being called with an index past the last
    // record, and it also catches records that the table does not list. A mismatch ends this
    // table's comparison.
    ASSERT_EQ((int)table.rows.size(), count);
    for (size_t r = 0; r < table.rows.size(); r++) {
        const std::vector<std::string> &row = table.rows[r];
        SCOPED_TRACE("row " + std::to_string(r));
        // expectField indexes the row by header position without a bounds check, so a row with a
        // cell too few has to stop here.
        ASSERT_EQ(row.size(), table.header.size());
        // Ties the written index to the position, so a row left out or swapped is reported as such
        // and not as a series of wrong fields.
        ASSERT_EQ(cellNumber(row[0]), (long)r);
        for (const DEFFIELD<T> &field : fields)
            expectField(get((int)r), field, table, row);
    }
}

// Adapts a GAMEDEF accessor, which takes an index and returns a pointer, to the
// reference-returning function that expectRows calls. The accessor is a template argument, so the
// result is a plain function pointer with nothing captured. The pointer is dereferenced unchecked;
// expectRows stays within 0 to count - 1.
template <typename T, T *(*ACCESS)(int)>
const T &
record(int idx)
{
    return *ACCESS(idx);
}

// The rows of a kind of the definition database, against its field table.
template <typename T, T *(*ACCESS)(int)>
void
expectKind(const char *kind, const char *text, int count)
{
    expectRows(kind, text, def_fields<T>(), count, &record<T, ACCESS>);
}

// The counterpart of record for constant arrays: the array itself is a template argument, which
// gives each table its own function with the signature expectRows needs. The index is not checked.
template <typename T, const T *TABLEROWS>
const T &
vocabulary(int idx)
{
    return TABLEROWS[idx];
}

// Writes the key and the member pointer from one word, so the name looked up in the header cannot
// differ from the member that is read.
#define ORB_FIELD(T, key)                                                                          \
    DEFFIELD<T>                                                                                    \
    {                                                                                              \
#key, &T::key                                                                              \
    }

// These lists stand in for def_fields, which expectKind uses. Each must name every column of its
// table except index, or expectRows reports the column as unknown. A member left out of both list
// and table is not compared at all, so a new member needs an entry here to be covered.
const DEFFIELD<ROOMTYPE_DEF> roomtype_fields[] = {
    ORB_FIELD(ROOMTYPE_DEF, name),        ORB_FIELD(ROOMTYPE_DEF, randomorient),
    ORB_FIELD(ROOMTYPE_DEF, portalwalls), ORB_FIELD(ROOMTYPE_DEF, usebuilder),
    ORB_FIELD(ROOMTYPE_DEF, spareflag),   ORB_FIELD(ROOMTYPE_DEF, walltile),
    ORB_FIELD(ROOMTYPE_DEF, floortile),   ORB_FIELD(ROOMTYPE_DEF, pathtile),
    ORB_FIELD(ROOMTYPE_DEF, doortile),    ORB_FIELD(ROOMTYPE_DEF, rocktile),
};
const DEFFIELD<TRAP_DEF> trap_fields[] = {
    ORB_FIELD(TRAP_DEF, symbol),     ORB_FIELD(TRAP_DEF, attr), ORB_FIELD(TRAP_DEF, element),
    ORB_FIELD(TRAP_DEF, sparevalue), ORB_FIELD(TRAP_DEF, name), ORB_FIELD(TRAP_DEF, item),
};
const DEFFIELD<RING_DEF> ring_fields[] = {
    ORB_FIELD(RING_DEF, name),
    ORB_FIELD(RING_DEF, element),
    ORB_FIELD(RING_DEF, resist),
    ORB_FIELD(RING_DEF, deflection),
};

// The file name does not exist in the new tree, so load has to fall back on the built-in rows. It
// runs twice with an edit between, which shows both that the rows are right and that an edited
// record does not survive a new load.
TEST(BuiltinTablesTest, AStartWithoutAWorldFileHoldsExactlyTheBuiltInRows)
{
    TMPTREE tree;
    GAMEDEF::load(tree.path("no-such-world.def").c_str());
    // Changes a record in place through the accessor's pointer. If the second load kept it, the
    // mob comparison would find "edited" where the table has another name.
    GAMEDEF::mobdef(MOB_TWO)->name = "edited";

    // Only the copies change: a later start restores the rows.
    GAMEDEF::load(tree.path("no-such-world.def").c_str());
    // The count comes from GAMEDEF at run time, so a record too many or too few fails in
    // expectRows before any field is compared.
    expectKind<MOB_DEF, GAMEDEF::mobdef>("mob", mob_table, GAMEDEF::getNumMob());
    expectKind<ITEM_DEF, GAMEDEF::itemdef>("item", item_table, GAMEDEF::getNumItem());
    expectKind<TILE_DEF, GAMEDEF::tiledef>("tile", tile_table, GAMEDEF::getNumTile());
    expectKind<ATTR_DEF, GAMEDEF::attrdef>("attr", attr_table, GAMEDEF::getNumAttr());
    expectKind<ATTACK_DEF, GAMEDEF::attackdef>("attack", attack_table, GAMEDEF::getNumAttack());
    expectKind<SPELL_DEF, GAMEDEF::spelldef>("spell", spell_table, GAMEDEF::getNumSpell());
    expectKind<ITEMCLASS_DEF, GAMEDEF::itemclassdef>("itemclass", itemclass_table,
                                                     GAMEDEF::getNumItemclass());
    expectKind<EFFECT_DEF, GAMEDEF::effectdef>("effect", effect_table, GAMEDEF::getNumEffect());
    expectKind<ARMOURSLOT_DEF, GAMEDEF::armourslotdef>("armourslot", armourslot_table,
                                                       GAMEDEF::getNumArmourslot());
    expectKind<POTION_DEF, GAMEDEF::potiondef>("potion", potion_table, GAMEDEF::getNumPotion());
    expectKind<ELEMENT_DEF, GAMEDEF::elementdef>("element", element_table,
                                                 GAMEDEF::getNumElement());
    expectKind<LEVEL_DEF, GAMEDEF::leveldef>("level", level_table, GAMEDEF::getNumLevel());
    expectKind<GAMERULES_DEF, GAMEDEF::gamerulesdef>("gamerules", gamerules_table,
                                                     GAMEDEF::getNumGameRules());
}

// Covers the constant glb_ tables in two ways: arrays of records go through expectRows like the
// database kinds, and plain lists of names are compared text by text. Nothing is loaded first, as
// these comparisons do not go through GAMEDEF.
TEST(BuiltinTablesTest, TheVocabularyTablesHoldTheirRows)
{
    // The span is written out because T cannot be deduced by converting an array to a span.
    expectRows("roomtype", roomtype_table, std::span<const DEFFIELD<ROOMTYPE_DEF>>(roomtype_fields),
               NUM_ROOMTYPES, &vocabulary<ROOMTYPE_DEF, glb_roomtypedefs>);
    expectRows("trap", trap_table, std::span<const DEFFIELD<TRAP_DEF>>(trap_fields), NUM_TRAPS,
               &vocabulary<TRAP_DEF, glb_trapdefs>);
    expectRows("ring", ring_table, std::span<const DEFFIELD<RING_DEF>>(ring_fields), NUM_RINGS,
               &vocabulary<RING_DEF, glb_ringdefs>);

    // The pointer to an array of names carries no length, so the number of comparisons comes from
    // the expected rows.
    struct NAMES
    {
        const char *const *table;
        std::vector<const char *> rows;
    };
    const NAMES names[] = {
        {glb_distributiondefs,
         {"Always Same", "Usually Similar", "Widely Spread", "Either BIG or small"}},
        {glb_optiondefs,
         {"Instructions", "Play", "Toggle Animation", "Toggle Color Blind", "Toggle Full Screen",
          "Toggle Easy Mode", "Quit"}},
        {glb_aidefs,
         {"Do Nothing", "Stay at Home", "Hang around Home", "Charge on Sight",
          "Attack with Friends", "Move in Straight Lines", "Tracker", "Avoids Diagonals", "Flanks",
          "Attacks from Afar", "Runs Away", "Hugs Walls", "Peaceful", "Commits Genocide for Profit",
          "Peacefully Inhabits Dungeons"}},
        {glb_gossipdefs, {"intro", "meditate", "equip"}},
        {glb_potiondefs, {"water"}},
        {glb_elementdefs, {"none", "physical", "poison", "acid", "light"}},
    };
    for (const NAMES &n : names) {
        // Walks the expected names alone, so it cannot notice a surplus entry in the table, nor
        // see that it has run past the end. The static_asserts below pin the sizes for both cases.
        for (size_t i = 0; i < n.rows.size(); i++)
            EXPECT_STREQ(n.table[i], n.rows[i]);
    }
    // These counts must equal the lengths of the lists above, for example 15 names for glb_aidefs.
    // Adding an enumerator stops the build here until the list is extended too.
    static_assert(NUM_DISTRIBUTIONS == 4 && NUM_OPTIONS == 7 && NUM_AIS == 15);
    static_assert(NUM_GOSSIPS == 3 && NUM_BUILTIN_POTIONS == 1 && NUM_BUILTIN_ELEMENTS == 5);
}

} // namespace
