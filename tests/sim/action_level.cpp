/*
 * Builds and clears the stage for the simulation tests. SetUp makes an empty level and a panel
 * that collects messages; room then draws squares on the level and, when the drawing holds an
 * avatar, points the avatar field at it in full health. Kinds, attacks and effects are added as
 * new definitions and handed back by their index. The map is owned here and deleted by hand, so a
 * test that swaps it must delete the old one first.
 */
#include "action_level.h"

#include "console/panel.h"
#include "core/speed.h"
#include "defs/config.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "sim/msg.h"
#include "world/fixture.h"
#include "world/map.h"
#include "world/room.h"

void
ACTIONTEST::SetUp()
{
    SIMTEST::SetUp();
    spd_init();
    glbConfig->myDebug = false;
    glbConfig->myEasyMode = false;
    map = fix_emptyLevel();
    panel = std::make_unique<PANEL>(400, 60, false);
    msg_registerpanel(panel.get());
}

void
ACTIONTEST::TearDown()
{
    // Unregistered before the map goes, so that nothing reported while it is torn down reaches the
    // panel.
    msg_registerpanel(nullptr);
    delete map;
    SIMTEST::TearDown();
}

void
ACTIONTEST::freshLevel()
{
    delete map;
    map = fix_emptyLevel();
    // The old avatar belonged to the deleted map; the field stays null until a room with an avatar
    // is drawn.
    avatar = nullptr;
    clearLog();
}

ROOM *
ACTIONTEST::room(const std::vector<std::string> &rows)
{
    ROOM *r = fix_room(map, rows);
    r->setAllFlags(MAPFLAG_FOV, true);
    if (map->myAvatar) {
        avatar = map->myAvatar;
        // The level is set before the maxima are read, so health and mana are those of level 1.
        avatar->myLevel = 1;
        avatar->myHP = avatar->getMaxHP();
        avatar->myMP = avatar->getMaxMP();
    }
    return r;
}

MOB *
ACTIONTEST::monster(ROOM *r, int x, int y, MOB_NAMES kind)
{
    return fix_mob(r, x, y, kind);
}

MOB_NAMES
ACTIONTEST::newMobKind(int hp, int damage)
{
    MOB_NAMES kind = MOB_NAMES(GAMEDEF::createNewMobDef());
    MOB_DEF *def = GAMEDEF::mobdef(kind);
    def->name = "orc";
    def->symbol = 'o';
    def->max_hp = hp;
    // The damage goes into a new attack definition, so changing it leaves other kinds alone.
    def->melee_attack = newAttack(damage);
    def->loot = 0;
    def->corpsechance = 0;
    // Marks these properties as already decided, so that the values above stand.
    def->set_hp = def->set_damagereduction = def->set_rarity = def->set_ai = true;
    def->set_corpsechance = def->set_special = def->set_range = true;
    return kind;
}

MOB_DEF *
ACTIONTEST::mobdef(MOB_NAMES kind) const
{
    return GAMEDEF::mobdef(kind);
}

ITEM_NAMES
ACTIONTEST::newItemKind(ITEMCLASS_NAMES itemclass, const char *name)
{
    ITEM_NAMES kind = ITEM_NAMES(GAMEDEF::createNewItemDef());
    ITEM_DEF *def = GAMEDEF::itemdef(kind);
    def->itemclass = itemclass;
    def->name = name;
    def->set_damagereduction = true;
    def->melee_attack = newAttack(1);
    return kind;
}

ITEM *
ACTIONTEST::newItem(ITEMCLASS_NAMES itemclass, const char *name)
{
    return ITEM::create(newItemKind(itemclass, name), 0);
}

ATTACK_NAMES
ACTIONTEST::newAttack(int damage, DISTRIBUTION_NAMES distribution)
{
    ATTACK_NAMES attack = ATTACK_NAMES(GAMEDEF::createNewAttackDef());
    ATTACK_DEF *def = GAMEDEF::attackdef(attack);
    def->verb = "hit";
    def->damage = damage;
    def->distribution = distribution;
    def->set_special = true;
    return attack;
}

EFFECT_NAMES
ACTIONTEST::newEffect(EFFECTCLASS_NAMES type, int amount, int duration, ELEMENT_NAMES element)
{
    EFFECT_NAMES effect = EFFECT_NAMES(GAMEDEF::createNewEffectDef());
    EFFECT_DEF *def = GAMEDEF::effectdef(effect);
    def->type = type;
    def->amount = amount;
    def->duration = duration;
    def->element = element;
    def->distribution = DISTRIBUTION_CONSTANT;
    return effect;
}

std::string
ACTIONTEST::log() const
{
    std::string text;
    // The cursor's own line is included, since the latest message may still be on it. Lines are
    // joined with nothing between them.
    for (int i = 0; i <= panel->myCursorLine; i++)
        text += panel->myLines[i];
    return text;
}

void
ACTIONTEST::clearLog()
{
    panel->clear();
}
