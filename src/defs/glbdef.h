#pragma once
// The enumerations of the game and the built-in tables. A definition kind's enumeration
// value is the index of its record in the definition database (defs/gamedef.h); the named
// values below are the fixed records that the rest of the program addresses by number. The
// built-in rows give the first values; the game appends more at run time.

#include "defs/defrecords.h"

enum MOB_NAMES : int
{
    MOB_NONE,   // "program error": no creature
    MOB_AVATAR, // "You"
    MOB_ONE,    // the monster kinds of cube faces 0 to 5 (depth 1 to 6)
    MOB_TWO,
    MOB_THREE,
    MOB_FOUR,
    MOB_FIVE,
    MOB_SIX,
    NUM_BUILTIN_MOBS
};

enum ITEM_NAMES : int
{
    ITEM_NONE,
    ITEM_MACGUFFIN,
    ITEM_CORPSE,
    ITEM_GOLD,
    // Status effects, carried as items.
    ITEM_RUNNING,
    ITEM_BLINDED,
    ITEM_ENRAGED,
    ITEM_POISONED,
    ITEM_RESIST,
    ITEM_VULNERABLE,
    ITEM_SICK,
    ITEM_SLOW,
    ITEM_INVULNERABLE,
    NUM_BUILTIN_ITEMS
};

enum TILE_NAMES : int
{
    TILE_OUTSIDE,         // "wall": every square outside a room
    TILE_NONE,            // "none"
    TILE_MONOLITH,        // "engraved monolith"
    TILE_KOBOLDSTATUE,    // "large kobold statue"
    TILE_ALTAR,           // "blood-stained stone altar"
    TILE_FLOOR,           // "floor", in the face's colour
    TILE_CAVEFLOOR,       // "cave floor"
    TILE_MAZEFLOOR,       // "floor"
    TILE_DARKCAVEFLOOR,   // "cave floor", seen only from next to it
    TILE_CHAIR,           // "wooden chair"
    TILE_TABLE,           // "wooden table"
    TILE_DOWNSTAIRS,      // "downstairs"
    TILE_UPSTAIRS,        // "upstairs"
    TILE_SNOW,            // "snow covered ground"
    TILE_PATH,            // "path"
    TILE_GRASS,           // "grass"
    TILE_SACREDISLE,      // "sacred isle"
    TILE_FIELD,           // "field"
    TILE_FROSTFIELD,      // "frost-killed field"
    TILE_FIRE,            // "cooking fire"
    TILE_TUNNELWALL,      // "tunnel wall": the rock around carved rooms
    TILE_WALL,            // "wall", in the face's colour
    TILE_MAZEWALL,        // "maze wall"
    TILE_CAVEWALL,        // "cave wall"
    TILE_SOLIDWALL,       // "wall", not diggable
    TILE_WOODENWALL,      // "wooden wall"
    TILE_PORTALWALL,      // "wall" beside a portal opening
    TILE_PORTAL,          // "portal"
    TILE_ORANGEPORTAL,    // "orange portal": user portal 1
    TILE_BLUEPORTAL,      // "blue portal": user portal 0
    TILE_MOUNTAIN,        // "mountain" on which a portal can open
    TILE_PROTOPORTAL,     // "wall" on which a portal can open
    TILE_VILLAGEMOUNTAIN, // "mountain" that takes user portals in villages
    TILE_BROKENWALL,      // "broken wall"
    TILE_DOOR,            // "door"
    TILE_MAZEDOOR,        // "door"
    TILE_SECRETDOOR,      // "wall": a hidden door until searched
    TILE_PLAINMOUNTAIN,   // "mountain"
    TILE_ICYMOUNTAIN,     // "icy mountain"
    TILE_SNOWYPASS,       // "snowy pass"
    TILE_BRIDGE,          // "bridge"
    TILE_WATER,           // "water"
    TILE_ICE,             // "ice"
    TILE_FOREST,          // "forest"
    TILE_DEADTREES,       // "leafless trees"
    NUM_BUILTIN_TILES
};

// Colours are named foreground-on-background; a name without "ON" is on black.
enum ATTR_NAMES : int
{
    ATTR_WHITE,
    ATTR_BLACK_ON_RED,
    ATTR_WHITE_ON_GREEN,
    ATTR_BLACK_ON_PEACH,
    ATTR_SILVER_ON_FOREST,
    ATTR_WHITE_ON_LILAC,
    ATTR_WHITE_ON_OLIVE,
    ATTR_WHITE_ON_CHARCOAL,
    ATTR_SILVER_ON_MAROON,
    ATTR_SILVER_ON_MAROON2,
    ATTR_BLACK_ON_LIGHTGREY,
    ATTR_BLACK_ON_WHITE,
    ATTR_BLACK_ON_GREY,
    ATTR_BLACK_ON_SKY,
    ATTR_AZURE_ON_NAVY,
    ATTR_STEELBLUE,
    ATTR_PULSE_BLUE,
    ATTR_PULSE_BROWN,
    ATTR_PULSE_GOLD,
    ATTR_BLACK_ON_MUSTARD,
    ATTR_YELLOW,
    ATTR_YELLOW2,
    ATTR_BLACK_ON_YELLOW,
    ATTR_LIGHTGREEN,
    ATTR_LIGHTORANGE,
    ATTR_SALMON,
    ATTR_ORCHID,
    ATTR_RUST,
    ATTR_VIOLET,
    ATTR_LAVENDER,
    ATTR_OCHRE,
    ATTR_SILVER,
    ATTR_DARKGREY,
    ATTR_DARKGREY2,
    ATTR_WHITE2,
    ATTR_BLACK_ON_WHITE2,
    ATTR_AMBER,
    ATTR_BLACK_ON_AMBER,
    ATTR_LIGHTORANGE2,
    ATTR_BROWN,
    ATTR_RED,
    ATTR_BLACK_ON_RED2,
    ATTR_DARKRED,
    ATTR_GREEN,
    ATTR_BLACK_ON_GREEN,
    ATTR_GREEN_ON_BLUE,
    ATTR_DARKGREEN,
    ATTR_BLUE,
    ATTR_BLACK_ON_BLUE,
    ATTR_LIGHTBLUE,
    ATTR_TEAL,
    ATTR_CYAN,
    ATTR_DARKCYAN,
    ATTR_LIGHTGREY,
    ATTR_BLACK_ON_LIGHTGREY2,
    ATTR_BLACK_ON_GREY2,
    ATTR_BLACK_ON_WHITE3,
    NUM_BUILTIN_ATTRS,

    // Roles.
    ATTR_NORMAL = ATTR_SILVER,         // ordinary text
    ATTR_HILITE = ATTR_BLACK_ON_WHITE, // selection in panels and menus
    // The six cube faces: the face colour on black and black on the face colour.
    ATTR_FACE0 = ATTR_WHITE2,
    ATTR_FACE0_INVERSE = ATTR_BLACK_ON_WHITE2,
    ATTR_FACE1 = ATTR_YELLOW2,
    ATTR_FACE1_INVERSE = ATTR_BLACK_ON_YELLOW,
    ATTR_FACE2 = ATTR_BLUE,
    ATTR_FACE2_INVERSE = ATTR_BLACK_ON_BLUE,
    ATTR_FACE3 = ATTR_GREEN,
    ATTR_FACE3_INVERSE = ATTR_BLACK_ON_GREEN,
    ATTR_FACE4 = ATTR_RED,
    ATTR_FACE4_INVERSE = ATTR_BLACK_ON_RED2,
    ATTR_FACE5 = ATTR_AMBER,
    ATTR_FACE5_INVERSE = ATTR_BLACK_ON_AMBER,
};

enum ATTACK_NAMES : int
{
    ATTACK_NONE,  // 0 in a field: not yet defined
    ATTACK_FISTS, // the avatar's melee attack
    ATTACK_ZAP1,  // the melee attacks of MOB_ONE to MOB_SIX
    ATTACK_ZAP2,
    ATTACK_ZAP3,
    ATTACK_ZAP4,
    ATTACK_ZAP5,
    ATTACK_ZAP6,
    NUM_BUILTIN_ATTACKS
};

enum SPELL_NAMES : int
{
    SPELL_NONE,        // "unnamed"
    SPELL_DISARMLEVEL, // "Disarm Level"
    NUM_BUILTIN_SPELLS
};

enum EFFECT_NAMES : int
{
    EFFECT_NONE,        // 0 in a field: none or not yet defined
    EFFECT_DISARMLEVEL, // the effect of SPELL_DISARMLEVEL
    NUM_BUILTIN_EFFECTS
};

enum ELEMENT_NAMES : int
{
    ELEMENT_NONE,
    ELEMENT_PHYSICAL,
    ELEMENT_POISON,
    ELEMENT_ACID,
    ELEMENT_LIGHT,
    NUM_BUILTIN_ELEMENTS
};

enum ITEMCLASS_NAMES : int
{
    ITEMCLASS_MISC,
    ITEMCLASS_WEAPON,
    ITEMCLASS_RANGEWEAPON,
    ITEMCLASS_ARMOUR,
    ITEMCLASS_POTION,
    ITEMCLASS_SPELLBOOK,
    ITEMCLASS_RING,
    ITEMCLASS_FOOD,
    NUM_BUILTIN_ITEMCLASSES
};

constexpr int NUM_BUILTIN_ARMOURSLOTS = 1;
constexpr int NUM_BUILTIN_POTIONS = 1;
constexpr int NUM_BUILTIN_GAMERULES = 1;
constexpr int NUM_BUILTIN_LEVELS = 2;

enum ROOMTYPE_NAMES : int
{
    ROOMTYPE_X,        // "x": flipped at random, walls take user portals
    ROOMTYPE_VILLAGE,  // "village"
    ROOMTYPE_CUBE,     // "y": the rooms of the level builder
    ROOMTYPE_DUNGEON,  // "y": the default of the level question
    ROOMTYPE_CAVE,     // "y"
    ROOMTYPE_DARKCAVE, // "y"
    ROOMTYPE_MAZE,     // "y"
    ROOMTYPE_DUNGEON2, // "y"
    NUM_ROOMTYPES
};

enum DISTRIBUTION_NAMES : int
{
    DISTRIBUTION_CONSTANT, // "Always Same"
    DISTRIBUTION_NORMAL,   // "Usually Similar"
    DISTRIBUTION_UNIFORM,  // "Widely Spread"
    DISTRIBUTION_BIMODAL,  // "Either BIG or small"
    NUM_DISTRIBUTIONS
};

enum AI_NAMES : int
{
    AI_NONE,         // "Do Nothing"
    AI_STAYHOME,     // "Stay at Home"
    AI_HOMEBODY,     // "Hang around Home"
    AI_CHARGE,       // "Charge on Sight"
    AI_RAT,          // "Attack with Friends"
    AI_STRAIGHTLINE, // "Move in Straight Lines"
    AI_TRACKER,      // "Tracker"
    AI_ORTHOGONAL,   // "Avoids Diagonals"
    AI_FLANK,        // "Flanks"
    AI_RANGED,       // "Attacks from Afar"
    AI_COWARD,       // "Runs Away"
    AI_MOUSE,        // "Hugs Walls"
    AI_PEACEFUL,     // "Peaceful"
    AI_GENOCIDE,     // "Commits Genocide for Profit"
    AI_ORC,          // "Peacefully Inhabits Dungeons"
    NUM_AIS
};

enum OPTION_NAMES : int
{
    OPTION_INSTRUCTIONS,
    OPTION_PLAY,
    OPTION_ANIMATION,
    OPTION_COLORBLIND,
    OPTION_FULLSCREEN,
    OPTION_EASYMODE,
    OPTION_QUIT,
    NUM_OPTIONS
};

// What an effect does (the "type" of an EFFECT_DEF).
enum EFFECTCLASS_NAMES : int
{
    EFFECTCLASS_NONE,
    EFFECTCLASS_HEAL,
    EFFECTCLASS_GAINMANA,
    EFFECTCLASS_LOSEMANA,
    EFFECTCLASS_GAINFOOD,
    EFFECTCLASS_LOSEFOOD,
    EFFECTCLASS_POISON,
    EFFECTCLASS_CUREPOISON,
    EFFECTCLASS_DAMAGE,
    EFFECTCLASS_RESIST,
    EFFECTCLASS_VULNERABLE,
    EFFECTCLASS_DISARMLEVEL,
    NUM_EFFECTCLASSES
};

enum ATTACKSTYLE_NAMES : int
{
    ATTACKSTYLE_MELEE,
    ATTACKSTYLE_RANGED, // bolts, spells, thrown potions
    ATTACKSTYLE_SELF,   // eating, drinking, casting, the time drain: no armour
    NUM_ATTACKSTYLES
};

enum YELL_NAMES : int
{
    YELL_KEEPOUT,
    YELL_MURDERER,
    YELL_INVADER,
    YELL_KILL,
    YELL_HUNT,
    YELL_LOCATED,
    YELL_LOCATEDFAR,
    YELL_TAUNT,
    YELL_VICTORY,
    YELL_RANGED,
    NUM_YELLS
};

// Engine command codes; 8 has no name and does nothing.
enum ACTION_NAMES : int
{
    ACTION_NONE,
    ACTION_RESTART,
    ACTION_BUMP,
    ACTION_FIRE,
    ACTION_ROTATE,
    ACTION_HEAL,
    ACTION_DROP,
    ACTION_BREAK,
    ACTION_QUAFF = 9,
    ACTION_EAT,
    ACTION_TIMEOUT,
    ACTION_MEDITATE,
    ACTION_SEARCH,
    ACTION_PASSTIME,
    ACTION_REST,
    ACTION_STOPREST,
    ACTION_EXAMINE,
    ACTION_SAVE,
    ACTION_CREATEITEM,
    ACTION_CAST,
    ACTION_THROW,
    ACTION_WEAR,
    ACTION_CLIMB,
    NUM_ACTIONS
};

// Phases of a clock tick: who acts in it.
enum PHASE_NAMES : int
{
    PHASE_NORMAL,  // everyone; upkeep runs
    PHASE_FAST,    // only fast kinds
    PHASE_NOTSLOW, // everyone but the slow; upkeep runs
    PHASE_RUNNING, // only runners
    NUM_PHASES
};

enum MAPFLAG_NAMES : int
{
    MAPFLAG_NONE = 0,
    MAPFLAG_FOV = 1,
    MAPFLAG_ONSCREEN = 2,
    MAPFLAG_PORTAL = 4,
    MAPFLAG_TRAP = 8,
    MAPFLAG_LETTERREAD = 16,
    NUM_MAPFLAGS = 17
};

enum EVENTTYPE_NAMES : int
{
    EVENTTYPE_NONE = 0,
    EVENTTYPE_FORE = 1,
    EVENTTYPE_BACK = 2,
    EVENTTYPE_SYMBOL = 4,
    EVENTTYPE_SHOUT = 8,
    EVENTTYPE_LONG = 0x80,
    NUM_EVENTTYPES = 129
};

// Row types of the vocabulary tables (read directly, never copied or saved).
struct ROOMTYPE_DEF
{
    const char *name; // templates whose file name begins with it belong to the type
    u8 randomorient;
    u8 portalwalls;
    u8 usebuilder;
    u8 spareflag;
    int walltile;  // template glyph '#'
    int floortile; // '.', and the floor under items and monsters
    int pathtile;  // ','
    int doortile;  // 'x'
    int rocktile;  // ' '
};

struct TRAP_DEF
{
    u8 symbol;
    int attr;
    int element;
    int sparevalue;
    const char *name;
    int item; // status item given to the victim; 0 none
};

struct RING_DEF
{
    const char *name;
    int element; // 0: no element line
    int resist;  // negative: vulnerability
    int deflection;
};

constexpr int NUM_TRAPS = 1;
constexpr int NUM_RINGS = 1;
constexpr int NUM_GOSSIPS = 3;

// The kind tables, copied into the database by GAMEDEF::reset(true).
extern const MOB_DEF glb_mobdefs[NUM_BUILTIN_MOBS];
extern const ATTR_DEF glb_attrdefs[NUM_BUILTIN_ATTRS];
extern const TILE_DEF glb_tiledefs[NUM_BUILTIN_TILES];
extern const ITEM_DEF glb_itemdefs[NUM_BUILTIN_ITEMS];
extern const ITEMCLASS_DEF glb_itemclassdefs[NUM_BUILTIN_ITEMCLASSES];
extern const ARMOURSLOT_DEF glb_armourslotdefs[NUM_BUILTIN_ARMOURSLOTS];
extern const ATTACK_DEF glb_attackdefs[NUM_BUILTIN_ATTACKS];
extern const char *const glb_potiondefs[NUM_BUILTIN_POTIONS];
extern const char *const glb_elementdefs[NUM_BUILTIN_ELEMENTS];
extern const GAMERULES_DEF glb_gamerulesdefs[NUM_BUILTIN_GAMERULES];
extern const LEVEL_DEF glb_leveldefs[NUM_BUILTIN_LEVELS];
extern const EFFECT_DEF glb_effectdefs[NUM_BUILTIN_EFFECTS];
extern const SPELL_DEF glb_spelldefs[NUM_BUILTIN_SPELLS];

// The vocabulary tables.
extern const ROOMTYPE_DEF glb_roomtypedefs[NUM_ROOMTYPES];
extern const TRAP_DEF glb_trapdefs[NUM_TRAPS];
extern const RING_DEF glb_ringdefs[NUM_RINGS];
extern const char *const glb_distributiondefs[NUM_DISTRIBUTIONS];
extern const char *const glb_optiondefs[NUM_OPTIONS];
extern const char *const glb_aidefs[NUM_AIS];
extern const char *const glb_gossipdefs[NUM_GOSSIPS];

// Tables of one empty row per enumeration value; nothing reads them.
extern const u8 glb_phasedefs[NUM_PHASES];
extern const u8 glb_effectclassdefs[NUM_EFFECTCLASSES];
extern const u8 glb_attackstyledefs[NUM_ATTACKSTYLES];
extern const u8 glb_yelldefs[NUM_YELLS];
extern const u8 glb_actiondefs[NUM_ACTIONS];
extern const u8 glb_mapflagdefs[NUM_MAPFLAGS];
extern const u8 glb_eventtypedefs[NUM_EVENTTYPES];
