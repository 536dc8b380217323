// The built-in tables. Every field that a row does not name holds the kind's default.

#include "defs/glbdef.h"

// The kind tables keep one record to a row (wrapped), in the order of their indices.
// clang-format off

// Row 0 is the kind of no creature, row 1 the avatar, rows 2-7 the kinds of the cube faces.
const MOB_DEF glb_mobdefs[NUM_BUILTIN_MOBS] = {
    {.symbol = '!', .attr = 34, .name = "program error", .isfriendly = false, .melee_attack = 0,
     .set_range = false, .set_hp = false, .max_hp = 1, .max_mp = 0, .set_damagereduction = false,
     .depth = 0, .set_rarity = true, .rarity = 0, .set_ai = false, .ai = 3,
     .set_corpsechance = false, .corpsechance = 100, .loot = -1, .set_special = false},
    {.symbol = '@', .attr = 31, .name = "You", .isfriendly = true, .melee_attack = 1,
     .set_range = true, .set_hp = true, .max_hp = 1000, .max_mp = 1000, .set_damagereduction = true,
     .depth = 0, .set_rarity = true, .rarity = 100, .set_ai = true, .ai = 0,
     .set_corpsechance = false, .corpsechance = 100, .loot = -1, .set_special = true},
    {.symbol = '1', .attr = 34, .name = "one", .isfriendly = false, .melee_attack = 2,
     .set_range = true, .set_hp = true, .max_hp = 1, .max_mp = 0, .set_damagereduction = true,
     .depth = 1, .set_rarity = true, .rarity = 100, .set_ai = true, .ai = 3,
     .set_corpsechance = true, .corpsechance = 0, .loot = 0, .set_special = true},
    {.symbol = '2', .attr = 21, .name = "two", .isfriendly = false, .melee_attack = 3,
     .set_range = true, .set_hp = true, .max_hp = 2, .max_mp = 0, .set_damagereduction = true,
     .depth = 2, .set_rarity = true, .rarity = 100, .set_ai = true, .ai = 3,
     .set_corpsechance = true, .corpsechance = 0, .loot = 0, .set_special = true},
    {.symbol = '3', .attr = 47, .name = "three", .isfriendly = false, .melee_attack = 4,
     .set_range = true, .set_hp = true, .max_hp = 3, .max_mp = 0, .set_damagereduction = true,
     .depth = 3, .set_rarity = true, .rarity = 100, .set_ai = true, .ai = 3,
     .set_corpsechance = true, .corpsechance = 0, .loot = 0, .set_special = true},
    {.symbol = '4', .attr = 43, .name = "four", .isfriendly = false, .melee_attack = 5,
     .set_range = true, .set_hp = true, .max_hp = 4, .max_mp = 0, .set_damagereduction = true,
     .depth = 4, .set_rarity = true, .rarity = 100, .set_ai = true, .ai = 3,
     .set_corpsechance = true, .corpsechance = 0, .loot = 0, .set_special = true},
    {.symbol = '5', .attr = 40, .name = "five", .isfriendly = false, .melee_attack = 6,
     .set_range = true, .set_hp = true, .max_hp = 5, .max_mp = 0, .set_damagereduction = true,
     .depth = 5, .set_rarity = true, .rarity = 100, .set_ai = true, .ai = 3,
     .set_corpsechance = true, .corpsechance = 0, .loot = 0, .set_special = true},
    {.symbol = '6', .attr = 36, .name = "six", .isfriendly = false, .melee_attack = 7,
     .set_range = true, .set_hp = true, .max_hp = 6, .max_mp = 0, .set_damagereduction = true,
     .depth = 6, .set_rarity = true, .rarity = 100, .set_ai = true, .ai = 3,
     .set_corpsechance = true, .corpsechance = 0, .loot = 0, .set_special = true},
};

// Every row has rarity 0, where a new record has 100.
const ITEM_DEF glb_itemdefs[NUM_BUILTIN_ITEMS] = {
    {.name = "Programming Error", .timer = -1, .rarity = 0, .isflag = false, .symbol = '!',
     .attr = 34, .exclusive = false, .itemclass = 0, .gaintxt = nullptr, .losetxt = nullptr},
    {.name = "MacGuffin", .timer = -1, .rarity = 0, .isflag = false, .symbol = '$', .attr = 18,
     .exclusive = false, .itemclass = 0, .gaintxt = nullptr, .losetxt = nullptr},
    {.name = "corpse", .timer = -1, .rarity = 0, .isflag = false, .symbol = '%', .attr = 42,
     .exclusive = false, .itemclass = 7, .gaintxt = nullptr, .losetxt = nullptr},
    {.name = "gold coin", .timer = -1, .rarity = 0, .isflag = false, .symbol = '$', .attr = 20,
     .exclusive = false, .itemclass = 0, .gaintxt = nullptr, .losetxt = nullptr},
    {.name = "Running", .timer = -1, .rarity = 0, .isflag = true, .symbol = '!', .attr = 43,
     .exclusive = false, .itemclass = 0, .gaintxt = "%S <speed> up!", .losetxt = "%S <slow> down."},
    {.name = "Blinded", .timer = 10, .rarity = 0, .isflag = true, .symbol = '&', .attr = 51,
     .exclusive = true, .itemclass = 0, .gaintxt = "%S <be> blinded!", .losetxt = "%S can see!"},
    {.name = "Enraged", .timer = -1, .rarity = 0, .isflag = true, .symbol = '&', .attr = 51,
     .exclusive = true, .itemclass = 0, .gaintxt = "%S <be> enraged!",
     .losetxt = "%S <calm> down."},
    {.name = "Poisoned", .timer = 10, .rarity = 0, .isflag = true, .symbol = '&', .attr = 51,
     .exclusive = false, .itemclass = 0, .gaintxt = "%S <be> poisoned!",
     .losetxt = "%S <be> cured."},
    {.name = "Resist", .timer = 10, .rarity = 0, .isflag = true, .symbol = '&', .attr = 51,
     .exclusive = false, .itemclass = 0, .gaintxt = "%S <resist> %E!",
     .losetxt = "%S no longer <resist> %E."},
    {.name = "Vulnerable", .timer = 10, .rarity = 0, .isflag = true, .symbol = '&', .attr = 51,
     .exclusive = false, .itemclass = 0, .gaintxt = "%S <be> vulnerable to %E!",
     .losetxt = "%S <be> no longer vulnerable to %E."},
    {.name = "Sick", .timer = -1, .rarity = 0, .isflag = true, .symbol = '&', .attr = 51,
     .exclusive = true, .itemclass = 0, .gaintxt = "%S <fall> sick.", .losetxt = "%S <get> well."},
    {.name = "Slow", .timer = 4, .rarity = 0, .isflag = true, .symbol = '&', .attr = 51,
     .exclusive = true, .itemclass = 0, .gaintxt = "%r muscles slow.",
     .losetxt = "%S <regain> normal movement."},
    {.name = "Invulnerability", .timer = 50, .rarity = 0, .isflag = true, .symbol = '&', .attr = 51,
     .exclusive = false, .itemclass = 0, .gaintxt = "%S <become> invulnerable.",
     .losetxt = "%S <feel> vulnerable."},
};

// A row's position is the tile's index, as the trailing numbers show, so a new row belongs at the
// end, with NUM_BUILTIN_TILES raised to match. Rows with equal values stay separate, such as the
// mountains 30, 32 and 37 and the doors 34 and 35. Passable and transparent are independent: the
// wooden table (10) is only transparent, a door only passable. semitransparent is set just in 8,
// 14 and 43, where istransparent is false; isdiggable just in 20 to 23, 25 and 33, which are
// neither passable nor transparent. Row 0 alone is not phaseable.
const TILE_DEF glb_tiledefs[NUM_BUILTIN_TILES] = {
    {.symbol = '#', .attr = 39, .legend = "wall", .ispassable = false, .istransparent = false,
     .isphaseable = false, .isdiggable = false, .describe = false, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 0
    {.symbol = '&', .attr = 31, .legend = "none", .ispassable = true, .istransparent = true,
     .isphaseable = true, .isdiggable = false, .describe = false, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 1
    {.symbol = 'X', .attr = 41, .legend = "engraved monolith", .ispassable = false,
     .istransparent = true, .isphaseable = true, .isdiggable = false, .describe = true,
     .semitransparent = false, .forbidrandomwander = false, .roomcolor = true, .roomsymbol = true}, // 2
    {.symbol = 'K', .attr = 40, .legend = "large kobold statue", .ispassable = true,
     .istransparent = true, .isphaseable = true, .isdiggable = false, .describe = true,
     .semitransparent = false, .forbidrandomwander = false, .roomcolor = false,
     .roomsymbol = false}, // 3
    {.symbol = '_', .attr = 40, .legend = "blood-stained stone altar", .ispassable = true,
     .istransparent = true, .isphaseable = true, .isdiggable = false, .describe = true,
     .semitransparent = false, .forbidrandomwander = false, .roomcolor = false,
     .roomsymbol = false}, // 4
    {.symbol = '.', .attr = 31, .legend = "floor", .ispassable = true, .istransparent = true,
     .isphaseable = true, .isdiggable = false, .describe = false, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = true, .roomsymbol = false}, // 5
    {.symbol = '.', .attr = 31, .legend = "cave floor", .ispassable = true, .istransparent = true,
     .isphaseable = true, .isdiggable = false, .describe = false, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 6
    {.symbol = '.', .attr = 31, .legend = "floor", .ispassable = true, .istransparent = true,
     .isphaseable = true, .isdiggable = false, .describe = false, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 7
    {.symbol = '.', .attr = 31, .legend = "cave floor", .ispassable = true, .istransparent = false,
     .isphaseable = true, .isdiggable = false, .describe = false, .semitransparent = true,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 8
    {.symbol = 'h', .attr = 39, .legend = "wooden chair", .ispassable = true, .istransparent = true,
     .isphaseable = true, .isdiggable = false, .describe = true, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 9
    {.symbol = 'O', .attr = 38, .legend = "wooden table", .ispassable = false,
     .istransparent = true, .isphaseable = true, .isdiggable = false, .describe = true,
     .semitransparent = false, .forbidrandomwander = false, .roomcolor = false,
     .roomsymbol = false}, // 10
    {.symbol = '>', .attr = 34, .legend = "downstairs", .ispassable = true, .istransparent = true,
     .isphaseable = true, .isdiggable = false, .describe = true, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 11
    {.symbol = '<', .attr = 34, .legend = "upstairs", .ispassable = true, .istransparent = true,
     .isphaseable = true, .isdiggable = false, .describe = true, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 12
    {.symbol = '.', .attr = 34, .legend = "snow covered ground", .ispassable = true,
     .istransparent = true, .isphaseable = true, .isdiggable = false, .describe = false,
     .semitransparent = false, .forbidrandomwander = false, .roomcolor = false,
     .roomsymbol = false}, // 13
    {.symbol = '.', .attr = 39, .legend = "path", .ispassable = true, .istransparent = false,
     .isphaseable = true, .isdiggable = false, .describe = false, .semitransparent = true,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 14
    {.symbol = '.', .attr = 43, .legend = "grass", .ispassable = true, .istransparent = true,
     .isphaseable = true, .isdiggable = false, .describe = false, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 15
    {.symbol = '^', .attr = 45, .legend = "sacred isle", .ispassable = true, .istransparent = true,
     .isphaseable = true, .isdiggable = false, .describe = false, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 16
    {.symbol = '"', .attr = 39, .legend = "field", .ispassable = true, .istransparent = true,
     .isphaseable = true, .isdiggable = false, .describe = false, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 17
    {.symbol = '"', .attr = 32, .legend = "frost-killed field", .ispassable = true,
     .istransparent = true, .isphaseable = true, .isdiggable = false, .describe = false,
     .semitransparent = false, .forbidrandomwander = false, .roomcolor = false,
     .roomsymbol = false}, // 18
    {.symbol = '&', .attr = 18, .legend = "cooking fire", .ispassable = false,
     .istransparent = true, .isphaseable = true, .isdiggable = false, .describe = true,
     .semitransparent = false, .forbidrandomwander = false, .roomcolor = false,
     .roomsymbol = false}, // 19
    {.symbol = ' ', .attr = 31, .legend = "tunnel wall", .ispassable = false,
     .istransparent = false, .isphaseable = true, .isdiggable = true, .describe = false,
     .semitransparent = false, .forbidrandomwander = false, .roomcolor = false,
     .roomsymbol = false}, // 20
    {.symbol = '#', .attr = 31, .legend = "wall", .ispassable = false, .istransparent = false,
     .isphaseable = true, .isdiggable = true, .describe = false, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = true, .roomsymbol = false}, // 21
    {.symbol = '#', .attr = 31, .legend = "maze wall", .ispassable = false, .istransparent = false,
     .isphaseable = true, .isdiggable = true, .describe = false, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 22
    {.symbol = '#', .attr = 31, .legend = "cave wall", .ispassable = false, .istransparent = false,
     .isphaseable = true, .isdiggable = true, .describe = false, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 23
    {.symbol = '#', .attr = 31, .legend = "wall", .ispassable = false, .istransparent = false,
     .isphaseable = true, .isdiggable = false, .describe = false, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 24
    {.symbol = '#', .attr = 39, .legend = "wooden wall", .ispassable = false,
     .istransparent = false, .isphaseable = true, .isdiggable = true, .describe = false,
     .semitransparent = false, .forbidrandomwander = false, .roomcolor = false,
     .roomsymbol = false}, // 25
    {.symbol = '#', .attr = 39, .legend = "wall", .ispassable = false, .istransparent = false,
     .isphaseable = true, .isdiggable = false, .describe = false, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 26
    {.symbol = '*', .attr = 26, .legend = "portal", .ispassable = true, .istransparent = true,
     .isphaseable = true, .isdiggable = false, .describe = false, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 27
    {.symbol = '*', .attr = 17, .legend = "orange portal", .ispassable = true,
     .istransparent = true, .isphaseable = true, .isdiggable = false, .describe = false,
     .semitransparent = false, .forbidrandomwander = false, .roomcolor = false,
     .roomsymbol = false}, // 28
    {.symbol = '*', .attr = 16, .legend = "blue portal", .ispassable = true, .istransparent = true,
     .isphaseable = true, .isdiggable = false, .describe = false, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 29
    {.symbol = '^', .attr = 31, .legend = "mountain", .ispassable = false, .istransparent = false,
     .isphaseable = true, .isdiggable = false, .describe = false, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 30
    {.symbol = '#', .attr = 31, .legend = "wall", .ispassable = false, .istransparent = false,
     .isphaseable = true, .isdiggable = false, .describe = false, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = true, .roomsymbol = false}, // 31
    {.symbol = '^', .attr = 31, .legend = "mountain", .ispassable = false, .istransparent = false,
     .isphaseable = true, .isdiggable = false, .describe = false, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 32
    {.symbol = '%', .attr = 31, .legend = "broken wall", .ispassable = false,
     .istransparent = false, .isphaseable = true, .isdiggable = true, .describe = false,
     .semitransparent = false, .forbidrandomwander = false, .roomcolor = false,
     .roomsymbol = false}, // 33
    {.symbol = '+', .attr = 39, .legend = "door", .ispassable = true, .istransparent = false,
     .isphaseable = true, .isdiggable = false, .describe = true, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 34
    {.symbol = '+', .attr = 39, .legend = "door", .ispassable = true, .istransparent = false,
     .isphaseable = true, .isdiggable = false, .describe = true, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 35
    {.symbol = '#', .attr = 34, .legend = "wall", .ispassable = false, .istransparent = false,
     .isphaseable = true, .isdiggable = false, .describe = false, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 36
    {.symbol = '^', .attr = 31, .legend = "mountain", .ispassable = false, .istransparent = false,
     .isphaseable = true, .isdiggable = false, .describe = false, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 37
    {.symbol = '^', .attr = 34, .legend = "icy mountain", .ispassable = false,
     .istransparent = false, .isphaseable = true, .isdiggable = false, .describe = false,
     .semitransparent = false, .forbidrandomwander = false, .roomcolor = false,
     .roomsymbol = false}, // 38
    {.symbol = 'W', .attr = 34, .legend = "snowy pass", .ispassable = true, .istransparent = true,
     .isphaseable = true, .isdiggable = false, .describe = false, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 39
    {.symbol = '=', .attr = 39, .legend = "bridge", .ispassable = true, .istransparent = true,
     .isphaseable = true, .isdiggable = false, .describe = true, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 40
    {.symbol = '~', .attr = 47, .legend = "water", .ispassable = false, .istransparent = true,
     .isphaseable = true, .isdiggable = false, .describe = false, .semitransparent = false,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 41
    {.symbol = '~', .attr = 51, .legend = "ice", .ispassable = true, .istransparent = true,
     .isphaseable = true, .isdiggable = false, .describe = false, .semitransparent = false,
     .forbidrandomwander = true, .roomcolor = false, .roomsymbol = false}, // 42
    {.symbol = '&', .attr = 46, .legend = "forest", .ispassable = true, .istransparent = false,
     .isphaseable = true, .isdiggable = false, .describe = false, .semitransparent = true,
     .forbidrandomwander = false, .roomcolor = false, .roomsymbol = false}, // 43
    {.symbol = '&', .attr = 32, .legend = "leafless trees", .ispassable = true,
     .istransparent = true, .isphaseable = true, .isdiggable = false, .describe = false,
     .semitransparent = false, .forbidrandomwander = false, .roomcolor = false,
     .roomsymbol = false}, // 44
};

// Other tables pick a colour pair by its position here: the grass tile has attr 43, which is pure
// green on black, and the avatar has 31, light grey on black. Rows that look redundant must
// therefore stay, such as 8 and 9, 20 and 21, or 11, 35 and 56, since removing one would recolour
// everything that uses a higher number. Several rows are followed by their inverse, black on the
// same colour, as 36 by 37 and 43 by 44. Channels run from 0 to 255, and pulse is set only in rows
// 16 to 18.
const ATTR_DEF glb_attrdefs[NUM_BUILTIN_ATTRS] = {
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 255, .fg_g = 255, .fg_b = 255, .pulse = false}, // 0
    {.bg_r = 255, .bg_g = 0, .bg_b = 0, .fg_r = 0, .fg_g = 0, .fg_b = 0, .pulse = false}, // 1
    {.bg_r = 0, .bg_g = 128, .bg_b = 0, .fg_r = 255, .fg_g = 255, .fg_b = 255, .pulse = false}, // 2
    {.bg_r = 255, .bg_g = 192, .bg_b = 128, .fg_r = 0, .fg_g = 0, .fg_b = 0, .pulse = false}, // 3
    {.bg_r = 16, .bg_g = 96, .bg_b = 16, .fg_r = 192, .fg_g = 192, .fg_b = 192, .pulse = false}, // 4
    {.bg_r = 128, .bg_g = 128, .bg_b = 255, .fg_r = 255, .fg_g = 255, .fg_b = 255, .pulse = false}, // 5
    {.bg_r = 128, .bg_g = 128, .bg_b = 0, .fg_r = 255, .fg_g = 255, .fg_b = 255, .pulse = false}, // 6
    {.bg_r = 64, .bg_g = 64, .bg_b = 64, .fg_r = 255, .fg_g = 255, .fg_b = 255, .pulse = false}, // 7
    {.bg_r = 96, .bg_g = 32, .bg_b = 32, .fg_r = 192, .fg_g = 192, .fg_b = 192, .pulse = false}, // 8
    {.bg_r = 96, .bg_g = 32, .bg_b = 32, .fg_r = 192, .fg_g = 192, .fg_b = 192, .pulse = false}, // 9
    {.bg_r = 196, .bg_g = 196, .bg_b = 196, .fg_r = 0, .fg_g = 0, .fg_b = 0, .pulse = false}, // 10
    {.bg_r = 255, .bg_g = 255, .bg_b = 255, .fg_r = 0, .fg_g = 0, .fg_b = 0, .pulse = false}, // 11
    {.bg_r = 128, .bg_g = 128, .bg_b = 128, .fg_r = 0, .fg_g = 0, .fg_b = 0, .pulse = false}, // 12
    {.bg_r = 64, .bg_g = 196, .bg_b = 255, .fg_r = 0, .fg_g = 0, .fg_b = 0, .pulse = false}, // 13
    {.bg_r = 0, .bg_g = 16, .bg_b = 32, .fg_r = 32, .fg_g = 128, .fg_b = 255, .pulse = false}, // 14
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 32, .fg_g = 128, .fg_b = 196, .pulse = false}, // 15
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 20, .fg_g = 30, .fg_b = 128, .pulse = true}, // 16
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 128, .fg_g = 96, .fg_b = 32, .pulse = true}, // 17
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 192, .fg_g = 128, .fg_b = 64, .pulse = true}, // 18
    {.bg_r = 196, .bg_g = 196, .bg_b = 0, .fg_r = 0, .fg_g = 0, .fg_b = 0, .pulse = false}, // 19
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 255, .fg_g = 255, .fg_b = 0, .pulse = false}, // 20
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 255, .fg_g = 255, .fg_b = 0, .pulse = false}, // 21
    {.bg_r = 255, .bg_g = 255, .bg_b = 0, .fg_r = 0, .fg_g = 0, .fg_b = 0, .pulse = false}, // 22
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 128, .fg_g = 255, .fg_b = 128, .pulse = false}, // 23
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 255, .fg_g = 196, .fg_b = 128, .pulse = false}, // 24
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 255, .fg_g = 128, .fg_b = 128, .pulse = false}, // 25
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 255, .fg_g = 128, .fg_b = 255, .pulse = false}, // 26
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 153, .fg_g = 51, .fg_b = 0, .pulse = false}, // 27
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 102, .fg_g = 0, .fg_b = 255, .pulse = false}, // 28
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 220, .fg_g = 196, .fg_b = 255, .pulse = false}, // 29
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 204, .fg_g = 153, .fg_b = 0, .pulse = false}, // 30
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 192, .fg_g = 192, .fg_b = 192, .pulse = false}, // 31
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 96, .fg_g = 96, .fg_b = 96, .pulse = false}, // 32
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 96, .fg_g = 96, .fg_b = 96, .pulse = false}, // 33
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 255, .fg_g = 255, .fg_b = 255, .pulse = false}, // 34
    {.bg_r = 255, .bg_g = 255, .bg_b = 255, .fg_r = 0, .fg_g = 0, .fg_b = 0, .pulse = false}, // 35
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 255, .fg_g = 192, .fg_b = 64, .pulse = false}, // 36
    {.bg_r = 255, .bg_g = 192, .bg_b = 64, .fg_r = 0, .fg_g = 0, .fg_b = 0, .pulse = false}, // 37
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 255, .fg_g = 192, .fg_b = 128, .pulse = false}, // 38
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 192, .fg_g = 128, .fg_b = 64, .pulse = false}, // 39
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 255, .fg_g = 32, .fg_b = 32, .pulse = false}, // 40
    {.bg_r = 255, .bg_g = 32, .bg_b = 32, .fg_r = 0, .fg_g = 0, .fg_b = 0, .pulse = false}, // 41
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 196, .fg_g = 32, .fg_b = 32, .pulse = false}, // 42
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 0, .fg_g = 255, .fg_b = 0, .pulse = false}, // 43
    {.bg_r = 0, .bg_g = 255, .bg_b = 0, .fg_r = 0, .fg_g = 0, .fg_b = 0, .pulse = false}, // 44
    {.bg_r = 0, .bg_g = 0, .bg_b = 192, .fg_r = 0, .fg_g = 255, .fg_b = 0, .pulse = false}, // 45
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 0, .fg_g = 196, .fg_b = 0, .pulse = false}, // 46
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 64, .fg_g = 64, .fg_b = 255, .pulse = false}, // 47
    {.bg_r = 64, .bg_g = 64, .bg_b = 255, .fg_r = 0, .fg_g = 0, .fg_b = 0, .pulse = false}, // 48
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 128, .fg_g = 128, .fg_b = 255, .pulse = false}, // 49
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 64, .fg_g = 128, .fg_b = 128, .pulse = false}, // 50
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 64, .fg_g = 255, .fg_b = 255, .pulse = false}, // 51
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 64, .fg_g = 192, .fg_b = 192, .pulse = false}, // 52
    {.bg_r = 0, .bg_g = 0, .bg_b = 0, .fg_r = 196, .fg_g = 196, .fg_b = 196, .pulse = false}, // 53
    {.bg_r = 196, .bg_g = 196, .bg_b = 196, .fg_r = 0, .fg_g = 0, .fg_b = 0, .pulse = false}, // 54
    {.bg_r = 128, .bg_g = 128, .bg_b = 128, .fg_r = 0, .fg_g = 0, .fg_b = 0, .pulse = false}, // 55
    {.bg_r = 255, .bg_g = 255, .bg_b = 255, .fg_r = 0, .fg_g = 0, .fg_b = 0, .pulse = false}, // 56
};

// The built-in creatures refer to these rows by melee_attack, and each uses the row with its own
// index: the avatar (1) punches, and creature 2, "one", uses row 2. From row 2 on the damage is
// the index less one, so "one" zaps for 1 and "six", creature 7, for 6. A row inserted here would
// shift that pairing without any compile error. Element 1 is "physical" in glb_elementdefs, which
// the electrical attacks use too. Distribution 0 is "Always Same" for the zaps, while rows 0 and 1
// have 2, "Widely Spread".
const ATTACK_DEF glb_attackdefs[NUM_BUILTIN_ATTACKS] = {
    {.verb = "attack", .noun = "attack", .effect = 0, .element = 1, .damage = 1, .chancebonus = 0,
     .distribution = 2, .set_special = false},
    {.verb = "punch", .noun = "fists", .effect = 0, .element = 1, .damage = 10, .chancebonus = 0,
     .distribution = 2, .set_special = true},
    {.verb = "zap", .noun = "electrical discharge", .effect = 0, .element = 1, .damage = 1,
     .chancebonus = 0, .distribution = 0, .set_special = true},
    {.verb = "zap", .noun = "electrical discharge", .effect = 0, .element = 1, .damage = 2,
     .chancebonus = 0, .distribution = 0, .set_special = true},
    {.verb = "zap", .noun = "electrical discharge", .effect = 0, .element = 1, .damage = 3,
     .chancebonus = 0, .distribution = 0, .set_special = true},
    {.verb = "zap", .noun = "electrical discharge", .effect = 0, .element = 1, .damage = 4,
     .chancebonus = 0, .distribution = 0, .set_special = true},
    {.verb = "zap", .noun = "electrical discharge", .effect = 0, .element = 1, .damage = 5,
     .chancebonus = 0, .distribution = 0, .set_special = true},
    {.verb = "zap", .noun = "electrical discharge", .effect = 0, .element = 1, .damage = 6,
     .chancebonus = 0, .distribution = 0, .set_special = true},
};

// The effect field is a position in glb_effectdefs, so the two tables have to change together:
// "Disarm Level" has effect 1, the row whose type is EFFECTCLASS_DISARMLEVEL, and row 0 has effect
// 0, whose values are all zero. Only row 0 asks for a direction. The remaining values are shared:
// both cost no mana, have radius 1 and name item 0, and attr 18 gives both one of the pulsing
// colours.
const SPELL_DEF glb_spelldefs[NUM_BUILTIN_SPELLS] = {
    {.name = "unnamed", .verb = "zap", .symbol = '*', .attr = 18, .mana = 0, .needsdir = true,
     .radius = 1, .effect = 0, .item = 0},
    {.name = "Disarm Level", .verb = "zap", .symbol = '*', .attr = 18, .mana = 0, .needsdir = false,
     .radius = 1, .effect = 1, .item = 0},
};

// Row 0 is the plain effect that every built-in attack and spell 0 refer to, so it must stay first
// and keep its zeros; giving it a type or an amount would change all of them at once. Row 1 exists
// for spell 1. Its type is written with the enumerator, so it follows a renumbering of the effect
// classes, whereas the literal 0 in row 0 does not. Element 0 and distribution 0 stand for "none"
// and "Always Same" in their own tables.
const EFFECT_DEF glb_effectdefs[NUM_BUILTIN_EFFECTS] = {
    {.type = 0, .element = 0, .duration = 0, .amount = 0, .distribution = 0},
    {.type = EFFECTCLASS_DISARMLEVEL, .element = 0, .duration = 0, .amount = 0, .distribution = 0},
};

// Only the names are kept here; completeBuiltins builds an ELEMENT_DEF around each one. The
// position is the element's number: 1, "physical", is used by every built-in attack and by the
// trap row, and 0, "none", by the effects and the ring. If NUM_BUILTIN_ELEMENTS were raised
// without a new string, the code would still compile, and the extra entry would be a null pointer
// copied into a record's name. Too many strings, on the other hand, are a compile error.
const char *const glb_elementdefs[NUM_BUILTIN_ELEMENTS] = {"none", "physical", "poison", "acid",
                                                           "light"};

// An item names its class by position here. Among the built-in items only the corpse uses a class
// other than 0: it has itemclass 7, "food", and shares that class's symbol '%'. The symbol of a
// class does not bind its items, for the coins are '$' in class 0, whose own symbol is '~'. Four
// classes have neededdeaths 0, and the others rise in steps of 5: melee weapon 5, armour 10,
// potion 15 and spellbook 20. Inserting a class before "food" would move the corpse into another
// class.
const ITEMCLASS_DEF glb_itemclassdefs[NUM_BUILTIN_ITEMCLASSES] = {
    {.name = "miscellaneous", .neededdeaths = 0, .symbol = '~'},
    {.name = "melee weapon", .neededdeaths = 5, .symbol = '('},
    {.name = "range weapon", .neededdeaths = 0, .symbol = '~'},
    {.name = "armour", .neededdeaths = 10, .symbol = '['},
    {.name = "potion", .neededdeaths = 15, .symbol = '!'},
    {.name = "spellbook", .neededdeaths = 20, .symbol = '='},
    {.name = "ring", .neededdeaths = 0, .symbol = '~'},
    {.name = "food", .neededdeaths = 0, .symbol = '%'},
};

// The one built-in slot, so index 0 is the only armour slot sure to exist after completeBuiltins.
// The list in the database may be longer, and a loop over slots should take its limit from
// GAMEDEF::getNumArmourslot and not from NUM_BUILTIN_ARMOURSLOTS, which gives the length of this
// table alone.
const ARMOURSLOT_DEF glb_armourslotdefs[NUM_BUILTIN_ARMOURSLOTS] = {
    {.name = "body", .coverage = 50},
};

// A table of names like glb_elementdefs: the database record is made from the string by a lambda
// in completeBuiltins, and each field besides the name holds the default of POTION_DEF. A built-in
// potion that needs another value in some field cannot be written here as it stands; the table
// would first have to hold whole records, as the item table does, and the call in completeBuiltins
// would then pass it directly.
const char *const glb_potiondefs[NUM_BUILTIN_POTIONS] = {"water"};

// The outer braces are the array's, and the inner pair is one record with no field named. Every
// rule thus comes from the defaults in GAMERULES_DEF, and editing a default there changes the
// built-in rules with no change here. The row also matches what createNewGameRulesDef appends,
// since that starts from a default record as well.
const GAMERULES_DEF glb_gamerulesdefs[NUM_BUILTIN_GAMERULES] = {{}};

// Two equal rows, so that levels 0 and 1 both exist after completeBuiltins even if the source gave
// none. If it gave one level, that one stays as level 0 and only row 1 is added. Room type 3 falls
// on the fourth row of glb_roomtypedefs, so reordering that table would change what these rows
// refer to. set_roomtype is false in both, although roomtype has a value.
const LEVEL_DEF glb_leveldefs[NUM_BUILTIN_LEVELS] = {
    {.numcreated = 0, .set_roomtype = false, .roomtype = 3},
    {.numcreated = 0, .set_roomtype = false, .roomtype = 3},
};

// clang-format on

const ROOMTYPE_DEF glb_roomtypedefs[NUM_ROOMTYPES] = {
    {"x", 1, 1, 0, 0, TILE_WALL, TILE_FLOOR, TILE_PATH, TILE_DOOR, TILE_TUNNELWALL},
    {"village", 0, 0, 0, 0, TILE_WALL, TILE_FLOOR, TILE_PATH, TILE_DOOR, TILE_TUNNELWALL},
    {"y", 0, 0, 1, 0, TILE_WALL, TILE_FLOOR, TILE_PATH, TILE_DOOR, TILE_OUTSIDE},
    {"y", 0, 0, 1, 0, TILE_WALL, TILE_FLOOR, TILE_PATH, TILE_DOOR, TILE_TUNNELWALL},
    {"y", 0, 0, 1, 0, TILE_CAVEWALL, TILE_CAVEFLOOR, TILE_PATH, TILE_DOOR, TILE_TUNNELWALL},
    {"y", 0, 0, 1, 0, TILE_CAVEWALL, TILE_DARKCAVEFLOOR, TILE_PATH, TILE_DOOR, TILE_TUNNELWALL},
    {"y", 0, 0, 1, 0, TILE_MAZEWALL, TILE_MAZEFLOOR, TILE_PATH, TILE_MAZEDOOR, TILE_TUNNELWALL},
    {"y", 0, 0, 1, 0, TILE_WALL, TILE_FLOOR, TILE_PATH, TILE_DOOR, TILE_TUNNELWALL},
};

// Traps have no list in the database, so reset and completeBuiltins never touch this table, and
// its contents are fixed when the program is built. The single row stands for the absence of a
// trap, yet its fields hold usable values: attr 31 is light grey on black, element 1 is
// "physical", and item 0 is the first item row. A real trap would go after it, so that index 0
// keeps its meaning.
const TRAP_DEF glb_trapdefs[NUM_TRAPS] = {
    {.symbol = '^', .attr = 31, .element = 1, .sparevalue = 0, .name = "no-trap", .item = 0},
};

// Like the traps, rings are a constant table with no list in the database, so GAMEDEF has no count
// or accessor for them and NUM_RINGS is the bound to check an index against. The one row is
// neutral: element 0 is "none", and both resist and deflection are 0.
const RING_DEF glb_ringdefs[NUM_RINGS] = {
    {.name = "plain ring", .element = 0, .resist = 0, .deflection = 0},
};

// The position is the value that the distribution fields of attacks and effects hold. The built-in
// rows use only two of the four: 0 for the zaps and for both effects, and 2 for the generic attack
// and the punch. Rewording a string changes only the text, but swapping two of them would make the
// text disagree with the numbers already stored in records.
const char *const glb_distributiondefs[NUM_DISTRIBUTIONS] = {
    "Always Same", "Usually Similar", "Widely Spread", "Either BIG or small"};

// Positions count across the lines and not down the columns: "Instructions" is 0, "Play" 1,
// "Toggle Full Screen" 4, "Toggle Easy Mode" 5 and "Quit" 6. A new entry anywhere but at the end
// renumbers those after it, so code that tells the options apart by number has to change at the
// same time.
const char *const glb_optiondefs[NUM_OPTIONS] = {
    "Instructions",     "Play", "Toggle Animation", "Toggle Color Blind", "Toggle Full Screen",
    "Toggle Easy Mode", "Quit"};

// The ai field of a creature is a position in this list, counted from 0 to 14. The avatar has 0,
// "Do Nothing", and the six cube faces have 3, "Charge on Sight". Creature 0 holds 3 too, but with
// set_ai false. Two neighbouring literals with the comma between them lost would join into one
// string; that still compiles, moves every later name down by one and leaves a null pointer at the
// end.
const char *const glb_aidefs[NUM_AIS] = {"Do Nothing",
                                         "Stay at Home",
                                         "Hang around Home",
                                         "Charge on Sight",
                                         "Attack with Friends",
                                         "Move in Straight Lines",
                                         "Tracker",
                                         "Avoids Diagonals",
                                         "Flanks",
                                         "Attacks from Afar",
                                         "Runs Away",
                                         "Hugs Walls",
                                         "Peaceful",
                                         "Commits Genocide for Profit",
                                         "Peacefully Inhabits Dungeons"};

// Three single words at positions 0 to 2, in lower case unlike the phrases in the tables above.
// They are string literals, so the pointers stay valid for the whole run and nobody has to free
// them; code that compares them must compare the characters, not the addresses.
const char *const glb_gossipdefs[NUM_GOSSIPS] = {"intro", "meditate", "equip"};

// This kind and the six below have members but no data for them, so each table is one zero byte
// per member and only its length says anything. The empty braces are required, because a const
// array of a plain integer type must have an initialiser; they also set every element to zero, so
// a member added to the kind needs no edit here. Reading an element tells nothing about the
// member.
const u8 glb_phasedefs[NUM_PHASES] = {};
// What distinguishes the effect classes is the enumerator and not this table: the entry at
// EFFECTCLASS_DISARMLEVEL is zero like its neighbours, while the number itself is what the second
// row of glb_effectdefs stores as its type.
const u8 glb_effectclassdefs[NUM_EFFECTCLASSES] = {};
const u8 glb_attackstyledefs[NUM_ATTACKSTYLES] = {};
const u8 glb_yelldefs[NUM_YELLS] = {};
const u8 glb_actiondefs[NUM_ACTIONS] = {};
const u8 glb_mapflagdefs[NUM_MAPFLAGS] = {};
// If one of these kinds ever needs data for its members, its element type has to change from u8 to
// a record, here and in the declaration together, as the two must agree.
const u8 glb_eventtypedefs[NUM_EVENTTYPES] = {};
