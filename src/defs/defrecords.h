#pragma once
// The thirteen kinds of definition record. Each is a plain aggregate whose member
// initialisers are the kind's defaults; the members are in the order of the world
// definition file, and each member's name is its key there. A record never owns its texts:
// they are constant or permanent copies. Only ITEM_DEF's gaintxt and losetxt may be null.
//
// The kinds that play changes (creatures, items, spells, attacks, effects, levels and
// elements: names, answers, kill counts, new kinds filled in) hold every field as a DEFVAL,
// which other threads may read meanwhile (defs/defval.h). The others are not changed while
// another thread may read them: tiles, item classes, armour slots and potions never during
// play, colours only by the editors on the UI thread, which alone reads them.
//
// saveData writes the record's key lines ("    key value\n" per field, in member order);
// loadData resets the record to its defaults and reads key/value pairs up to the closing
// "}" of its block (defs/deffile.h has the token rules).

#include "defs/defval.h"

#include <iosfwd>

typedef unsigned char u8;

static_assert(sizeof(DEFVAL<u8>) == sizeof(u8) && sizeof(DEFVAL<bool>) == sizeof(bool) &&
              sizeof(DEFVAL<int>) == sizeof(int) &&
              sizeof(DEFVAL<const char *>) == sizeof(const char *));
static_assert(alignof(DEFVAL<u8>) == alignof(u8) && alignof(DEFVAL<bool>) == alignof(bool) &&
              alignof(DEFVAL<int>) == alignof(int) &&
              alignof(DEFVAL<const char *>) == alignof(const char *));

class DEFREADER;

struct MOB_DEF
{
    DEFVAL<u8> symbol = '?';
    DEFVAL<int> attr = 31;
    DEFVAL<const char *> name = "unnamed"; // "unnamed": the naming question may rename it
    DEFVAL<bool> isfriendly = false;
    DEFVAL<int> melee_attack = 0; // ATTACK_NAMES; 0 = not yet defined
    DEFVAL<bool> set_range = false;
    DEFVAL<bool> range_valid = false;
    DEFVAL<int> range_attack = 0;
    DEFVAL<int> range_range = 0;
    DEFVAL<int> range_recharge = 4;
    DEFVAL<u8> range_symbol = '*';
    DEFVAL<int> range_attr = 31;
    DEFVAL<bool> set_hp = false;
    DEFVAL<int> max_hp = 1;
    DEFVAL<int> max_mp = 0;
    DEFVAL<bool> set_damagereduction = false;
    DEFVAL<int> damagereduction = 0;
    DEFVAL<int> dodgebonus = 0;
    DEFVAL<int> depth = 0; // generated on cube face depth - 1; 0 = never generated
    DEFVAL<bool> set_rarity = false;
    DEFVAL<u8> rarity = 100;
    DEFVAL<bool> set_ai = false;
    DEFVAL<int> ai = 3; // AI_NAMES
    DEFVAL<bool> set_corpsechance = false;
    DEFVAL<u8> corpsechance = 100;
    DEFVAL<int> corpse_effect = 0; // EFFECT_NAMES; 0 = not yet defined
    DEFVAL<int> loot = -1;         // negative = not yet decided
    DEFVAL<bool> set_special = false;
    DEFVAL<int> vulnerability = 0; // ELEMENT_NAMES; 0 none
    DEFVAL<int> resistance = 0;
    DEFVAL<bool> isslow = false;
    DEFVAL<bool> isfast = false;
    DEFVAL<bool> isvampire = false;
    DEFVAL<bool> hidefromlos = false;
    DEFVAL<bool> isregenerate = false;
    DEFVAL<bool> passwall = false;
    DEFVAL<bool> candig = false;
    DEFVAL<bool> swallows = false;
    DEFVAL<bool> breeder = false;
    DEFVAL<bool> isthief = false;
    DEFVAL<bool> canleap = false;
    DEFVAL<u8> sightrange = 100;
    DEFVAL<int> totalkillsever = 0; // for MOB_AVATAR: the player's deaths

    void saveData(std::ostream &os) const;
    void loadData(std::istream &is);
    void loadData(DEFREADER &in);
};

struct ITEM_DEF
{
    DEFVAL<const char *> name = "unnamed";
    DEFVAL<int> timer = -1; // clock ticks; -1 = unlimited
    DEFVAL<bool> set_rarity = false;
    DEFVAL<int> rarity = 100;
    DEFVAL<int> depth = 0;       // 0 = never chosen at random
    DEFVAL<bool> isflag = false; // a status effect, not a thing
    DEFVAL<u8> symbol = '&';
    DEFVAL<int> attr = 51;
    DEFVAL<bool> exclusive = false;
    DEFVAL<int> itemclass = 0;              // ITEMCLASS_NAMES
    DEFVAL<int> potion_effect = 0;          // EFFECT_NAMES; 0 = not yet defined
    DEFVAL<int> spell = 0;                  // SPELL_NAMES
    DEFVAL<const char *> gaintxt = nullptr; // null: none
    DEFVAL<const char *> losetxt = nullptr;
    DEFVAL<bool> needtarget = false;
    DEFVAL<bool> unstackable = false;
    DEFVAL<int> startstack = 1;
    DEFVAL<int> melee_attack = 0; // ATTACK_NAMES; 0 = not yet defined
    DEFVAL<bool> set_damagereduction = false;
    DEFVAL<int> damagereduction = 0;
    DEFVAL<int> armourslot = 0;
    DEFVAL<u8> range_range = 0;
    DEFVAL<u8> range_power = 0;
    DEFVAL<u8> range_consistency = 0;
    DEFVAL<u8> range_area = 1;
    DEFVAL<const char *> range_verb = "shoot";
    DEFVAL<u8> range_symbol = '*';
    DEFVAL<int> range_attr = 31;
    DEFVAL<int> ammo = 0; // ITEM_NAMES; 0 none
    DEFVAL<bool> startsbroken = false;
    DEFVAL<bool> discardextra = false;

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
    DEFVAL<const char *> name = "unnamed";
    DEFVAL<const char *> verb = "zap";
    DEFVAL<u8> symbol = '*';
    DEFVAL<int> attr = 18;
    DEFVAL<int> mana = 0;
    DEFVAL<bool> needsdir = true;
    DEFVAL<int> radius = 1;
    DEFVAL<int> effect = 0; // EFFECT_NAMES; 0 = not yet defined
    DEFVAL<int> item = 0;   // the spellbook, ITEM_NAMES

    void saveData(std::ostream &os) const;
    void loadData(std::istream &is);
    void loadData(DEFREADER &in);
};

struct ATTACK_DEF
{
    DEFVAL<const char *> verb = "attack";
    DEFVAL<const char *> noun = "attack";
    DEFVAL<int> effect = 0; // EFFECT_NAMES; 0 none
    DEFVAL<int> element = 1;
    DEFVAL<int> damage = 1;
    DEFVAL<int> chancebonus = 0;
    DEFVAL<int> distribution = 2; // DISTRIBUTION_NAMES
    DEFVAL<bool> set_special = false;

    void saveData(std::ostream &os) const;
    void loadData(std::istream &is);
    void loadData(DEFREADER &in);
};

struct EFFECT_DEF
{
    DEFVAL<int> type = 0; // EFFECTCLASS_NAMES
    DEFVAL<int> element = 0;
    DEFVAL<int> duration = 0;
    DEFVAL<int> amount = 0;
    DEFVAL<int> distribution = 0;

    void saveData(std::ostream &os) const;
    void loadData(std::istream &is);
    void loadData(DEFREADER &in);
};

struct LEVEL_DEF
{
    DEFVAL<int> numcreated = 0;
    DEFVAL<bool> set_roomtype = false;
    DEFVAL<int> roomtype = 3; // ROOMTYPE_NAMES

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
    DEFVAL<const char *> name = "ether";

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
