// The creature object: creation, copies, placement, attributes, friendship and collisions.

#include "sim/mob.h"

#include "core/assert.h"
#include "core/rand.h"
#include "defs/gamedef.h"
#include "sim/copylist.h"
#include "sim/item.h"
#include "world/map.h"

#include <algorithm>
#include <cstdint>

// Builds creatures, copies them for level snapshots, places them on squares and answers basic
// questions about them. A new creature starts blank and takes its points and level from its kind,
// while a copy takes over the state of its source and is then pointed at another level. Being the
// avatar is not stored: it follows from the level that the position names, so maximum points,
// grammatical person and friendship all depend on the position being set.
MOB::MOB()
    : myDefinition(MOB_NONE), myDeathCount(0), myFleeCount(0), myTicksSinceHurt(0), myCountdown(0),
      mySwallowed(false), myHeardYell(), myHeardYellInRoom(), myReacted(false), myReserved1(false),
      myWitnessedDeath(false), myReserved2(false), myAngry(false), myAIDirection(0), myHP(0),
      myMP(0), myFood(1000), myLevel(0), mySearchRadius(0), myReserved3(0), myUID(-1),
      myCollisionTarget(nullptr), mySkipTurn(false), myDelayPending(false), myResting(false),
      myDelayIndex(-1), myReserved4(0), myRangeRecharge(0), myEscaped(false), myRunAngle(0),
      myRunSteps(0)
{
}

MOB::~MOB()
{
    // Tested while myPos still names the level, so that the level does not keep a pointer to a
    // deleted avatar.
    if (isAvatar())
        getMap()->myAvatar = nullptr;
    myPos.removeMob(this);
    for (int i = 0; i < myInventory.entries(); i++)
        delete myInventory(i);
}

MOB *
MOB::create(MOB_NAMES kind)
{
    MOB_DEF *def = GAMEDEF::mobdef(kind);
    MOB *mob = new MOB;
    mob->myDefinition = kind;
    mob->myHP = def->max_hp;
    mob->myMP = def->max_mp;
    mob->myLevel = def->depth;
    mob->myUID = glb_allocUID();
    return mob;
}

MOB *
MOB::createNPC(int depth)
{
    int choice = MOB_NONE;
    int sum = 0;
    int nummob = GAMEDEF::getNumMob();
    for (int kind = 0; kind < nummob; kind++) {
        MOB_DEF *def = GAMEDEF::mobdef(kind);
        // A kind of depth 0 is never generated; otherwise room depth 2 takes only kinds of depth
        // 3.
        if (def->depth == 0 || def->depth != depth + 1)
            continue;
        int rarity = def->rarity;
        // Weighted choice in one pass: each candidate replaces the earlier one with probability
        // rarity / (sum so far + rarity). With rarities 3 and 1, the first is taken for certain
        // and the second replaces it one time in four, leaving odds of 3 to 1.
        if (rand_choice(sum + rarity) < rarity)
            choice = kind;
        sum += rarity;
    }
    if (choice == MOB_NONE)
        return nullptr;
    return create(MOB_NAMES(choice));
}

MOB *
MOB::copy() const
{
    MOB *mob = new MOB;
    mob->copyFrom(*this);
    return mob;
}

void
MOB::copyFrom(const MOB &src)
{
    myDefinition = src.myDefinition;
    myName = src.myName;
    // The position still names the source level and no square's list gains the copy; setMap()
    // redirects it.
    myPos = src.myPos;
    myMeditatePos = src.myMeditatePos;
    myDeathCount = src.myDeathCount;
    copy_listInto(myInventory, src.myInventory);
    myTarget = src.myTarget;
    myFleeCount = src.myFleeCount;
    myTicksSinceHurt = src.myTicksSinceHurt;
    myCountdown = src.myCountdown;
    mySwallowed = src.mySwallowed;
    std::copy(src.myHeardYell, src.myHeardYell + MOB_NUMYELLS, myHeardYell);
    std::copy(src.myHeardYellInRoom, src.myHeardYellInRoom + MOB_NUMYELLS, myHeardYellInRoom);
    myReacted = src.myReacted;
    myReserved1 = src.myReserved1;
    myWitnessedDeath = src.myWitnessedDeath;
    myReserved2 = src.myReserved2;
    myAngry = src.myAngry;
    myAIDirection = src.myAIDirection;
    myHome = src.myHome;
    myHP = src.myHP;
    myMP = src.myMP;
    myFood = src.myFood;
    myLevel = src.myLevel;
    mySearchRadius = src.mySearchRadius;
    myReserved3 = src.myReserved3;
    // The copy keeps the identity of its source, where create() allocates a new one.
    myUID = src.myUID;
    // The collision target and colliders stay empty: they point into the source level.
    clearCollision();
    mySkipTurn = src.mySkipTurn;
    myDelayPending = src.myDelayPending;
    myResting = src.myResting;
    myDelayIndex = src.myDelayIndex;
    myReserved4 = src.myReserved4;
    myRangeRecharge = src.myRangeRecharge;
    myEscaped = src.myEscaped;
    myRunAngle = src.myRunAngle;
    myRunSteps = src.myRunSteps;
}

void
MOB::setMap(MAP *map)
{
    for (POS *pos : {&myPos, &myMeditatePos, &myTarget, &myHome}) {
        if (map)
            pos->myMap = map;
        else
            *pos = POS();
    }
}

void
MOB::clearAllPos()
{
    myPos = myMeditatePos = myTarget = myHome = POS();
    // Standing nowhere, it is inside no one: the avatar leaves a level by the stairs this way.
    mySwallowed = false;
}

void
MOB::setPos(POS pos)
{
    // Must come before myPos is overwritten, or the old square would keep listing this creature.
    // Unlike move(), this carries no swallowed creatures along and reports nothing.
    myPos.removeMob(this);
    myPos = pos;
    myPos.addMob(this);
}

MOB_DEF *
MOB::defn() const
{
    return GAMEDEF::mobdef(myDefinition);
}

bool
MOB::isAvatar() const
{
    MAP *map = getMap();
    // Without a level the answer is false, so an avatar standing nowhere gets the limits of its
    // kind.
    return map && map->myAvatar == this;
}

int
MOB::getMaxHP() const
{
    return isAvatar() ? 10 * myLevel + 20 : defn()->max_hp.get();
}

int
MOB::getMaxMP() const
{
    return isAvatar() ? 10 * myLevel + 20 : defn()->max_mp.get();
}

// Adds n (which may be negative) and caps the result at the maximum, also when the value
// already lay above it.
static int
mob_gainCapped(int value, int n, int max)
{
    // Summed in 64 bits so that a large gain cannot overflow before the cap applies. The result
    // may be negative: only the int range bounds it below.
    long long sum = (long long)value + n;
    return (int)std::max<long long>(std::min<long long>(sum, max), INT32_MIN);
}

void
MOB::gainHP(int n)
{
    myHP = mob_gainCapped(myHP, n, getMaxHP());
}

void
MOB::gainMP(int n)
{
    myMP = mob_gainCapped(myMP, n, getMaxMP());
}

void
MOB::gainLevel()
{
    // Raised first because the avatar's maximum depends on it: going from level 3 to 4 lifts the
    // cap from 50 to 60, so full points of 50 can grow to 60.
    myLevel++;
    gainHP(10);
    gainMP(10);
}

void
MOB::eatFood(int n)
{
    myFood = std::max(myFood - n, 0);
}

VERB_PERSON
MOB::getPerson() const
{
    return isAvatar() ? VERB_YOU : VERB_IT;
}

BUF
MOB::getRawName() const
{
    BUF name;
    name.reference(defn()->name);
    return name;
}

AI_NAMES
MOB::getAI() const
{
    return AI_NAMES(defn()->ai);
}

int
MOB::getRangedRange() const
{
    return defn()->range_range;
}

void
MOB::getLook(u8 &symbol, ATTR_NAMES &attr) const
{
    MOB_DEF *def = defn();
    symbol = def->symbol;
    attr = myHP <= 0 ? ATTR_RED : ATTR_NAMES(def->attr);
}

void
MOB::triggerManaUse(SPELL_NAMES, int)
{
}

bool
MOB::isFriends(const MOB *other) const
{
    // Comes before the Enraged test, so even an enraged creature is its own friend.
    if (other == this)
        return true;
    if (hasItem(ITEM_ENRAGED) || other->hasItem(ITEM_ENRAGED))
        return false;
    if (isAvatar())
        return other->defn()->isfriendly;
    if (other->isAvatar())
        return defn()->isfriendly;
    // Two monsters are friends whatever their kinds say, unless one is enraged.
    return true;
}

void
MOB::setCollisionTarget(MOB *target)
{
    // Returning here keeps this creature from being listed twice among the target's colliders.
    if (target == myCollisionTarget)
        return;
    if (!target) {
        myCollisionTarget = nullptr;
        return;
    }
    // Switching to a different target requires clearing the old one first.
    ORB_ASSERT(!target || !myCollisionTarget);
    myCollisionTarget = target;
    target->myColliders.append(this);
}

void
MOB::clearCollision()
{
    myCollisionTarget = nullptr;
    myColliders.clear();
}
