// The per-tick upkeep of every creature and the speed phases: whether it may act this tick.

#include "sim/mob.h"

#include "core/rand.h"
#include "core/speed.h"
#include "defs/config.h"
#include "sim/item.h"
#include "sim/msg.h"
#include "world/map.h"

#include <algorithm>

namespace {

constexpr int MOB_MAXTICKSSINCEHURT = 1000;

// The avatar's statuses run out, time drains it and it gets hungry; true when it died.
bool
mob_avatarUpkeep(MOB *mob)
{
    for (int i = mob->myInventory.entries() - 1; i >= 0; i--) {
        ITEM *item = mob->myInventory(i);
        if (item->runHeartbeat()) {
            mob->removeItem(item, false);
            delete item;
        }
    }
    bool relaxed = glbConfig && glbConfig->relaxedRules();
    if (!relaxed && mob->applyDamage(nullptr, 1, ELEMENT_PHYSICAL, ATTACKSTYLE_SELF, true))
        return true;

    mob->eatFood(1);
    if (mob->getFood() != 0 && mob->getHP() < mob->getMaxHP() && rand_choice(4) == 0) {
        mob->gainHP(1);
        mob->eatFood(1);
    }
    if (mob->getFood() != 0 && mob->getMP() < mob->getMaxMP()) {
        mob->gainMP(1);
        mob->eatFood(1);
    }
    if (mob->myResting) {
        mob->myResting = false;
        mob->formatAndReport("%S <be> in too much a hurry to rest!");
    }
    return false;
}

// Upkeep of the ticks that have it; true when the creature died of it.
bool
mob_upkeep(MOB *mob)
{
    mob->myRangeRecharge = std::max(mob->myRangeRecharge - 1, 0);
    if (mob->isAvatar() && mob_avatarUpkeep(mob))
        return true;
    if (mob->defn()->isregenerate)
        mob->gainHP(1);
    if (mob->getHP() == mob->getMaxHP() && mob->getMP() == mob->getMaxMP() && mob->myResting) {
        mob->myResting = false;
        mob->formatAndReport("%S <be> at full health, so <stop> resting.");
    }
    if (mob->isSwallowed()) {
        msg_format("%S <be> digested!", mob);
        int damage = rand_range(1, 2 * mob->getLevel());
        if (mob->applyDamage(nullptr, damage, ELEMENT_ACID, ATTACKSTYLE_SELF, false))
            return true;
    }
    if (mob->hasItem(ITEM_POISONED) && rand_chance(50)) {
        mob->formatAndReport("%S <be> poisoned!");
        int damage = rand_range(1, mob->getLevel());
        if (mob->applyDamage(nullptr, damage, ELEMENT_POISON, ATTACKSTYLE_SELF, false))
            return true;
    }
    return false;
}

// Whether the creature's speed lets it act in the phase.
bool
mob_actsInPhase(const MOB *mob, int phase)
{
    MOB_DEF *def = mob->defn();
    switch (phase) {
    case PHASE_FAST:
        return def->isfast;
    case PHASE_NOTSLOW:
        return !def->isslow && !mob->hasItem(ITEM_SLOW);
    case PHASE_RUNNING:
        return mob->hasItem(ITEM_RUNNING);
    default:
        return true;
    }
}

} // namespace

bool
MOB::aiForcedAction()
{
    MAP *map = getMap();
    int phase = map ? map->getPhase() : spd_getphase();
    if (myHP <= 0)
        return false;
    myCountdown = std::max(myCountdown - 1, 0);
    myTicksSinceHurt = std::min(myTicksSinceHurt + 1, MOB_MAXTICKSSINCEHURT);

    if ((phase == PHASE_NORMAL || phase == PHASE_NOTSLOW) && mob_upkeep(this))
        return true;

    // The mind's eye wanders on every tick.
    if (myMeditatePos.valid())
        return false;
    if (myResting) {
        mySkipTurn = false;
        return true;
    }
    if (!mob_actsInPhase(this, phase))
        return true;
    if (mySkipTurn) {
        mySkipTurn = false;
        return true;
    }
    return false;
}
