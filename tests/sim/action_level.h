#pragma once
// A level of hand-drawn rooms for the action, combat and upkeep tests: the avatar and
// monsters stand in view, the message log is captured, and new kinds of creatures, items,
// attacks and effects are made with every question already answered.

#include "sim_fixture.h"

#include "console/panel.h"
#include "defs/glbdef.h"

#include <memory>
#include <string>
#include <vector>

class MAP;
class MOB;
class ITEM;
class ROOM;
struct MOB_DEF;

class ACTIONTEST : public SIMTEST
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the level by a new empty one (for loops over cases).
    void freshLevel();
    // A room drawn as in tests/world/fixture.h; every square of it is in the avatar's view.
    ROOM *room(const std::vector<std::string> &rows);
    MOB *monster(ROOM *room, int x, int y, MOB_NAMES kind);
    // A new monster kind: unfriendly, charging, no armour, no loot, no corpse.
    MOB_NAMES newMobKind(int hp, int damage = 1);
    MOB_DEF *mobdef(MOB_NAMES kind) const;
    ITEM_NAMES newItemKind(ITEMCLASS_NAMES itemclass, const char *name);
    ITEM *newItem(ITEMCLASS_NAMES itemclass, const char *name);
    // An attack that always deals the given damage unless another distribution is given.
    ATTACK_NAMES newAttack(int damage, DISTRIBUTION_NAMES distribution = DISTRIBUTION_CONSTANT);
    EFFECT_NAMES newEffect(EFFECTCLASS_NAMES type, int amount, int duration = 0,
                           ELEMENT_NAMES element = ELEMENT_NONE);

    // Everything reported since the last clearLog, lines joined.
    std::string log() const;
    void clearLog();

    MAP *map = nullptr;
    MOB *avatar = nullptr;
    std::unique_ptr<PANEL> panel;
};
