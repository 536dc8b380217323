// Taking damage and dying: immunities, provocation, element multipliers, armour, the kill
// with its loot, corpse and the revenge of the victim's friends.

#include "sim/mob.h"

#include "core/rand.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/msg.h"
#include "world/map.h"

namespace {

// The multiplier of damage of an element: the kind's weakness and resistance, then every
// Resist and Vulnerable status of that element.
float
mob_elementMultiplier(const MOB *mob, ELEMENT_NAMES element)
{
    MOB_DEF *def = mob->defn();
    float m = element == def->vulnerability ? 2.0f : 1.0f;
    if (element == def->resistance)
        m *= 0.5f;
    for (int i = 0; i < mob->myInventory.entries(); i++) {
        const ITEM *item = mob->myInventory(i);
        if (item->getElement() != element)
            continue;
        if (item->getDefinition() == ITEM_RESIST)
            m *= 0.5f;
        else if (item->getDefinition() == ITEM_VULNERABLE)
            m *= 2.0f;
    }
    return m;
}

// Scales the damage, rounding up with the probability of the fraction.
int
mob_scaleDamage(int damage, float m)
{
    float scaled = damage * m;
    int whole = (int)scaled;
    float fraction = scaled - (float)whole;
    return whole + (rand_double() < fraction ? 1 : 0);
}

// Whatever the creature had swallowed comes out when it dies.
void
mob_freeSwallowed(MOB *mob)
{
    if (mob->isSwallowed())
        return;
    PTRLIST<MOB *> here;
    mob->getPos().getAllMobs(here);
    for (int i = 0; i < here.entries(); i++) {
        if (here(i) != mob)
            here(i)->mySwallowed = false;
    }
}

// The dead monster's gold and pack fall onto its square; statuses vanish.
void
mob_dropLoot(MOB *mob)
{
    mob->ensureLoot();
    MOB_DEF *def = mob->defn();
    int gold = rand_choice(mob->getLevel() + 1);
    if (def->loot >= 0)
        gold = rand_choice(def->loot + 1);
    if (gold > 0)
        mob->gainGold(gold);
    for (int i = 0; i < mob->myInventory.entries(); i++) {
        ITEM *item = mob->myInventory(i);
        if (item->isFlag()) {
            delete item;
            continue;
        }
        item->setEquipped(false);
        item->move(mob->getPos());
    }
    mob->myInventory.clear();
}

// The avatar killed a friend: the first friend of the avatar in view takes revenge.
void
mob_avengeFriend(MOB *victim, MOB *avatar)
{
    PTRLIST<MOB *> mobs;
    victim->getMap()->getAllMobs(mobs);
    for (int i = 0; i < mobs.entries(); i++) {
        MOB *mob = mobs(i);
        if (!(mob->getPos().flag() & MAPFLAG_FOV) || mob == victim || mob->isAvatar() ||
            mob->getHP() <= 0 || !mob->isFriends(avatar))
            continue;
        mob->actionYell(YELL_MURDERER);
        mob->giftItem(ITEM_ENRAGED);
        return;
    }
}

void
mob_leaveCorpse(MOB *mob)
{
    mob->ensureCorpseChance();
    if (!rand_chance(mob->defn()->corpsechance))
        return;
    ITEM *corpse = ITEM::create(ITEM_CORPSE, 0);
    corpse->setCorpseMob(mob->getDefinition());
    corpse->move(mob->getPos());
}

// The dead avatar stays on its level: it loses its statuses, and those around remember.
void
mob_avatarDies(MOB *avatar, MOB *killer)
{
    avatar->loseTempItems();
    avatar->myMeditatePos = POS();
    if (killer)
        killer->myWitnessedDeath = true;
    PTRLIST<MOB *> mobs;
    avatar->getMap()->getAllMobs(mobs);
    for (int i = 0; i < mobs.entries(); i++) {
        if (mobs(i)->getPos().flag() & MAPFLAG_FOV)
            mobs(i)->myWitnessedDeath = true;
    }
}

} // namespace

bool
MOB::applyDamage(MOB *attacker, int damage, ELEMENT_NAMES element, ATTACKSTYLE_NAMES style,
                 bool silent)
{
    // The dead are not killed again: every kill counts towards loot and questions.
    if (myHP <= 0)
        return false;
    if (!silent) {
        myTicksSinceHurt = 0;
        if (myResting) {
            myResting = false;
            formatAndReport("%S <be> hit, so <end> %r rest.");
        }
    }
    if (hasItem(ITEM_INVULNERABLE))
        return false;
    if (element == ELEMENT_LIGHT && hasItem(ITEM_BLINDED))
        return false;

    bool byAvatar = attacker && attacker != this && attacker->isAvatar();
    if (byAvatar && !myAngry && getAI() == AI_PEACEFUL) {
        formatAndReport("%S <grow> angry with %o!", attacker);
        myAngry = true;
    }

    ensureHitPoints();
    ensureDamageReduction();
    ensureSpecial();

    int armour = getDamageReduction();
    if (element != ELEMENT_NONE) {
        float m = mob_elementMultiplier(this, element);
        if (m != 1.0f)
            damage = mob_scaleDamage(damage, m);
    }
    damage -= rand_range(0, style == ATTACKSTYLE_SELF ? 0 : armour);
    int dealt = damage > 0 ? damage : 0;

    if (dealt >= myHP) {
        kill(attacker);
        return true;
    }
    if (byAvatar && isFriends(attacker)) {
        actionYell(YELL_MURDERER);
        giftItem(ITEM_ENRAGED);
    }
    if (!silent && dealt > 0)
        myPos.postEvent(EVENTTYPE_NAMES(3), ' ', ATTR_NAMES(1));
    myHP -= dealt;
    return false;
}

void
MOB::kill(MOB *killer)
{
    MAP *map = getMap();
    MOB *avatar = map ? map->myAvatar : nullptr;
    // Friendship is judged before death takes the statuses away.
    bool friendKilledByAvatar = killer && killer == avatar && killer != this && isFriends(avatar);

    myDeathCount++;
    myHP = 0;
    myMP = 0;
    // One writer, the engine: no other thread counts.
    defn()->totalkillsever = defn()->totalkillsever + 1;

    if (killer) {
        if (killer->isVisibleToAvatar())
            msg_format("%S <kill> %O!", killer, this);
    } else {
        formatAndReport("%S <be> killed!");
    }
    // Only the prey of this creature comes out: a swallowed killer of anyone else stays inside.
    mob_freeSwallowed(this);

    if (!isAvatar())
        mob_dropLoot(this);
    myPos.postEvent(EVENTTYPE_NAMES(3), ' ', ATTR_NAMES(10));

    if (isAvatar()) {
        mob_avatarDies(this, killer);
        return;
    }
    if (friendKilledByAvatar)
        mob_avengeFriend(this, avatar);
    mob_leaveCorpse(this);
    myPos.removeMob(this);
    if (map)
        map->addDeadMob(this);
    clearAllPos();
}
