#pragma once
// The thirteen kinds of definition record. Each is a plain aggregate whose member
// initialisers are the kind's defaults; the members are in the order of the world
// definition file, and each member's name is its key there. A record never owns its texts:
// they are constant or permanent copies. Only ITEM_DEF's gaintxt and losetxt may be null.
//
// saveData writes the record's key lines ("    key value\n" per field, in member order);
// loadData resets the record to its defaults and reads key/value pairs up to the closing
// "}" of its block (defs/deffile.h has the token rules).

#include <iosfwd>

typedef unsigned char u8;

class DEFREADER;

struct MOB_DEF
{
    u8 symbol = '?';
    int attr = 31;
    const char *name = "unnamed"; // "unnamed": the naming question may rename it
    bool isfriendly = false;
    int melee_attack = 0; // ATTACK_NAMES; 0 = not yet defined
    bool set_range = false;
    bool range_valid = false;
    int range_attack = 0;
    int range_range = 0;
    int range_recharge = 4;
    u8 range_symbol = '*';
    int range_attr = 31;
    bool set_hp = false;
    int max_hp = 1;
    int max_mp = 0;
    bool set_damagereduction = false;
    int damagereduction = 0;
    int dodgebonus = 0;
    int depth = 0; // generated on cube face depth - 1; 0 = never generated
    bool set_rarity = false;
    u8 rarity = 100;
    bool set_ai = false;
    int ai = 3; // AI_NAMES
    bool set_corpsechance = false;
    u8 corpsechance = 100;
    int corpse_effect = 0; // EFFECT_NAMES; 0 = not yet defined
    int loot = -1;         // negative = not yet decided
    bool set_special = false;
    int vulnerability = 0; // ELEMENT_NAMES; 0 none
    int resistance = 0;
    bool isslow = false;
    bool isfast = false;
    bool isvampire = false;
    bool hidefromlos = false;
    bool isregenerate = false;
    bool passwall = false;
    bool candig = false;
    bool swallows = false;
    bool breeder = false;
    bool isthief = false;
    bool canleap = false;
    u8 sightrange = 100;
    int totalkillsever = 0; // for MOB_AVATAR: the player's deaths

    void saveData(std::ostream &os) const;
    void loadData(std::istream &is);
    void loadData(DEFREADER &in);
};

struct ITEM_DEF
{
    const char *name = "unnamed";
    int timer = -1; // clock ticks; -1 = unlimited
    bool set_rarity = false;
    int rarity = 100;
    int depth = 0;       // 0 = never chosen at random
    bool isflag = false; // a status effect, not a thing
    u8 symbol = '&';
    int attr = 51;
    bool exclusive = false;
    int itemclass = 0;             // ITEMCLASS_NAMES
    int potion_effect = 0;         // EFFECT_NAMES; 0 = not yet defined
    int spell = 0;                 // SPELL_NAMES
    const char *gaintxt = nullptr; // null: none
    const char *losetxt = nullptr;
    bool needtarget = false;
    bool unstackable = false;
    int startstack = 1;
    int melee_attack = 0; // ATTACK_NAMES; 0 = not yet defined
    bool set_damagereduction = false;
    int damagereduction = 0;
    int armourslot = 0;
    u8 range_range = 0;
    u8 range_power = 0;
    u8 range_consistency = 0;
    u8 range_area = 1;
    const char *range_verb = "shoot";
    u8 range_symbol = '*';
    int range_attr = 31;
    int ammo = 0; // ITEM_NAMES; 0 none
    bool startsbroken = false;
    bool discardextra = false;

    void saveData(std::ostream &os) const;
    void loadData(std::istream &is);
    void loadData(DEFREADER &in);
};

struct TILE_DEF
{
    u8 symbol = '&';
    int attr = 31;
    const char *legend = "none";
    bool ispassable = true;
    bool istransparent = true;
    bool isphaseable = true;
    bool isdiggable = false;
    bool describe = false;
    bool semitransparent = false;
    bool forbidrandomwander = false;
    bool roomcolor = false;
    bool roomsymbol = false;

    void saveData(std::ostream &os) const;
    void loadData(std::istream &is);
    void loadData(DEFREADER &in);
};

struct ATTR_DEF
{
    u8 bg_r = 0;
    u8 bg_g = 0;
    u8 bg_b = 0;
    u8 fg_r = 255;
    u8 fg_g = 255;
    u8 fg_b = 255;
    bool pulse = false;

    void saveData(std::ostream &os) const;
    void loadData(std::istream &is);
    void loadData(DEFREADER &in);
};

struct SPELL_DEF
{
    const char *name = "unnamed";
    const char *verb = "zap";
    u8 symbol = '*';
    int attr = 18;
    int mana = 0;
    bool needsdir = true;
    int radius = 1;
    int effect = 0; // EFFECT_NAMES; 0 = not yet defined
    int item = 0;   // the spellbook, ITEM_NAMES

    void saveData(std::ostream &os) const;
    void loadData(std::istream &is);
    void loadData(DEFREADER &in);
};

struct ATTACK_DEF
{
    const char *verb = "attack";
    const char *noun = "attack";
    int effect = 0; // EFFECT_NAMES; 0 none
    int element = 1;
    int damage = 1;
    int chancebonus = 0;
    int distribution = 2; // DISTRIBUTION_NAMES
    bool set_special = false;

    void saveData(std::ostream &os) const;
    void loadData(std::istream &is);
    void loadData(DEFREADER &in);
};

struct EFFECT_DEF
{
    int type = 0; // EFFECTCLASS_NAMES
    int element = 0;
    int duration = 0;
    int amount = 0;
    int distribution = 0;

    void saveData(std::ostream &os) const;
    void loadData(std::istream &is);
    void loadData(DEFREADER &in);
};

struct LEVEL_DEF
{
    int numcreated = 0;
    bool set_roomtype = false;
    int roomtype = 3; // ROOMTYPE_NAMES

    void saveData(std::ostream &os) const;
    void loadData(std::istream &is);
    void loadData(DEFREADER &in);
};

struct ITEMCLASS_DEF
{
    const char *name = "no class";
    int neededdeaths = 0; // random items of the class wait for this many player deaths
    u8 symbol = '~';

    void saveData(std::ostream &os) const;
    void loadData(std::istream &is);
    void loadData(DEFREADER &in);
};

struct ARMOURSLOT_DEF
{
    const char *name = "body";
    int coverage = 50;

    void saveData(std::ostream &os) const;
    void loadData(std::istream &is);
    void loadData(DEFREADER &in);
};

struct POTION_DEF
{
    const char *name = "none";

    void saveData(std::ostream &os) const;
    void loadData(std::istream &is);
    void loadData(DEFREADER &in);
};

struct ELEMENT_DEF
{
    const char *name = "ether";

    void saveData(std::ostream &os) const;
    void loadData(std::istream &is);
    void loadData(DEFREADER &in);
};

struct GAMERULES_DEF
{
    void saveData(std::ostream &os) const;
    void loadData(std::istream &is);
    void loadData(DEFREADER &in);
};
